// The four overview trees of the main window as plain data: keys, texts, images and
// colours of every node, built from an Installation. The main window shows them, the panel
// link finds nodes by key or text and colours them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Palette.h"
#include "model/Installation.h"

namespace merlux {

struct TreeNode {
    std::string key;  // "" = no key
    std::string text;
    int image = 0;  // 0 = no image
    int selectedImage = 0;
    uint32_t background = kNodeWhite;
    bool checkBox = false;  // the group, control and alarm-device trees show check boxes
    std::vector<TreeNode> children;
};

// A tree is its list of top-level nodes.
struct Tree {
    std::vector<TreeNode> nodes;
};

// Position of a node: child indexes from the top level down.
using NodePath = std::vector<size_t>;

struct OverviewTrees {
    Tree installation;
    Tree groups;
    Tree controls;
    Tree alarms;
    // Control tree: node position (0-based top-level index) -> control number; and the
    // same for the alarm device tree.
    std::vector<long> controlNumbers;
    std::vector<long> alarmNumbers;
};

OverviewTrees BuildOverviewTrees(const Installation& m);
Tree BuildInstallationTree(const Installation& m);
Tree BuildGroupTree(const Installation& m);
// Control and alarm device trees (with their position -> number tables).
void BuildControlTrees(const Installation& m, OverviewTrees& out);

// Node at a path, or nullptr.
const TreeNode* NodeAt(const Tree& tree, const NodePath& path);
TreeNode* NodeAt(Tree& tree, const NodePath& path);
// Visits every node in tree order (parent before children, siblings in order).
void ForEachNode(const Tree& tree, const std::function<void(const TreeNode&, const NodePath&)>& f);
// The first node, in tree order, with this key.
std::optional<NodePath> FindNodeByKey(const Tree& tree, std::string_view key);
// FindNodeByKey through an index of the tree's keys: the live link colours nodes by key at
// every event, and a walk of the maximal installation per event made a storm of events
// slow. The index follows the tree it is asked about: it is built afresh when that tree was
// replaced or a path no longer leads to its key, and a key it lacks is looked for by a walk.
class NodeKeyIndex {
  public:
    std::optional<NodePath> Find(const Tree& tree, const std::string& key);

  private:
    void Build(const Tree& tree);

    const TreeNode* top_ = nullptr;  // the tree indexed: its top level's storage and size
    size_t topCount_ = 0;
    std::unordered_map<std::string, NodePath> paths_;
};
// `FindNode`: the first node, in tree order, whose text begins with `text`. (The window
// shows kNodeNotFoundMessage when there is none.)
std::optional<NodePath> FindNode(const Tree& tree, std::string_view text);
inline constexpr const char* kNodeNotFoundMessage =
    "Der gesuchte Melder ist nicht im System vorhanden!";

// `FilterByType`: marks (background kNodeFilterBlue) every installation-tree node whose
// text ends with `typeName` and returns their paths in tree order.
std::vector<NodePath> FilterByType(Tree& installationTree, std::string_view typeName);

// `FindElement` from the two search fields.
struct FindElementResult {
    std::optional<NodePath> path;  // found: the address node, now green
    int errorText = 0;             // 82 no file, 212 empty group, 213 empty element
    std::string message;           // the message to show when not found or refused
    std::string searchText;        // text 1150 + "GGG/EEE"
};
FindElementResult FindElement(Tree& installationTree, bool fileOpen, std::string_view group,
                              std::string_view element);

// Resets colours as the connect does: installation-tree nodes whose text begins with
// "|---" green, all others white; every node of the other trees white.
void ResetTreeColours(OverviewTrees& trees);

}  // namespace merlux
