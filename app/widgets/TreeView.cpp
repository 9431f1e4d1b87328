/*
 * Builds Qt tree items from the model's TreeNode trees and maps between node paths and items.
 * MakeItem and AddChildren create one item per node recursively and store the node's key under
 * kKeyRole; RefreshColours later walks items and nodes side by side and resets only their colours.
 * SetItemColour sets background and foreground together, and StateColourDelegate reads both roles
 * to draw a selected coloured row with a frame.
 */
#include "app/widgets/TreeView.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "app/widgets/Icons.h"
#include "base/Palette.h"

namespace merlux {
namespace {

// Perceived brightness (0 to 255): pure blue is dark, pure green light.
int Brightness(const QColor& c) {
    // The integer weights sum to 1000: pure blue gives 29, pure green 149 and white 255.
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
}

class StateColourDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (!(option.state & QStyle::State_Selected) || !background.isValid()) {
            return QStyledItemDelegate::paint(painter, option, index);
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // The row is drawn as unselected so that its own background stays. A 2-pixel frame in its
        // text colour then goes 1 pixel inside the cell.
        opt.state &= ~QStyle::State_Selected;
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (!style) return QStyledItemDelegate::paint(painter, option, index);
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        const QColor text = index.data(Qt::ForegroundRole).value<QBrush>().color();
        painter->save();
        painter->setPen(QPen(text, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// Declared ahead because MakeItem and AddChildren call each other down the tree.
void AddChildren(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes);

QTreeWidgetItem* MakeItem(const TreeNode& n) {
    // The item is created without a parent and belongs to whichever addChild or addTopLevelItems
    // call takes it.
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(n.text));
    item->setData(0, kKeyRole, QString::fromStdString(n.key));
    if (n.image != 0) item->setIcon(0, TreeImage(n.image));
    if (n.checkBox) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    SetItemColour(item, n.background);
    AddChildren(item, n.children);
    return item;
}

void AddChildren(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes) {
    for (const TreeNode& c : nodes) parent->addChild(MakeItem(c));
}

void Refresh(QTreeWidgetItem* item, const TreeNode& node) {
    SetItemColour(item, node.background);
    // The walk stops at the shorter child list, so a tree whose shape changed gets only its
    // matching prefix recoloured; texts are left as they are.
    for (int i = 0; i < item->childCount() && i < static_cast<int>(node.children.size()); ++i) {
        Refresh(item->child(i), node.children[static_cast<size_t>(i)]);
    }
}

}  // namespace

void FillTree(QTreeWidget* widget, const Tree& tree) {
    // clear deletes the old items; updates stay off until all the new items are added at once.
    widget->setUpdatesEnabled(false);
    widget->clear();
    QList<QTreeWidgetItem*> top;
    top.reserve(static_cast<qsizetype>(tree.nodes.size()));
    for (const TreeNode& n : tree.nodes) top.append(MakeItem(n));
    widget->addTopLevelItems(top);
    widget->setUpdatesEnabled(true);
}

QTreeWidgetItem* ItemAt(QTreeWidget* widget, const NodePath& path) {
    if (path.empty()) return nullptr;
    // An index out of range yields null, which ends the walk and is returned.
    QTreeWidgetItem* item = widget->topLevelItem(static_cast<int>(path[0]));
    for (size_t i = 1; item && i < path.size(); ++i) item = item->child(static_cast<int>(path[i]));
    return item;
}

NodePath PathOf(const QTreeWidgetItem* item) {
    NodePath path;
    while (item) {
        const QTreeWidgetItem* parent = item->parent();
        const int index =
            parent ? parent->indexOfChild(const_cast<QTreeWidgetItem*>(item))
                   : item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
        // The path is built from the item up, with each index inserted at the front: the third
        // child of the first top-level item gives {0, 2}.
        path.insert(path.begin(), static_cast<size_t>(index));
        item = parent;
    }
    return path;
}

void SetItemColour(QTreeWidgetItem* item, uint32_t rgb) {
    const QColor bg((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    // kNodeWhite clears both roles, so the view's default colours apply and the delegate takes its
    // ordinary path.
    if (rgb == kNodeWhite) {
        item->setData(0, Qt::BackgroundRole, QVariant());
        item->setData(0, Qt::ForegroundRole, QVariant());
        return;
    }
    item->setBackground(0, bg);
    // A brightness below 128 gets white text, as pure blue does; a brighter background gets black.
    item->setForeground(0, Brightness(bg) < 128 ? QColor(Qt::white) : QColor(Qt::black));
}

void KeepColourWhenSelected(QTreeView* view) {
    view->setItemDelegate(new StateColourDelegate(view));
}

void RefreshColours(QTreeWidget* widget, const Tree& tree) {
    for (int i = 0; i < widget->topLevelItemCount() && i < static_cast<int>(tree.nodes.size());
         ++i) {
        Refresh(widget->topLevelItem(i), tree.nodes[static_cast<size_t>(i)]);
    }
}

QString FullPath(const QTreeWidgetItem* item) {
    QStringList parts;
    for (; item; item = item->parent()) parts.prepend(item->text(0));
    return parts.join("\\");
}

}  // namespace merlux
