/*
 * Builds lookup maps from the overview trees once, at construction, and then answers the link's
 * queries about numbered groups, controls, alarm devices and element addresses. ByNumberPrefix
 * indexes top-level nodes by the first three characters of their text, and CollectElements walks
 * the installation tree recursively to index element nodes by their address nodes' keys. Each key
 * query turns its base number plus index into that three-character text and looks it up, returning
 * nullopt when no node matches. Text queries read the model directly and give an empty string or 0
 * for an index out of range.
 */
#include "link/ModelInstallation.h"

#include "base/Text.h"

namespace merlux::link {
namespace {

// Top-level nodes by the first three characters of their text (the shown number).
std::map<std::string, std::string> ByNumberPrefix(const Tree& tree) {
    std::map<std::string, std::string> m;
    for (const TreeNode& n : tree.nodes) {
        // Only top-level nodes are indexed, not their children; emplace keeps the first node for a
        // repeated prefix, and nodes with short text or an empty key are skipped.
        if (n.text.size() >= 3 && !n.key.empty()) m.emplace(n.text.substr(0, 3), n.key);
    }
    return m;
}

// Each child is tested before the descent, so every address node at any depth registers under its
// own direct parent; emplace again keeps the first match in tree order.
void CollectElements(const TreeNode& node, std::map<std::string, std::string>& m) {
    for (const TreeNode& child : node.children) {
        // An address node's key begins with "GGG/EEE"; its parent is the element node.
        if (child.key.size() >= 7 && child.key[3] == '/' && !node.key.empty()) {
            m.emplace(child.key.substr(0, 7), node.key);
        }
        CollectElements(child, m);
    }
}

std::optional<std::string> Find(const std::map<std::string, std::string>& m, const std::string& k) {
    auto it = m.find(k);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

}  // namespace

ModelInstallation::ModelInstallation(const merlux::Installation& model, const OverviewTrees& trees)
    : model_(model),
      groupNodes_(ByNumberPrefix(trees.groups)),
      controlNodes_(ByNumberPrefix(trees.controls)),
      alarmNodes_(ByNumberPrefix(trees.alarms)) {
    for (const TreeNode& n : trees.installation.nodes) CollectElements(n, elementNodes_);
}

std::string ModelInstallation::LoadedFilePath() const {
    return model_.Loaded() ? model_.path.string() : std::string();
}

std::string ModelInstallation::ControlText(int index) const {
    // The index is 1-based: index 1 reads controls[0], and index 0 or anything above kControlCount
    // gives an empty string.
    return index >= 1 && index <= kControlCount ? model_.controls[index - 1].text : std::string();
}

std::string ModelInstallation::AlarmText(int index) const {
    return index >= 1 && index <= kAlarmCount ? model_.alarms[index - 1].text : std::string();
}

int ModelInstallation::ControlType(int index) const {
    return index >= 1 && index <= kControlCount ? model_.controls[index - 1].kind : 0;
}

std::optional<std::string> ModelInstallation::GroupNodeKey(int groupIndex) const {
    // Group indexes are 1-based and start at the base itself: with a base of 5, groupIndex 1 looks
    // up the number 5, whereas ControlNodeKey with the same base and index 1 looks up 6.
    return Find(groupNodes_, Pad3(GroupBase() + groupIndex - 1));
}

std::optional<std::string> ModelInstallation::ElementNodeKey(int shownGroup, int element) const {
    return Find(elementNodes_, AddressText(shownGroup, element));
}

std::optional<std::string> ModelInstallation::ControlNodeKey(int index) const {
    return Find(controlNodes_, Pad3(ControlBase() + index));
}

std::optional<std::string> ModelInstallation::AlarmNodeKey(int index) const {
    return Find(alarmNodes_, Pad3(AlarmBase() + index));
}

}  // namespace merlux::link
