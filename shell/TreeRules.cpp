/*
 * Answers questions the tree widgets ask about their nodes, using only node keys, node texts and
 * background colours. Key patterns such as "Platz…AS…EL…", "MG…", "STyp", "S:" and "A:" identify
 * node kinds. Texts are compared with language texts, so the rules follow the current language.
 * ForEachNode walks a tree and supplies NodePath values; ResetMarks is the only function here that
 * changes a tree.
 */
#include "shell/TreeRules.h"

#include <cstdio>

#include "base/LangText.h"
#include "base/Text.h"

namespace merlux::shell {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool Matches(std::string_view text, std::string_view prefix, std::string_view group) {
    // text 335 + anything + group + "/" + anything
    if (!StartsWith(text, prefix)) return false;
    const std::string needle = std::string(group) + "/";
    // The search starts after the prefix, so group+"/" inside the prefix itself does not count.
    return text.find(needle, prefix.size()) != std::string_view::npos;
}

}  // namespace

bool IsElementNode(const TreeNode& node) {
    // "Platz" p "AS" j "EL" k, nothing after the number (the address node ends in "Text").
    const std::string& k = node.key;
    if (!StartsWith(k, "Platz")) return false;
    const size_t el = k.find("EL");
    // el + 2 >= size rejects a key that ends right at "EL" with no number after it.
    if (k.find("AS") == std::string::npos || el == std::string::npos || el + 2 >= k.size()) {
        return false;
    }
    for (size_t i = el + 2; i < k.size(); ++i) {
        if (k[i] < '0' || k[i] > '9') return false;
    }
    return true;
}

std::optional<ElementPosition> ElementNodePosition(const TreeNode& node) {
    if (!IsElementNode(node)) return std::nullopt;
    int p = 0, j = 0, k = 0;
    if (std::sscanf(node.key.c_str(), "Platz%dAS%dEL%d", &p, &j, &k) != 3) return std::nullopt;
    // The panel slot p must be 1 to 12 and j must be 1 to 4; k is not range-checked.
    if (p < 1 || p > 12 || j < 1 || j > 4) return std::nullopt;
    // Slots and loops are numbered across panels. For "Platz2AS3EL17", p=2 and j=3 give 4*1+3 = 7,
    // and k stays 17; the first value ranges from 1 to 48.
    return ElementPosition{4 * (p - 1) + j, k};
}

GroupMenuState GroupMenuFor(uint32_t bg) {
    const bool inspection = bg == kNodeYellow;
    const bool off = bg == kNodeBlue;
    // A yellow node gives text 113 with the inspection flag set, and a blue node gives text 114
    // with the off flag set. Any other colour gives 112 and 115 with both flags cleared.
    return {inspection ? 113 : 112, inspection, off ? 114 : 115, off};
}

namespace {

// The detail nodes of a group begin with texts 329 to 332.
bool IsGroupDetailText(const std::string& text) {
    for (int n = 329; n <= 332; ++n) {
        // Empty language texts are skipped, because every text starts with an empty string and
        // would otherwise count as a detail node.
        if (!LangText(n).empty() && StartsWith(text, LangText(n))) return true;
    }
    return false;
}

}  // namespace

bool GroupSelectAllEnabled(const std::string& text) {
    for (const char* p : {"El", "Al", "No", "Me"}) {
        if (StartsWith(text, p)) return false;
    }
    // The letters are those of the German labels; in another language the detail nodes
    // are known by their labels.
    return !IsGroupDetailText(text);
}

bool GroupNodeUncheckable(const TreeNode& node) { return IsGroupDetailText(node.text); }

bool ControlNodeUncheckable(const TreeNode& node) { return StartsWith(node.key, "STyp"); }

int GroupIndexOfNode(const TreeNode& node) {
    // A bare "MG" or a key not starting with "MG" gives 0; otherwise the result is whatever
    // WholeNumber makes of the rest of the key, or 0 when it gives nothing.
    if (!StartsWith(node.key, "MG") || node.key.size() < 3) return 0;
    return WholeNumber(std::string_view(node.key).substr(2)).value_or(0);
}

std::vector<NodePath> ElementsOfGroupNodes(const Tree& installation, const std::string& groupText) {
    std::vector<NodePath> out;
    // Only the first three characters of the group text are matched; a shorter text is used whole.
    const std::string group = groupText.substr(0, 3);
    const std::string& prefix = LangText(335);
    ForEachNode(installation, [&](const TreeNode& n, const NodePath& path) {
        if (Matches(n.text, prefix, group)) out.push_back(path);
    });
    return out;
}

std::vector<NodePath> ResetMarks(Tree& installation) {
    std::vector<NodePath> changed;
    ForEachNode(installation, [&](const TreeNode& n, const NodePath& path) {
        // Nodes whose text starts with "|----" and yellow or blue nodes keep their colour, so
        // inspection and switch-off marks survive a reset.
        if (StartsWith(n.text, "|----")) return;
        if (n.background == kNodeYellow || n.background == kNodeBlue) return;
        if (n.background != kNodeWhite) changed.push_back(path);
    });
    // Paths are collected first and recoloured afterwards, so the walk never sees its own changes.
    // The returned paths are the nodes that were changed.
    for (const NodePath& p : changed) NodeAt(installation, p)->background = kNodeWhite;
    return changed;
}

std::string OutputNameOfControl(int controlKind, long shownNumber) {
    int text = 0;
    switch (controlKind) {
        case 2:
            text = 1014;
            break;
        case 6:
            text = 1015;
            break;
        case 9:
            text = 1016;
            break;
        case 10:
            text = 1017;
            break;
        default:
            return {};
    }
    return LangText(text) + " " + std::to_string(shownNumber);
}

std::string OutputNameOfAlarm(long shownNumber) {
    return LangText(848) + " " + std::to_string(shownNumber);
}

std::string OutputNameOfShown(const Installation& m, bool alarmDevice, long shownNumber) {
    if (alarmDevice) return OutputNameOfAlarm(shownNumber);
    // The shown number is offset by controlBase; with a base of 100, shown number 103 gives index
    // 3 and reads controls[2].
    const long index = shownNumber - m.header.controlBase;
    if (index < 1 || index > kControlCount) return {};
    return OutputNameOfControl(m.controls[static_cast<size_t>(index - 1)].kind, shownNumber);
}

std::vector<NodePath> NodesWithText(const Tree& tree, const std::string& text) {
    std::vector<NodePath> out;
    // An empty search text returns no nodes, even if some nodes have empty text.
    if (text.empty()) return out;
    ForEachNode(tree, [&](const TreeNode& n, const NodePath& path) {
        if (n.text == text) out.push_back(path);
    });
    return out;
}

std::vector<NodePath> SelectableOutputNodes(const Tree& tree) {
    std::vector<NodePath> out;
    ForEachNode(tree, [&](const TreeNode& n, const NodePath& path) {
        if (StartsWith(n.key, "S:") || StartsWith(n.key, "A:")) out.push_back(path);
    });
    return out;
}

}  // namespace merlux::shell
