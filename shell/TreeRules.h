// What the main window's tree menus and check boxes do, over the trees as data: which
// nodes a right click serves, the group menu's captions and ticks, the nodes that
// "Elemente zeigen", "Anzeigen" and "Zurücksetzen" mark, and the check-box rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/OverviewTrees.h"

namespace merlux::shell {

// An element node of the installation tree ("Platz" p "AS" j "EL" k); the element menu
// opens on these only.
bool IsElementNode(const TreeNode& node);

// The group menu after a left click on a group node.
struct GroupMenuState {
    int inspectionCaption;  // 113 ticked when the node is yellow, else 112
    bool inspectionTicked;
    int switchCaption;  // 114 ticked when the node is blue, else 115
    bool switchTicked;
};
GroupMenuState GroupMenuFor(uint32_t nodeBackground);

// "Alle auswählen/abwählen" of the group menu is disabled while the node last clicked is a
// detail node (its text begins with "El", "Al", "No" or "Me", or with one of the detail
// labels, texts 329 to 332, of the language in use).
bool GroupSelectAllEnabled(const std::string& lastClickedText);

// Nodes whose tick is removed at once: a group's detail nodes (texts beginning with
// texts 329 to 332) and a control's type node (key beginning "STyp").
bool GroupNodeUncheckable(const TreeNode& node);
bool ControlNodeUncheckable(const TreeNode& node);

// The line (1 to 48) and position of an element node, from its key.
struct ElementPosition {
    int line = 0;
    int pos = 0;
};
std::optional<ElementPosition> ElementNodePosition(const TreeNode& node);

// The inspection and switch entries toggle: a node in inspection (yellow) is taken out of
// it, any other put in; a switched-off node (blue) is switched on, any other off.
constexpr bool InspectionTurnsOn(uint32_t nodeBackground) { return nodeBackground != kNodeYellow; }
constexpr bool SwitchTurnsOn(uint32_t nodeBackground) { return nodeBackground == kNodeBlue; }

// The group index of a group-tree node ("MG12" -> 12), 0 when the key is not a group's.
int GroupIndexOfNode(const TreeNode& node);

// "Elemente zeigen": every installation-tree node whose text is text 335, anything, the
// first three characters of the group node's text (the display group), "/" and anything.
std::vector<NodePath> ElementsOfGroupNodes(const Tree& installation, const std::string& groupText);

// "&Zurücksetzen": every node whose text does not begin with "|----" and whose background
// is neither yellow nor blue becomes white. Returns the nodes it changed.
std::vector<NodePath> ResetMarks(Tree& installation);

// "Anzeigen": the output name of a control (by its type, texts 1014 to 1017) or of an alarm
// device (text 848), a blank and the shown number; "" for a control type with no name.
std::string OutputNameOfControl(int controlKind, long shownNumber);
std::string OutputNameOfAlarm(long shownNumber);
// The same for a node of the control or alarm-device tree by its shown number.
std::string OutputNameOfShown(const Installation& m, bool alarmDevice, long shownNumber);
// Every node whose text equals `text`.
std::vector<NodePath> NodesWithText(const Tree& tree, const std::string& text);

// "Alle auswählen/abwählen" of the control and alarm menus: the nodes to tick (control
// nodes "S:", alarm-device nodes "A:").
std::vector<NodePath> SelectableOutputNodes(const Tree& tree);

}  // namespace merlux::shell
