// Shows the model's trees in Qt tree widgets: one item per node, in the same order, so a
// node's path in the data is its item's path in the widget.
#pragma once

#include <QTreeWidget>

#include "model/OverviewTrees.h"

namespace merlux {

inline constexpr int kKeyRole = Qt::UserRole;

void FillTree(QTreeWidget* widget, const Tree& tree);
QTreeWidgetItem* ItemAt(QTreeWidget* widget, const NodePath& path);
NodePath PathOf(const QTreeWidgetItem* item);
// Background (0xRRGGBB) with a readable text colour: white on dark backgrounds.
void SetItemColour(QTreeWidgetItem* item, uint32_t rgb);
// A selected row keeps its state colour and shows the selection as a frame, so that a
// switched-off or faulty node does not turn into the plain selection colour.
void KeepColourWhenSelected(QTreeView* view);
// Sets every item's colour from the data again.
void RefreshColours(QTreeWidget* widget, const Tree& tree);
// Node texts from the top down joined by "\" (the status line's full path).
QString FullPath(const QTreeWidgetItem* item);

}  // namespace merlux
