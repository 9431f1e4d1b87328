/*
 * Tests the shell's rules for installation tree nodes: which keys mark element nodes and where
 * they sit, which menu captions and ticks follow a node's background colour, which group and
 * control nodes get no check box, how marks are reset, and how output names are built and found.
 * The fixture fills the global text table with the labels that the rules compare node texts
 * against. It also builds one small tree that several tests search or change. The LangTextsTest
 * base puts the table back after each test. The last test turns shown output numbers into command
 * telegrams.
 */
#include <gtest/gtest.h>

#include "base/LangText.h"
#include "shell/TreeRules.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::shell {
namespace {

// Builds a node in one expression so that nested initialiser lists can describe a whole tree; a
// node given no colour is white and has no children.
TreeNode Node(std::string key, std::string text, uint32_t bg = kNodeWhite,
              std::vector<TreeNode> children = {}) {
    TreeNode n;
    n.key = std::move(key);
    n.text = std::move(text);
    n.background = bg;
    n.children = std::move(children);
    return n;
}

// Deriving from LangTextsTest undoes the texts set in SetUp and in each test once that test ends,
// even after a failed ASSERT.
class TreeRules : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        // The rules look these labels up in the table by number, so every test starts with them
        // set; the address label must match the prefix of the address node texts in the tree
        // below.
        LangTexts().Set(335, "Adr.: ");
        LangTexts().Set(329, "Elemente: ");
        LangTexts().Set(330, "Abschaltung: ");
        LangTexts().Set(1014, "Steuerung");
        LangTexts().Set(848, "Alarmierung");
        // One place with a line of two elements, each with its address node.
        Tree t;
        // In tree order the nodes are: green module, place, line, yellow first element, its
        // turquoise address node, its magenta output node, blue second element and its white
        // address node. The reset test's eight expected colours follow this order.
        t.nodes.push_back(Node(
            "LBP1", "|----Modul 1-4", kNodeGreen,
            {Node("Platz1", "1. Platz", kNodeWhite,
                  {Node("Platz1AS1", "AS 1: Stich", kNodeWhite,
                        {
                            Node("Platz1AS1EL1", "1. Optischer Melder", kNodeYellow,
                                 {Node("005/001Platz1AS1EL1Text", "Adr.: 005/001", kNodeTurquoise),
                                  Node("", "Steuerung 3", kNodeMagenta)}),
                            Node("Platz1AS1EL2", "2. Handmelder", kNodeBlue,
                                 {Node("012/001Platz1AS1EL2Text", "Adr.: 012/001")}),
                        })})}));
        installation_ = t;
    }
    Tree installation_;
};

TEST_F(TreeRules, ElementMenuOpensOnElementNodesOnly) {
    struct Row {
        const char* key;
        bool element;
    };
    // Only keys of the form Platz<n>AS<n>EL<n> count. A key with no element number, an address key
    // that merely contains such a key, an empty key and other prefixes all fail.
    for (Row r : {Row{"Platz1AS1EL1", true}, Row{"Platz12AS4EL127", true}, Row{"Platz1AS1", false},
                  Row{"Platz1", false}, Row{"LBP1", false}, Row{"Version", false},
                  Row{"005/001Platz1AS1EL1Text", false}, Row{"Platz1AS1EL", false}, Row{"", false},
                  Row{"MG5", false}}) {
        EXPECT_EQ(IsElementNode(Node(r.key, "x")), r.element) << r.key;
    }
}

TEST_F(TreeRules, ElementPositionFromTheKey) {
    auto at = ElementNodePosition(Node("Platz3AS2EL17", "x"));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->line, 10);
    EXPECT_EQ(at->pos, 17);
    EXPECT_FALSE(ElementNodePosition(Node("Platz13AS1EL1", "x")));
    EXPECT_FALSE(ElementNodePosition(Node("Platz1AS1", "x")));
}

TEST_F(TreeRules, MenuEntriesToggleByTheNodeColour) {
    // A yellow group's inspection entry takes it out of inspection; a blue one switches on.
    EXPECT_FALSE(InspectionTurnsOn(kNodeYellow));
    // White counts as not in inspection, so its entry switches inspection on.
    EXPECT_TRUE(InspectionTurnsOn(kNodeWhite));
    EXPECT_TRUE(InspectionTurnsOn(kNodeBlue));
    // Only blue counts as switched off, so only its switch entry turns the group back on; white
    // and magenta entries switch off.
    EXPECT_TRUE(SwitchTurnsOn(kNodeBlue));
    EXPECT_FALSE(SwitchTurnsOn(kNodeWhite));
    EXPECT_FALSE(SwitchTurnsOn(kNodeMagenta));
}

TEST_F(TreeRules, GroupMenuCaptionsFollowTheNodeColour) {
    // Captions are text-table numbers. Yellow shows 113 ticked and 115 unticked; blue shows 112
    // and 114, with the switch entry ticked.
    const GroupMenuState yellow = GroupMenuFor(kNodeYellow);
    EXPECT_EQ(yellow.inspectionCaption, 113);
    EXPECT_TRUE(yellow.inspectionTicked);
    EXPECT_EQ(yellow.switchCaption, 115);
    EXPECT_FALSE(yellow.switchTicked);
    const GroupMenuState blue = GroupMenuFor(kNodeBlue);
    EXPECT_EQ(blue.inspectionCaption, 112);
    EXPECT_EQ(blue.switchCaption, 114);
    EXPECT_TRUE(blue.switchTicked);
    // Select-all is refused on detail nodes whose text starts with a detail label, and allowed on
    // a group's own number-and-name text.
    EXPECT_FALSE(GroupSelectAllEnabled("Elemente: 4"));
    EXPECT_FALSE(GroupSelectAllEnabled("Meldergruppenart: 1"));
    EXPECT_TRUE(GroupSelectAllEnabled("005  Flur EG"));
    // With the English labels the detail nodes begin with other letters.
    LangTexts().Set(331, "Detector group kind: ");
    EXPECT_FALSE(GroupSelectAllEnabled("Detector group kind: 1"));
}

TEST_F(TreeRules, CheckBoxRulesAndGroupIndex) {
    // Group detail nodes (MGEL…, MGAOB…) and control type nodes (SType:…) get no check box; the
    // group and control nodes themselves keep theirs.
    EXPECT_TRUE(GroupNodeUncheckable(Node("MGEL5", "Elemente: 4")));
    EXPECT_TRUE(GroupNodeUncheckable(Node("MGAOB5", "Abschaltung: 0")));
    EXPECT_FALSE(GroupNodeUncheckable(Node("MG5", "005  Flur")));
    EXPECT_TRUE(ControlNodeUncheckable(Node("SType:3", "Typ: Steuerung")));
    EXPECT_FALSE(ControlNodeUncheckable(Node("S:3", "3 Lüftung")));
    // The index is the number after a bare MG prefix. A detail key such as MGEL12, or MG with no
    // number, gives 0.
    EXPECT_EQ(GroupIndexOfNode(Node("MG12", "x")), 12);
    EXPECT_EQ(GroupIndexOfNode(Node("MGEL12", "x")), 0);
    EXPECT_EQ(GroupIndexOfNode(Node("MG", "x")), 0);
}

TEST_F(TreeRules, ElementsOfAGroupAreFoundByTheAddressText) {
    // Group text 005 picks out the one address node reading 'Adr.: 005/001'; the 012/001 node is
    // not returned, and group 007 finds none.
    auto paths = ElementsOfGroupNodes(installation_, "005  Flur EG");
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(NodeAt(installation_, paths[0])->text, "Adr.: 005/001");
    EXPECT_TRUE(ElementsOfGroupNodes(installation_, "007  Keller").empty());
}

TEST_F(TreeRules, ResetKeepsInspectionSwitchedOffAndModuleNodes) {
    // Only the turquoise and magenta nodes turn white, and their paths are returned. Green, yellow
    // and blue stay.
    auto changed = ResetMarks(installation_);
    EXPECT_EQ(changed.size(), 2u);  // the turquoise address node and the magenta output node
    std::vector<uint32_t> colours;
    // ForEachNode visits each parent before its children, in tree order; the expected colour list
    // relies on that order.
    ForEachNode(installation_,
                [&](const TreeNode& n, const NodePath&) { colours.push_back(n.background); });
    EXPECT_EQ(colours, (std::vector<uint32_t>{kNodeGreen, kNodeWhite, kNodeWhite, kNodeYellow,
                                              kNodeWhite, kNodeWhite, kNodeBlue, kNodeWhite}));
}

TEST_F(TreeRules, OutputNamesAndSelectableNodes) {
    // Kind 2 gives the 'Steuerung' label plus the number; kind 7 gives an empty name.
    EXPECT_EQ(OutputNameOfControl(2, 3), "Steuerung 3");
    EXPECT_EQ(OutputNameOfControl(7, 3), "");
    EXPECT_EQ(OutputNameOfAlarm(12), "Alarmierung 12");
    // The shown number is the index plus controlBase: 13 − 10 = 3, read from controls[2], so index
    // 0 (shown as 10) has no control.
    Installation m = Installation::Empty();
    m.header.controlBase = 10;
    m.controls[2].kind = 2;  // index 3, shown as 13
    EXPECT_EQ(OutputNameOfShown(m, false, 13), "Steuerung 13");
    EXPECT_EQ(OutputNameOfShown(m, false, 10), "");  // index 0: no control
    EXPECT_EQ(OutputNameOfShown(m, true, 4), "Alarmierung 4");
    // Output names are found in the tree by text; the magenta node is the only match.
    EXPECT_EQ(NodesWithText(installation_, "Steuerung 3").size(), 1u);
    Tree controls;
    // Only the S:<n> nodes are offered; the SType child under S:1 is left out, which gives two.
    controls.nodes = {Node("S:1", "1 A", kNodeWhite, {Node("SType:1", "Typ")}), Node("S:2", "2 B")};
    EXPECT_EQ(SelectableOutputNodes(controls).size(), 2u);
}

}  // namespace
}  // namespace merlux::shell

#include "link/Installation.h"
#include "shell/OutputCommands.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::shell {
namespace {

// A shown control number minus controlBase gives the stored index (101 → 1, 102 → 2, 103 → 3).
// That index's entry in controlTypes picks the object kind: type 2 gives Control, type 10 gives
// ControlType10, and type 7 gives none.
TEST(OutputButtons, ShownNumbersBecomeStoredIndexesAndObjectKinds) {
    link::FixedInstallation facts;
    facts.controlBase = 100;  // control index 1 is shown as 101
    facts.alarmBase = 0;
    facts.controlTypes = {{1, 2}, {2, 10}, {3, 7}};
    struct Row {
        bool alarm;
        long shown;
        bool activate;
        bool on;
        std::optional<link::CommandTelegram> want;
    };
    // activate chooses ActivateOutput over SwitchOutput, and on is passed through unchanged.
    const Row rows[] = {
        {false, 101, true, true, link::ActivateOutput(true, link::ObjectKind::Control, 1)},
        {false, 102, false, false, link::SwitchOutput(false, link::ObjectKind::ControlType10, 2)},
        {false, 103, true, true, std::nullopt},  // type 7 has no object kind
        {true, 5, false, true, link::SwitchOutput(true, link::ObjectKind::AlarmDevice, 5)},
    };
    for (const Row& r : rows) {
        const auto got = OutputButtonCommand(facts, r.alarm, r.shown, r.activate, r.on);
        ASSERT_EQ(got.has_value(), r.want.has_value()) << r.shown;
        // Telegrams are compared by their bytes.
        if (got) EXPECT_EQ(got->bytes, r.want->bytes) << r.shown;
    }
}

}  // namespace
}  // namespace merlux::shell
