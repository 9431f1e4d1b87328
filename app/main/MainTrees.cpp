// The main window's four trees: what they show of the model, clicks, check boxes, the
// context menus with their panel commands, and the controls view's buttons.
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScrollArea>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QVBoxLayout>

#include "app/main/FrmInfo.h"
#include "app/main/FrmMerlux.h"
#include "app/main/FrmOption.h"
#include "app/main/RibbonBar.h"
#include "app/platform/ImageConvert.h"
#include "app/service/FrmGroupAlarmCounter.h"
#include "app/service/PanelServices.h"
#include "app/service/RecordWindows.h"
#include "app/widgets/Help.h"
#include "app/widgets/Icons.h"
#include "app/widgets/LangQt.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "doc/PdfDocumentation.h"
#include "link/PanelLink.h"
#include "model/ProgrammingFile.h"
#include "shell/OutputCommands.h"
#include "shell/SearchBox.h"
#include "shell/TreeRules.h"

namespace merlux {

// The four trees are refilled first, then every remembered selection is cleared, since the items
// it pointed to belong to the old contents.
void FrmMerlux::ShowModel() {
    FillTree(installationTree_, trees_.installation);
    FillTree(groupTree_, trees_.groups);
    FillTree(controlTree_, trees_.controls);
    FillTree(alarmTree_, trees_.alarms);
    ShareFramedTreesHeight();
    selectedGroupItem_ = selectedControlItem_ = selectedAlarmItem_ = nullptr;
    selectedInstallationItem_ = nullptr;
    for (int c = 0; c < kTypeClassCount; ++c) {
        typeCounts_[static_cast<size_t>(c)]->setText(
            QString::number(model_.typeCounts[static_cast<size_t>(c)]));
    }
    usedGroupsLabel_->setText(Text(69) + QString::number(model_.usedGroups));
    totalLabel_->setText(Text(84) + QString::number(model_.elementTotal));
    linksLabel_->setText(Text(70) + QString::number(model_.linkCount));
    ungroupedLabel_->setText(Text(71) + QString::number(model_.ungrouped));
    freeGroups_->clear();
    // Each free group number is listed in the form Pad3 gives it.
    for (long g : model_.freeGroups) freeGroups_->addItem(QString::fromStdString(Pad3(g)));
    // The control and alarm counts are the number of nodes in those trees.
    controlCount_->setText(Text(74) + QString::number(trees_.controls.nodes.size()));
    alarmCount_->setText(Text(74) + QString::number(trees_.alarms.nodes.size()));
    nameField_->setText(QString::fromStdString(model_.header.installationName));
}

void FrmMerlux::ColourNode(QTreeWidget* tree, const std::string& key, uint32_t colour) {
    Tree& data = DataOf(tree);
    // The key index is chosen with the same fallback as DataOf: any other widget uses the
    // installation keys.
    NodeKeyIndex& index = tree == groupTree_     ? groupKeys_
                          : tree == controlTree_ ? controlKeys_
                          : tree == alarmTree_   ? alarmKeys_
                                                 : installationKeys_;
    // An unknown key changes nothing. A single path makes MarkPaths repaint only that row.
    if (auto path = index.Find(data, key)) MarkPaths(tree, data, {*path}, colour, false);
}

Tree& FrmMerlux::DataOf(QTreeWidget* widget) {
    if (widget == groupTree_) return trees_.groups;
    if (widget == controlTree_) return trees_.controls;
    if (widget == alarmTree_) return trees_.alarms;
    return trees_.installation;
}

// Colours are written into the tree data as well as onto the items. Menu state and commands, such
// as ShowGroupMenuMarks and groupColour, read the colour from the data.
void FrmMerlux::MarkPaths(QTreeWidget* widget, Tree& tree, const std::vector<NodePath>& paths,
                          uint32_t colour, bool select) {
    // Many nodes repaint once at the end; one node (a live event) repaints its row only,
    // not the whole tree.
    const bool many = paths.size() > 1;
    // Only when several paths are marked are widget updates paused, so there is one repaint at the
    // end.
    if (many) widget->setUpdatesEnabled(false);
    for (const NodePath& p : paths) {
        // A path missing from the data or from the widget is skipped on that side only.
        if (TreeNode* node = NodeAt(tree, p)) node->background = colour;
        if (QTreeWidgetItem* item = ItemAt(widget, p)) {
            SetItemColour(item, colour);
            if (select) {
                item->setSelected(true);
                widget->scrollToItem(item);
            }
        }
    }
    if (many) widget->setUpdatesEnabled(true);
}

void FrmMerlux::ApplyInstallationMarks(const shell::TreeMarks& marks) {
    // Switches to the first left tab. Red paths are selected and scrolled to; green paths are only
    // coloured.
    leftTabs_->setCurrentIndex(0);
    MarkPaths(installationTree_, trees_.installation, marks.red, kNodeRed, true);
    MarkPaths(installationTree_, trees_.installation, marks.green, kNodeGreen, false);
    if (marks.selected) {
        if (QTreeWidgetItem* item = ItemAt(installationTree_, *marks.selected)) {
            installationTree_->setCurrentItem(item);
            item->setExpanded(true);
            installationTree_->scrollToItem(item);
        }
    }
    if (marks.shownPath) {
        if (QTreeWidgetItem* item = ItemAt(installationTree_, *marks.shownPath)) {
            // Shows the full path of the shown node in the path display.
            ShowNodePath(FullPath(item));
        }
    }
    raise();
    activateWindow();
}

void FrmMerlux::OnTreeClicked(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (!item) return;
    RememberNode(tree, item);
    // Only a click on the group tree sets this flag; group menu entry 97 does nothing until it is
    // set.
    if (tree == groupTree_) groupTreeClicked_ = true;
}

// The node a menu command acts on is the node the tree shows marked: a left or a right
// click and the keyboard all remember it here.
void FrmMerlux::RememberNode(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (!item) return;
    if (tree == installationTree_) {
        selectedInstallationItem_ = item;
        ShowNodePath(FullPath(item));
    } else if (tree == groupTree_) {
        selectedGroupItem_ = item;
        ShowGroupMenuMarks();
    } else if (tree == controlTree_) {
        selectedControlItem_ = item;
    } else if (tree == alarmTree_) {
        selectedAlarmItem_ = item;
    }
}

// Captions and ticks of the group menu's two single-group entries follow the selected
// group's colour; "Alle auswählen/abwählen" is off on a group's detail nodes.
void FrmMerlux::ShowGroupMenuMarks() {
    // With no selected group, or no node behind it, the menu is worked out as for a white node.
    const TreeNode* node =
        selectedGroupItem_ ? NodeAt(trees_.groups, PathOf(selectedGroupItem_)) : nullptr;
    const shell::GroupMenuState m = shell::GroupMenuFor(node ? node->background : kNodeWhite);
    const QString last = selectedGroupItem_ ? selectedGroupItem_->text(0) : QString();
    for (QAction* a : groupMenu_->actions()) {
        // Actions are identified by the text number that BuildMenus stores in their "entry"
        // property.
        const int entry = a->property("entry").toInt();
        if (entry == 90) {
            a->setText(Text(m.inspectionCaption));
            a->setChecked(m.inspectionTicked);
        } else if (entry == 91) {
            a->setText(Text(m.switchCaption));
            a->setChecked(m.switchTicked);
        } else if (entry == 98) {
            // The select-all entry is enabled or disabled from the selected item's text alone.
            a->setEnabled(shell::GroupSelectAllEnabled(last.toStdString()));
        }
    }
}

QMenu* FrmMerlux::MenuFor(QTreeWidget* tree, QTreeWidgetItem* item) {
    if (!item) return nullptr;
    // The node is remembered even when no menu follows, so later commands act on the right-clicked
    // node.
    RememberNode(tree, item);
    const TreeNode* node = NodeAt(DataOf(tree), PathOf(item));
    if (!node) return nullptr;
    // On the installation tree only element nodes get a menu; uncheckable control nodes get none.
    if (tree == installationTree_) return shell::IsElementNode(*node) ? elementMenu_ : nullptr;
    if (tree == groupTree_) return groupMenu_;
    if (tree == controlTree_) return shell::ControlNodeUncheckable(*node) ? nullptr : controlMenu_;
    if (tree == alarmTree_) return alarmMenu_;
    return nullptr;
}

void FrmMerlux::OnTreeContextMenu(QTreeWidget* tree, const QPoint& pos) {
    if (QMenu* menu = MenuFor(tree, tree->itemAt(pos))) {
        menu->popup(tree->viewport()->mapToGlobal(pos));
    }
}

// Triggers the first enabled action with that entry number; a missing or disabled entry does
// nothing.
void FrmMerlux::TriggerMenuEntry(QMenu* menu, int captionText) {
    for (QAction* a : menu->actions()) {
        if (a->property("entry").toInt() == captionText && a->isEnabled()) {
            a->trigger();
            return;
        }
    }
}

void FrmMerlux::OnItemChanged(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Only a change to checked is examined. updatingChecks_ keeps the code's own setCheckState
    // calls, here and in SetAllChecks, from being checked again.
    if (updatingChecks_ || item->checkState(0) != Qt::Checked) return;
    const TreeNode* node = NodeAt(DataOf(tree), PathOf(item));
    if (!node) return;
    const bool refuse = (tree == groupTree_ && shell::GroupNodeUncheckable(*node)) ||
                        (tree == controlTree_ && shell::ControlNodeUncheckable(*node));
    // An uncheckable node is unticked again at once, so the tick never stays.
    if (refuse) {
        updatingChecks_ = true;
        item->setCheckState(0, Qt::Unchecked);
        updatingChecks_ = false;
    }
}

// Items without a check box are skipped. The skip test applies only when ticking, so unticking
// clears every check box, uncheckable ones included.
void FrmMerlux::SetAllChecks(QTreeWidget* tree, bool checked, bool (*skip)(const TreeNode&)) {
    updatingChecks_ = true;
    ForEachNode(DataOf(tree), [&](const TreeNode& node, const NodePath& path) {
        if (!node.checkBox) return;
        QTreeWidgetItem* item = ItemAt(tree, path);
        if (!item) return;
        if (checked && skip && skip(node)) return;
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    });
    updatingChecks_ = false;
}

void FrmMerlux::BuildMenus() {
    // The text number serves both as the caption and as the id in the "entry" property. Actions
    // that need the panel are collected in onlineActions_.
    auto entry = [this](QMenu* menu, int text, bool needsPanel, std::function<void()> run,
                        bool checkable = false) {
        QAction* a = menu->addAction(QString());
        a->setProperty("entry", text);
        a->setCheckable(checkable);
        Caption(a, text, [a](const QString& t) { a->setText(t); });
        connect(a, &QAction::triggered, this, std::move(run));
        if (needsPanel) onlineActions_.push_back(a);
        return a;
    };

    groupMenu_ = new QMenu(this);
    // The colour of a group node says whether it is in inspection or switched off.
    auto groupColour = [this](int groupIndex) {
        // Group nodes are keyed "MG" followed by the index; group 3, for example, is "MG3". A
        // missing node counts as white.
        auto path = FindNodeByKey(trees_.groups, "MG" + std::to_string(groupIndex));
        const TreeNode* node = path ? NodeAt(trees_.groups, *path) : nullptr;
        return node ? node->background : kNodeWhite;
    };
    auto tickedGroups = [this] {
        // Only top-level group items are looked at, and a node whose group index is 0 is skipped.
        std::vector<int> groups;
        for (int i = 0; i < groupTree_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = groupTree_->topLevelItem(i);
            const TreeNode* node = NodeAt(trees_.groups, PathOf(item));
            if (node && item->checkState(0) == Qt::Checked) {
                if (int g = shell::GroupIndexOfNode(*node)) groups.push_back(g);
            }
        }
        return groups;
    };
    entry(
        groupMenu_, 90, true,
        [this, groupColour] {
            const int g = SelectedGroupIndex();
            // Index 0 means no group is selected, so message 1171 is shown instead of a command.
            if (!g) return ShowMessageText(1171);
            // Whether inspection is turned on or off is chosen from the group's current colour.
            const bool on = shell::InspectionTurnsOn(groupColour(g));
            SendCommand(link::GroupInspection(g, on));
        },
        true);
    entry(
        groupMenu_, 91, true,
        [this, groupColour] {
            const int g = SelectedGroupIndex();
            if (!g) return ShowMessageText(1171);
            const bool on = shell::SwitchTurnsOn(groupColour(g));
            SendCommand(link::GroupSwitch(g, on));
        },
        true);
    entry(groupMenu_, 92, true, [this, groupColour, tickedGroups] {
        for (int g : tickedGroups()) {
            const bool on = shell::InspectionTurnsOn(groupColour(g));
            SendCommand(link::GroupInspection(g, on));
        }
    });
    entry(groupMenu_, 93, true, [this, groupColour, tickedGroups] {
        for (int g : tickedGroups()) {
            const bool on = shell::SwitchTurnsOn(groupColour(g));
            SendCommand(link::GroupSwitch(g, on));
        }
    });
    entry(groupMenu_, 94, true, [this] { OpenWindow(shell::cmd::kAlarmCounters); });
    entry(groupMenu_, 95, true, [this] {
        const int g = SelectedGroupIndex();
        if (!g) return ShowMessageText(1171);
        if (alarmCounterWindow_) alarmCounterWindow_->close();
        const std::string key = "MG" + std::to_string(g);
        // The window receives the group index and the padded group number for display. A reset
        // from the window sends the counter command with true.
        alarmCounterWindow_ = new FrmGroupAlarmCounter(
            g, QString::fromStdString(Pad3(model_.header.GroupNumber(g))), this);
        alarmCounterWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(alarmCounterWindow_, &QObject::destroyed, this,
                [this] { alarmCounterWindow_ = nullptr; });
        connect(alarmCounterWindow_, &FrmGroupAlarmCounter::resetRequested, this,
                [this](int group) { SendCommand(link::AlarmCounter(group, true)); });
        alarmCounterWindow_->show();
        // The current count is requested once the window is shown; GroupAlarmCount fills it in.
        SendCommand(link::AlarmCounter(g, false));
    });
    entry(groupMenu_, 96, true, [this] { OpenWindow(win::kGroupText); });
    entry(groupMenu_, 97, false, [this] {
        if (!groupTreeClicked_) return;
        if (!selectedGroupItem_) return ShowMessageText(210);
        // Marks, in turquoise, the installation elements belonging to the selected group's text,
        // and selects them.
        const auto paths = shell::ElementsOfGroupNodes(trees_.installation,
                                                       selectedGroupItem_->text(0).toStdString());
        MarkPaths(installationTree_, trees_.installation, paths, kNodeTurquoise, true);
    });
    entry(groupMenu_, 98, false, [this] {
        // Toggles on the selected item: a ticked item unticks all, otherwise all are ticked except
        // uncheckable groups.
        const bool ticked = selectedGroupItem_ && selectedGroupItem_->checkState(0) == Qt::Checked;
        SetAllChecks(groupTree_, !ticked, &shell::GroupNodeUncheckable);
    });

    elementMenu_ = new QMenu(this);
    auto elementColour = [this] {
        const TreeNode* node = selectedInstallationItem_
                                   ? NodeAt(trees_.installation, PathOf(selectedInstallationItem_))
                                   : nullptr;
        return node ? node->background : kNodeWhite;
    };
    entry(elementMenu_, 99, true, [this] {
        // Uses the cached panelOnline flag from LinkStateChanged; while it is false, message 116
        // is shown.
        if (!state_.panelOnline) return ShowMessageText(116);
        OpenWindow(win::kQuiescentValue);
    });
    entry(elementMenu_, 100, true, [this] {
        int g = 0, e = 0;
        if (!SelectedElement(g, e)) return;
        SendCommand(link::ElementStateRequest(g, e));
        // The state window opens at once with an empty state. The address uses the group number
        // for index g, or 0 when g is 0.
        ElementState(AddressText(g ? model_.header.GroupNumber(g) : 0, e), std::string());
    });
    entry(elementMenu_, 101, true, [this] { OpenWindow(win::kElementText); });
    entry(elementMenu_, 102, true, [this, elementColour] {
        int g = 0, e = 0;
        if (!SelectedElement(g, e)) return;
        const bool on = shell::InspectionTurnsOn(elementColour());
        SendCommand(link::ElementInspection(g, e, on));
    });
    entry(elementMenu_, 103, true, [this, elementColour] {
        int g = 0, e = 0;
        if (!SelectedElement(g, e)) return;
        const bool on = shell::SwitchTurnsOn(elementColour());
        SendCommand(link::ElementSwitch(g, e, on));
    });
    entry(elementMenu_, 104, false, [this] {
        // The tree is hidden while it collapses, its marks reset and its colours redraw.
        installationTree_->setVisible(false);
        installationTree_->collapseAll();
        shell::ResetMarks(trees_.installation);
        RefreshColours(installationTree_, trees_.installation);
        installationTree_->setVisible(true);
    });
    entry(elementMenu_, 105, true, [this] {
        int g = 0, e = 0;
        if (!SelectedElement(g, e)) return;
        SendCommand(link::TestAlarm(g, e));
    });

    auto outputMenu = [&](QMenu*& menu, QTreeWidget* tree, int selectAll, int text, int show,
                          bool alarm) {
        menu = new QMenu(this);
        // Toggle as for groups, but ticking uses SelectableOutputNodes rather than every check
        // box.
        entry(menu, selectAll, false, [this, tree, alarm] {
            QTreeWidgetItem* selected = alarm ? selectedAlarmItem_ : selectedControlItem_;
            const bool ticked = selected && selected->checkState(0) == Qt::Checked;
            if (ticked) return SetAllChecks(tree, false, nullptr);
            updatingChecks_ = true;
            for (const NodePath& p : shell::SelectableOutputNodes(DataOf(tree))) {
                if (QTreeWidgetItem* item = ItemAt(tree, p)) item->setCheckState(0, Qt::Checked);
            }
            updatingChecks_ = false;
        });
        entry(menu, text, true, [this, alarm] {
            QTreeWidgetItem* selected = alarm ? selectedAlarmItem_ : selectedControlItem_;
            // Needs a selected item and an open port.
            if (!selected || !session_->PortOpen()) return;
            OpenWindow(alarm ? win::kAlarmText : win::kControlText);
        });
        entry(menu, show, false, [this, tree, alarm] {
            QTreeWidgetItem* selected = alarm ? selectedAlarmItem_ : selectedControlItem_;
            if (!selected) return;
            const auto& numbers = alarm ? trees_.alarmNumbers : trees_.controlNumbers;
            const NodePath path = PathOf(selected);
            // The top-level row of the selection indexes the numbers list; a row outside it does
            // nothing.
            if (path.empty() || path[0] >= numbers.size()) return;
            const std::string name = shell::OutputNameOfShown(model_, alarm, numbers[path[0]]);
            const auto paths = shell::NodesWithText(trees_.installation, name);
            // Every installation node with the output's name gets its ancestors expanded before it
            // is marked magenta and the tree scrolls to the first one.
            for (const NodePath& p : paths) {
                if (QTreeWidgetItem* item = ItemAt(installationTree_, p)) {
                    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
                        up->setExpanded(true);
                    }
                }
            }
            MarkPaths(installationTree_, trees_.installation, paths, kNodeMagenta, false);
            if (!paths.empty())
                installationTree_->scrollToItem(ItemAt(installationTree_, paths[0]));
        });
    };
    // Both menus share one builder; the numbers are the text ids of their three entries.
    outputMenu(controlMenu_, controlTree_, 106, 107, 108, false);
    outputMenu(alarmMenu_, alarmTree_, 109, 110, 111, true);
}

bool FrmMerlux::SelectedElement(int& groupIndex, int& element) const {
    // On any failure the outputs are left unchanged and false is returned. On success they receive
    // the raw group value and the element number.
    if (!selectedInstallationItem_) return false;
    const TreeNode* node = NodeAt(trees_.installation, PathOf(selectedInstallationItem_));
    const auto at = node ? shell::ElementNodePosition(*node) : std::nullopt;
    if (!at) return false;
    const Element* e = model_.ElementAt(at->line, at->pos);
    if (!e) return false;
    groupIndex = e->groupRaw;
    element = e->number;
    return true;
}

int FrmMerlux::SelectedGroupIndex() const {
    // Returns 0 when no group is selected or the node has no group.
    if (!selectedGroupItem_) return 0;
    const TreeNode* node = NodeAt(trees_.groups, PathOf(selectedGroupItem_));
    return node ? shell::GroupIndexOfNode(*node) : 0;
}

void FrmMerlux::SendToTicked(QTreeWidget* tree, bool activate) {
    // Activate uses the activateOn_ box and switch uses switchOn_, so one on/off choice applies to
    // every ticked row.
    const bool on = activate ? activateOn_->isChecked() : switchOn_->isChecked();
    const bool alarms = tree == alarmTree_;
    const auto& numbers = alarms ? trees_.alarmNumbers : trees_.controlNumbers;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
        // Only ticked top-level rows that have a number are used, and a row for which no command
        // is built is skipped.
        if (static_cast<size_t>(i) >= numbers.size()) continue;
        if (auto command = shell::OutputButtonCommand(
                session_->Link().Facts(), alarms, numbers[static_cast<size_t>(i)], activate, on)) {
            SendCommand(*command);
        }
    }
}

MainSelection FrmMerlux::Selection() const {
    MainSelection s;
    // Element fields are filled only when the selection resolves to an element; the child text
    // comes from the first child.
    if (SelectedElement(s.groupIndex, s.element) && selectedInstallationItem_) {
        s.elementText = selectedInstallationItem_->text(0);
        s.elementIcon = selectedInstallationItem_->icon(0);
        if (selectedInstallationItem_->childCount() > 0) {
            s.elementChildText = selectedInstallationItem_->child(0)->text(0);
        }
    }
    s.group = SelectedGroupIndex();
    auto shownOf = [](QTreeWidgetItem* item, const std::vector<long>& numbers) {
        const NodePath path = item ? PathOf(item) : NodePath{};
        // Control and alarm are -1 when nothing is selected or the row has no number.
        return path.empty() || path[0] >= numbers.size() ? -1L : numbers[path[0]];
    };
    s.control = shownOf(selectedControlItem_, trees_.controlNumbers);
    s.alarm = shownOf(selectedAlarmItem_, trees_.alarmNumbers);
    return s;
}

}  // namespace merlux
