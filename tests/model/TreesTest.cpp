// The overview trees as data: keys, texts, images, colours; search, filter and colour reset.
#include <gtest/gtest.h>

#include "ModelFixture.h"
#include "model/OverviewTrees.h"

namespace merlux {
namespace {

using nlohmann::json;
using namespace nlohmann::literals;
using namespace merlux::testing;

// Each test starts with numbered texts, so any text not set explicitly appears in the expected
// strings as its number in brackets, such as "[309]". Tests that need real wording set it through
// LangTexts() before building.
class TreesTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { UseNumberedTexts(); }

    // NodeAt gives null for a path that leads nowhere. Throwing turns that into a failure of the
    // running test instead of a null dereference.
    static const TreeNode& At(const Tree& t, const NodePath& p) {
        const TreeNode* n = NodeAt(t, p);
        if (!n) throw std::runtime_error("no node");
        return *n;
    }
    // The key is turned into a path first and then resolved through At. A missing key and a
    // dangling path both end the test, and the message names the key.
    static const TreeNode& ByKey(const Tree& t, std::string_view key) {
        auto p = FindNodeByKey(t, key);
        if (!p) throw std::runtime_error("no node " + std::string(key));
        return At(t, *p);
    }
};

TEST_F(TreesTest, InstallationTreeOfAVolmar3000) {
    json elements = json::array();
    // All twelve elements are alike (type 9, group 5, text "Tür"). The count 12 reappears in the
    // line's text and in its number of children.
    for (int i = 0; i < 12; ++i) elements.push_back({{"type", 9}, {"group", 5}, {"text", "Tür"}});
    json d = json::parse(R"({"version": 7, "places": [
        {"place": 2, "type": 3, "lines": [{"kind": 0}, {"kind": 0}]},
        {"place": 9, "type": 9}],
      "outputs": [{"type": 2, "number": 2, "r3": 64, "sourceKind": 2, "source": 4},
                  {"type": 2, "number": 2, "r3": 66, "sourceKind": 1, "source": 1},
                  {"type": 2, "number": 2, "r3": 66, "sourceKind": 1, "source": 2}]})");
    // Only the second line gets elements. The first stays empty, which the test checks as a line
    // node without children.
    d["places"][0]["lines"][1]["elements"] = elements;
    const Installation m = LoadDescribed(d);
    const Tree t = BuildInstallationTree(m);
    // The version line, then two nodes with four children each, and between them node 2, whose
    // green background is checked.
    ASSERT_EQ(t.nodes.size(), 4u);
    EXPECT_EQ(t.nodes[0].key, "Version");
    // The version node joins text 306, the version number 7 and the panel name.
    EXPECT_EQ(t.nodes[0].text, "[306]7  Volmar 3000");
    EXPECT_EQ(t.nodes[0].image, 31);
    EXPECT_EQ(t.nodes[1].key, "LBP1");
    EXPECT_EQ(t.nodes[1].text, "[309]");
    EXPECT_EQ(t.nodes[3].text, "[307]");
    EXPECT_EQ(t.nodes[2].background, kNodeGreen);
    EXPECT_EQ(t.nodes[1].children.size(), 4u);
    EXPECT_EQ(t.nodes[3].children.size(), 4u);

    // Place keys are "Platz" plus the place number. Place 2 adds text 314 after 310, while place 9
    // shows 310 alone.
    const TreeNode& place2 = ByKey(t, "Platz2");
    EXPECT_EQ(place2.text, "2. [310][314]");
    EXPECT_EQ(place2.image, 26);
    EXPECT_EQ(ByKey(t, "Platz9").text, "9. [310]");
    // A line key is the place key plus "AS" and the line number. An empty line has no element
    // count in its text and no children.
    const TreeNode& empty = ByKey(t, "Platz2AS1");
    EXPECT_EQ(empty.text, "AS 1: [317]");
    EXPECT_TRUE(empty.children.empty());
    // The line text ends with text 329 and the element count, 12, matching one child per element.
    const TreeNode& stub = ByKey(t, "Platz2AS2");
    EXPECT_EQ(stub.text, "AS 2: [317] [329]12");
    EXPECT_EQ(stub.image, 31);
    EXPECT_EQ(stub.children.size(), 12u);

    const TreeNode& el3 = ByKey(t, "Platz2AS2EL3");
    EXPECT_EQ(el3.text, "3. [344]");
    EXPECT_EQ(el3.image, 9);
    EXPECT_EQ(el3.selectedImage, 9);
    ASSERT_EQ(el3.children.size(), 6u);  // four details and two outputs (stub, R3 66 = AS 2, 3)
    // The detail key starts with group and element padded to three digits (group 5, element 3
    // gives "005/003"), followed by the element's own key.
    EXPECT_EQ(el3.children[0].key, "005/003Platz2AS2EL3Text");
    EXPECT_EQ(el3.children[0].text, "[335]005/003");
    // The element text is padded to 40 characters: "Tür" plus 37 spaces, as "Flur" plus 36 and
    // "Lüftung" plus 33 in the group and control trees.
    EXPECT_EQ(el3.children[1].text, "[323]Tür" + std::string(37, ' '));
    EXPECT_EQ(el3.children[2].text, "[321][359]");
    EXPECT_EQ(el3.children[3].text, "[322][402]");
    // The number after each output text is that output's source value: 1 and 2 here, and 4 under
    // element 1.
    EXPECT_EQ(el3.children[4].text, "[848] 1");
    EXPECT_EQ(el3.children[5].text, "[848] 2");
    EXPECT_EQ(el3.children[5].image, 36);
    const TreeNode& el1 = ByKey(t, "Platz2AS2EL1");
    ASSERT_EQ(el1.children.size(), 5u);
    EXPECT_EQ(el1.children[4].text, "[849] 4");
    EXPECT_EQ(ByKey(t, "Platz2AS2EL2").children.size(), 4u);
    // Element 2 has no outputs, which is why it keeps only its four detail children.
    EXPECT_EQ(ElementOutputsOf(m, 2, 2, 3).size(), 2u);
    EXPECT_EQ(ElementOutputsOf(m, 2, 2, 2).size(), 0u);
}

// A panel of type 0 without places still gets one module group with exactly four places, Platz1 to
// Platz4, and no fifth.
TEST_F(TreesTest, Volmar1000HasOneModuleGroupWithFourPlaces) {
    const Installation m = LoadDescribed(R"({"panelType": 0})"_json);
    const Tree t = BuildInstallationTree(m);
    ASSERT_EQ(t.nodes.size(), 2u);
    EXPECT_EQ(t.nodes[1].children.size(), 4u);
    EXPECT_EQ(t.nodes[1].children[3].key, "Platz4");
    EXPECT_FALSE(FindNodeByKey(t, "Platz5"));
}

// The index finds what the walk finds, for every key of an installation's trees, and
// follows a tree that was replaced or changed inside.
TEST_F(TreesTest, KeyIndexAgreesWithTheWalk) {
    // For each of the four trees, every keyed node found by walking must be found by the index at
    // the same path. Nodes with an empty key are skipped.
    OverviewTrees trees = BuildOverviewTrees(LoadDescribed(R"({"panelType": 0})"_json));
    for (const Tree* t : {&trees.installation, &trees.groups, &trees.controls, &trees.alarms}) {
        // A fresh index for each tree, so no tree's entries leak into the next check.
        NodeKeyIndex index;
        ForEachNode(*t, [&](const TreeNode& n, const NodePath&) {
            if (!n.key.empty()) {
                EXPECT_EQ(index.Find(*t, n.key), FindNodeByKey(*t, n.key)) << n.key;
            }
        });
        EXPECT_FALSE(index.Find(*t, "Platz5"));
        // An empty key is never found, even though the walk meets nodes without a key.
        EXPECT_FALSE(index.Find(*t, ""));
    }
    // Two nodes with one key: the first in tree order (a child before its parent's next
    // sibling), as the walk.
    Tree tree;
    tree.nodes.resize(2);
    tree.nodes[0].key = "B";
    tree.nodes[0].children.resize(1);
    tree.nodes[0].children[0].key = "A";
    tree.nodes[1].key = "A";
    NodeKeyIndex index;
    // The child {0, 0} wins over the top-level {1}, even though both carry "A".
    EXPECT_EQ(index.Find(tree, "A"), (NodePath{0, 0}));
    // Changed inside (same top level): a moved key and a new one are still found.
    tree.nodes[0].children.insert(tree.nodes[0].children.begin(), TreeNode{});
    tree.nodes[0].children[0].key = "C";
    // The same index is reused. After the insert it must report "A" at its new path {0, 1}, not
    // the stale {0, 0}.
    EXPECT_EQ(index.Find(tree, "A"), (NodePath{0, 1}));
    EXPECT_EQ(index.Find(tree, "C"), (NodePath{0, 0}));
    // Replaced: the old paths are forgotten.
    Tree other;
    other.nodes.resize(1);
    other.nodes[0].key = "C";
    // Searching a different tree must not return the first tree's paths. "A" exists only in the
    // old tree.
    EXPECT_EQ(index.Find(other, "C"), (NodePath{0}));
    EXPECT_FALSE(index.Find(other, "A"));
}

// Control numbers are index plus controlBase (1 + 10 = 11, 2 + 10 = 12, keys "S:011" and "S:012").
// Alarms with alarmBase 0 keep their index 7 ("A:007").
TEST_F(TreesTest, GroupAndControlTrees) {
    const Installation m = LoadDescribed(R"({"controlBase": 10, "alarmBase": 0,
        "groups": [{"index": 4, "elements": 3, "kind": 1, "value5": 2, "flags2": 1, "text": "Flur"}],
        "controls": [{"index": 1, "text": "Lüftung"}, {"index": 2, "text": "Tür"}],
        "alarms": [{"index": 7, "text": "Hupe"}],
        "outputs": [{"type": 0, "number": 4, "sourceKind": 2, "source": 1},
                    {"type": 0, "number": 5, "sourceKind": 9, "source": 2},
                    {"type": 0, "number": 6, "sourceKind": 1, "source": 7}]})"_json);
    const OverviewTrees trees = BuildOverviewTrees(m);
    ASSERT_EQ(trees.groups.nodes.size(), 1u);
    const TreeNode& g = trees.groups.nodes[0];
    EXPECT_EQ(g.key, "MG4");
    // The group number is padded to three digits, then two spaces, then the name padded to 40
    // characters.
    EXPECT_EQ(g.text, "004  Flur" + std::string(36, ' '));
    EXPECT_EQ(g.image, 35);
    EXPECT_TRUE(g.checkBox);
    ASSERT_EQ(g.children.size(), 4u);
    // The child keys carry the group number (MGEL4, MGNAL4). The first two children show the
    // element count 3 and value5 2.
    EXPECT_EQ(g.children[0].key, "MGEL4");
    EXPECT_EQ(g.children[0].text, "[329]3");
    EXPECT_EQ(g.children[1].text, "[330]2");
    EXPECT_EQ(g.children[2].text, "[331][325]");
    EXPECT_EQ(g.children[3].key, "MGNAL4");
    EXPECT_EQ(g.children[3].text, "[332]+");

    ASSERT_EQ(trees.controls.nodes.size(), 2u);
    EXPECT_EQ(trees.controls.nodes[0].key, "S:011");
    EXPECT_EQ(trees.controls.nodes[0].text, "011 Lüftung" + std::string(33, ' '));
    EXPECT_EQ(trees.controls.nodes[0].image, 31);
    EXPECT_EQ(trees.controls.nodes[1].image, 47);
    EXPECT_EQ(trees.controls.nodes[1].children[0].key, "SType:012");
    EXPECT_EQ(trees.controls.nodes[1].children[0].text, "[1013] [1016]");
    // controlNumbers lists the based numbers in tree order, not the raw indices 1 and 2.
    EXPECT_EQ(trees.controlNumbers, (std::vector<long>{11, 12}));
    ASSERT_EQ(trees.alarms.nodes.size(), 1u);
    EXPECT_EQ(trees.alarms.nodes[0].key, "A:007");
    EXPECT_EQ(trees.alarms.nodes[0].image, 0);
    EXPECT_TRUE(trees.alarms.nodes[0].checkBox);
    EXPECT_EQ(trees.alarmNumbers, (std::vector<long>{7}));
}

TEST_F(TreesTest, FindElementFilterByTypeAndColourReset) {
    // Both texts get the same wording, so the expected search text does not depend on which of the
    // two it is built from.
    LangTexts().Set(1150, "Adresse: ");
    LangTexts().Set(335, "Adresse: ");
    LangTexts().Set(358, "Multisensor");
    // Node 3 of the installation tree uses text 307. Its "|---" wording lets the reset check below
    // tell it apart from the plain "[309]" node.
    LangTexts().Set(307, "|--- Gruppe 3");
    const Installation m = LoadDescribed(R"({"places": [{"place": 1, "lines": [{"elements": [
        {"type": 24, "group": 5, "number": 3}, {"type": 2, "group": 5, "number": 4},
        {"type": 24, "group": 12, "number": 1}]}]}]})"_json);
    OverviewTrees trees = BuildOverviewTrees(m);

    struct Case {
        const char* group;
        const char* element;
        bool open;
        int errorText;
        bool found;
    };
    // Group and element match with or without zero padding. An unknown element yields no path and
    // error text 0. An empty group gives 212, an empty element 213, and open set to false gives
    // 82, even for an existing element.
    const Case cases[] = {{"5", "3", true, 0, true},   {"005", "003", true, 0, true},
                          {"5", "9", true, 0, false},  {"", "3", true, 212, false},
                          {"5", "", true, 213, false}, {"5", "3", false, 82, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + "/" + c.element);
        // A found element's detail node is coloured green, which the reset below must leave alone
        // only for the "|---" node.
        FindElementResult r = FindElement(trees.installation, c.open, c.group, c.element);
        EXPECT_EQ(r.errorText, c.errorText);
        EXPECT_EQ(r.path.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(r.searchText, "Adresse: 005/003");
            EXPECT_EQ(At(trees.installation, *r.path).key, "005/003Platz1AS1EL1Text");
            EXPECT_EQ(At(trees.installation, *r.path).background, kNodeGreen);
        } else if (c.errorText == 0) {
            EXPECT_EQ(r.message, kNodeNotFoundMessage);
        }
    }

    // Both type 24 elements (1 and 3) carry type text 358, set to "Multisensor". They are returned
    // in tree order and coloured filter blue.
    const auto marked = FilterByType(trees.installation, "Multisensor");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(At(trees.installation, marked[1]).key, "Platz1AS1EL3");
    EXPECT_EQ(At(trees.installation, marked[0]).background, kNodeFilterBlue);

    // The reset turns filter and search marks white again but keeps the green of node 3.
    ResetTreeColours(trees);
    EXPECT_EQ(At(trees.installation, marked[0]).background, kNodeWhite);
    EXPECT_EQ(trees.installation.nodes[3].background, kNodeGreen);  // "|---"
    EXPECT_EQ(trees.installation.nodes[1].background, kNodeWhite);  // "[309]"
}

}  // namespace
}  // namespace merlux
