// Builds the four overview trees from an Installation, in the loader's walk: places, lines,
// elements with their details, then groups, then controls and alarm devices.
#include "model/OverviewTrees.h"

#include <unordered_map>

#include "base/LangText.h"
#include "base/Text.h"

namespace merlux {

namespace {

std::string Num(long v) { return std::to_string(v); }

// Builds a node with no children. A negative selectedImage, the default, gives the selected state
// the same image as the normal one. Background and checkBox keep the TreeNode defaults.
TreeNode Node(std::string key, std::string text, int image, int selectedImage = -1) {
    TreeNode n;
    n.key = std::move(key);
    n.text = std::move(text);
    n.image = image;
    n.selectedImage = selectedImage < 0 ? image : selectedImage;
    return n;
}

// The first 300 element outputs by "place/line/position", so each element finds its own
// without walking the list.
using OutputIndex = std::unordered_map<std::string, std::vector<size_t>>;

// Only the first 300 entries of m.elementOutputs are indexed, so later outputs never appear under
// an element. The key joins columns 4, 5 and 3 with "/"; for example "2", "3" and "17" give
// "2/3/17". Each key's index list keeps list order, so an element with several outputs shows them
// in file order.
OutputIndex IndexElementOutputs(const Installation& m) {
    OutputIndex index;
    const size_t n = std::min<size_t>(m.elementOutputs.size(), 300);
    for (size_t i = 0; i < n; ++i) {
        const ElementOutput& o = m.elementOutputs[i];
        index[o[4] + "/" + o[5] + "/" + o[3]].push_back(i);
    }
    return index;
}

void AddElementNodes(const Installation& m, const OutputIndex& outputs, const Element& e,
                     TreeNode& lineNode) {
    const std::string base = "Platz" + Num(e.place) + "AS" + Num(e.lineInPlace) + "EL" + Num(e.pos);
    TreeNode el = Node(base, Num(e.pos) + ". " + ElementTypeName(e.type), e.type);
    el.children.reserve(4);
    // Only the address row carries a key (address + base + "Text"). The other rows have the empty
    // key, which key lookups and NodeKeyIndex skip.
    el.children.push_back(Node(e.addr + base + "Text", LangText(335) + e.addr, 36));
    el.children.push_back(Node("", LangText(323) + e.text, 36));
    el.children.push_back(Node("", LangText(321) + ParamAName(e.paramA), 36));
    el.children.push_back(Node("", LangText(322) + ParamBName(e.paramB), 36));
    // The lookup key is built from the element's numbers in decimal. An output row appears only
    // when its text columns spell exactly those digits, for example "2/3/17".
    if (DrivesOutputs(e.type) && !outputs.empty()) {
        auto it = outputs.find(Num(e.place) + "/" + Num(e.lineInPlace) + "/" + Num(e.pos));
        if (it != outputs.end()) {
            for (size_t i : it->second) {
                const ElementOutput& o = m.elementOutputs[i];
                el.children.push_back(Node("", o[1] + " " + o[2], 36));
            }
        }
    }
    lineNode.children.push_back(std::move(el));
}

}  // namespace

// Top level, in order: the version node at index 0, then the module-group nodes. Each place, with
// its line and element subtree, is attached to one of those groups.
Tree BuildInstallationTree(const Installation& m) {
    Tree t;
    const bool v1000 = m.header.IsVolmar1000();
    t.nodes.push_back(
        Node("Version", LangText(306) + Num(m.header.fileVersion) + "  " + m.header.panelType, 31));
    static constexpr int kGroupTexts[] = {309, 308, 307};
    // IsVolmar1000 installations get a single module-group node, LBP1; all others get three, LBP1
    // to LBP3.
    const int moduleGroups = v1000 ? 1 : 3;
    for (int i = 0; i < moduleGroups; ++i) {
        TreeNode g = Node("LBP" + Num(i + 1), LangText(kGroupTexts[i]), 25);
        g.background = kNodeGreen;
        t.nodes.push_back(std::move(g));
    }
    const OutputIndex outputs = IndexElementOutputs(m);
    for (const Place& place : m.places) {
        const int p = place.place;
        TreeNode pn = Node("Platz" + Num(p), Num(p) + ". " + LangText(310) + place.moduleName,
                           PlaceTypeImage(place.type));
        for (int j = 1; j <= kLinesPerPlace; ++j) {
            const Line& line = m.LineAt(kLinesPerPlace * (p - 1) + j);
            std::string text = "AS " + Num(j) + ": " + LineKindTreeName(line.kind);
            // The element count is appended only for lines that have elements.
            if (line.count > 0) text += " " + LangText(329) + Num(line.count);
            TreeNode ln = Node("Platz" + Num(p) + "AS" + Num(j), std::move(text),
                               LineKindTreeImage(line.kind));
            const auto elements = m.ElementsOfLine(line.line);
            ln.children.reserve(elements.size());
            for (const Element& e : elements) AddElementNodes(m, outputs, e, ln);
            pn.children.push_back(std::move(ln));
        }
        // Places 1 to 4 under module group 1, 5 to 8 under 2, 9 to 12 under 3.
        t.nodes[static_cast<size_t>(1 + (p - 1) / 4)].children.push_back(std::move(pn));
    }
    return t;
}

// One top-level node per used group row, in row order. Each has four checkable detail children
// keyed by prefix plus index; for example index 12 gives "MG12", with children "MGEL12",
// "MGAOB12", "MGArt12" and "MGNAL12".
Tree BuildGroupTree(const Installation& m) {
    Tree t;
    for (const GroupRow& row : m.groups) {
        if (!row.Used()) continue;
        const std::string g = Num(row.index);
        TreeNode n = Node("MG" + g, row.columns[0] + "  " + row.columns[9], 35);
        n.checkBox = true;
        const std::pair<const char*, std::string> details[] = {
            {"MGEL", LangText(329) + row.columns[1]},
            {"MGAOB", LangText(330) + row.columns[5]},
            {"MGArt", LangText(331) + row.columns[3]},
            {"MGNAL", LangText(332) + row.columns[6]},
        };
        for (const auto& [key, text] : details) {
            TreeNode d = Node(key + g, text, 36);
            d.checkBox = true;
            n.children.push_back(std::move(d));
        }
        t.nodes.push_back(std::move(n));
    }
    return t;
}

// Clears both trees and both number tables first, so a repeated call rebuilds rather than appends.
// Each node and its number are pushed together, so controlNumbers[i] belongs to controls.nodes[i],
// and the same holds for alarms.
void BuildControlTrees(const Installation& m, OverviewTrees& out) {
    out.controls.nodes.clear();
    out.alarms.nodes.clear();
    out.controlNumbers.clear();
    out.alarmNumbers.clear();
    for (const ControlRow& c : m.controls) {
        int image = 0, kindText = 0;
        // Kinds 2 and 7 share kind text 1014 but get different images.
        switch (c.kind) {
            case 2:
                image = 31;
                kindText = 1014;
                break;
            case 7:
                image = 33;
                kindText = 1014;
                break;
            case 6:
                image = 45;
                kindText = 1015;
                break;
            case 9:
                image = 47;
                kindText = 1016;
                break;
            case 10:
                image = 46;
                kindText = 1017;
                break;
            default:
                // This continue applies to the enclosing for loop, so a control of any other kind
                // gets no node and no number entry.
                continue;
        }
        const std::string number = Pad3(c.number);
        TreeNode n = Node("S:" + number, number + " " + c.text, image);
        n.checkBox = true;
        TreeNode d = Node("SType:" + number, LangText(1013) + " " + LangText(kindText), 36);
        d.checkBox = true;
        n.children.push_back(std::move(d));
        out.controls.nodes.push_back(std::move(n));
        out.controlNumbers.push_back(c.number);
    }
    for (const ControlRow& a : m.alarms) {
        // Only alarm devices of kind 1 are listed. They get image 0 and no detail child.
        if (a.kind != 1) continue;
        const std::string number = Pad3(a.number);
        TreeNode n = Node("A:" + number, number + " " + a.text, 0);
        n.checkBox = true;
        out.alarms.nodes.push_back(std::move(n));
        out.alarmNumbers.push_back(a.number);
    }
}

// An unloaded installation yields four empty trees and empty number tables.
OverviewTrees BuildOverviewTrees(const Installation& m) {
    OverviewTrees t;
    if (!m.Loaded()) return t;
    t.installation = BuildInstallationTree(m);
    t.groups = BuildGroupTree(m);
    BuildControlTrees(m, t);
    return t;
}

namespace {

// Visits nodes depth-first, parent before children. The path holds the current node's indexes. On
// a hit it returns true at once, skipping pop_back, so path is left pointing at the hit node.
// Without a hit, every push is popped and path ends as it started. When Nodes is non-const, f may
// change the nodes it visits.
template <typename Nodes, typename F>
bool Walk(Nodes& nodes, NodePath& path, F& f) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(i);
        if (f(nodes[i], path)) return true;
        if (Walk(nodes[i].children, path, f)) return true;
        path.pop_back();
    }
    return false;
}

// substr clamps to s, so a shorter s never matches a longer p. An empty p matches every s.
bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

}  // namespace

// An empty path, or any index past the end of its level, gives nullptr.
const TreeNode* NodeAt(const Tree& tree, const NodePath& path) {
    const std::vector<TreeNode>* level = &tree.nodes;
    const TreeNode* node = nullptr;
    for (size_t i : path) {
        if (i >= level->size()) return nullptr;
        node = &(*level)[i];
        level = &node->children;
    }
    return node;
}

TreeNode* NodeAt(Tree& tree, const NodePath& path) {
    return const_cast<TreeNode*>(NodeAt(static_cast<const Tree&>(tree), path));
}

// The visitor always returns false, so the walk never stops early.
void ForEachNode(const Tree& tree, const std::function<void(const TreeNode&, const NodePath&)>& f) {
    NodePath path;
    auto visit = [&](const TreeNode& n, const NodePath& p) {
        f(n, p);
        return false;
    };
    Walk(tree.nodes, path, visit);
}

// An empty key matches nothing, even though unkeyed nodes have the empty key.
std::optional<NodePath> FindNodeByKey(const Tree& tree, std::string_view key) {
    NodePath path;
    auto match = [&](const TreeNode& n, const NodePath&) { return !key.empty() && n.key == key; };
    if (Walk(tree.nodes, path, match)) return path;
    return std::nullopt;
}

// Records the top level's storage address and size; Find compares them to detect a replaced tree.
// Because emplace leaves an existing entry, a duplicate key keeps its first path in tree order, as
// FindNodeByKey would.
void NodeKeyIndex::Build(const Tree& tree) {
    paths_.clear();
    top_ = tree.nodes.data();
    topCount_ = tree.nodes.size();
    ForEachNode(tree, [this](const TreeNode& n, const NodePath& p) {
        if (!n.key.empty()) paths_.emplace(n.key, p);  // the first one in tree order stays
    });
}

// Three checks keep the answer equal to FindNodeByKey's. A replaced top level triggers a rebuild.
// A cached path is trusted only if it still leads to a node with this key. Otherwise a full walk
// runs, and a hit rebuilds the index. A key that is absent costs a full walk on every call.
std::optional<NodePath> NodeKeyIndex::Find(const Tree& tree, const std::string& key) {
    if (key.empty()) return std::nullopt;
    if (tree.nodes.data() != top_ || tree.nodes.size() != topCount_) Build(tree);
    const auto it = paths_.find(key);
    if (it != paths_.end()) {
        const TreeNode* n = NodeAt(tree, it->second);
        if (n && n->key == key) return it->second;
    }
    // Not indexed, or the tree changed inside: the walk decides, and a hit means the index
    // is stale.
    std::optional<NodePath> found = FindNodeByKey(tree, key);
    if (found) Build(tree);
    return found;
}

// Matches by prefix, so an empty text finds the first node, path {0}, in any non-empty tree.
std::optional<NodePath> FindNode(const Tree& tree, std::string_view text) {
    NodePath path;
    auto match = [&](const TreeNode& n, const NodePath&) { return StartsWith(n.text, text); };
    if (Walk(tree.nodes, path, match)) return path;
    return std::nullopt;
}

// Earlier marks are not cleared, and matches at every depth are marked. ResetTreeColours undoes
// the marks.
std::vector<NodePath> FilterByType(Tree& installationTree, std::string_view typeName) {
    std::vector<NodePath> found;
    NodePath path;
    auto mark = [&](TreeNode& n, const NodePath& p) {
        if (EndsWith(n.text, typeName)) {
            n.background = kNodeFilterBlue;
            found.push_back(p);
        }
        return false;
    };
    Walk(installationTree.nodes, path, mark);
    return found;
}

// Checks run in a fixed order: no open file (82), then an empty group (212), then an empty element
// (213). Only the first failing check is reported. The search itself is a FindNode prefix match.
FindElementResult FindElement(Tree& installationTree, bool fileOpen, std::string_view group,
                              std::string_view element) {
    FindElementResult r;
    if (!fileOpen)
        r.errorText = 82;
    else if (group.empty())
        r.errorText = 212;
    else if (element.empty())
        r.errorText = 213;
    if (r.errorText != 0) {
        r.message = LangText(r.errorText);
        return r;
    }
    r.searchText = LangText(1150) + Pad3Text(group) + "/" + Pad3Text(element);
    r.path = FindNode(installationTree, r.searchText);
    if (!r.path) {
        r.message = kNodeNotFoundMessage;
        return r;
    }
    // The path comes from FindNode on this same, unchanged tree, so NodeAt finds the node.
    NodeAt(installationTree, *r.path)->background = kNodeGreen;
    return r;
}

void ResetTreeColours(OverviewTrees& trees) {
    NodePath path;
    auto reset = [](TreeNode& n, const NodePath&) {
        n.background = StartsWith(n.text, "|---") ? kNodeGreen : kNodeWhite;
        return false;
    };
    Walk(trees.installation.nodes, path, reset);
    auto white = [](TreeNode& n, const NodePath&) {
        n.background = kNodeWhite;
        return false;
    };
    // After a walk without a hit, path is already empty; clearing it keeps each walk starting from
    // the top level regardless.
    for (Tree* t : {&trees.groups, &trees.controls, &trees.alarms}) {
        path.clear();
        Walk(t->nodes, path, white);
    }
}

}  // namespace merlux
