// What the main window shows of the link: the state overview tree, the tree colours, the
// connect button and the enabled commands, the initialisation window, the tray icon and
// the answers shown in the main window's small windows.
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

#include "app/MessageSink.h"
#include "app/main/FrmInfo.h"
#include "app/main/FrmInit.h"
#include "app/main/FrmMerlux.h"
#include "app/main/FrmOption.h"
#include "app/main/RibbonBar.h"
#include "app/platform/ImageConvert.h"
#include "app/service/FrmGroupAlarmCounter.h"
#include "app/service/FrmZustand.h"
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

namespace {

// Marks the items ShowStateTree builds from a category; they share kKeyRole with entry items, so
// this flag is what tells the two kinds apart.
constexpr int kCategoryRole = Qt::UserRole + 1;  // a category node, not an entry

// Maps a link highlight to the node colour constants; any value outside the listed cases falls
// back to white.
uint32_t Rgb(link::Highlight h) {
    switch (h) {
        case link::Highlight::White:
            return kNodeWhite;
        case link::Highlight::Blue:
            return kNodeBlue;
        case link::Highlight::Yellow:
            return kNodeYellow;
        case link::Highlight::Magenta:
            return kNodeMagenta;
        case link::Highlight::Red:
            return kNodeRed;
        case link::Highlight::Green:
            return kNodeGreen;
    }
    return kNodeWhite;
}

}  // namespace

// --- The state overview tree ---

void FrmMerlux::ShowStateTree() {
    // Resets the pacer and drops queued changes because they were worked out against the old tree.
    // stateItems_ holds category items under their own key and entry items under StateEntryKey in
    // one map.
    stateRepaint_.Reset();
    stateChanges_.clear();  // the tree is built anew from the link's state
    stateTree_->clear();
    stateItems_.clear();
    for (const link::StateCategory& c : session_->Link().Live().Tree().Categories()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(c.text));
        item->setData(0, kKeyRole, QString::fromStdString(c.key));
        item->setData(0, kCategoryRole, true);
        // An icon number of zero means the item gets no picture.
        if (c.icon) item->setIcon(0, TreeImage(c.icon));
        stateItems_[c.key] = item;
        // The parent must already have been built by an earlier category in the list. If it has
        // not, the item becomes a top-level node and is painted green.
        QTreeWidgetItem* parent = c.parentKey.empty() ? nullptr : StateCategoryItem(c.parentKey);
        if (parent) {
            parent->addChild(item);
        } else {
            SetItemColour(item, kNodeGreen);  // the five top nodes
            stateTree_->addTopLevelItem(item);
        }
        for (const link::StateEntry& e : c.entries) {
            auto* entry = new QTreeWidgetItem(item);
            entry->setText(0, QString::fromStdString(e.text));
            entry->setData(0, kKeyRole, QString::fromStdString(e.key));
            if (e.icon) entry->setIcon(0, TreeImage(e.icon));
            stateItems_[StateEntryKey(c.key, e.key)] = entry;
        }
    }
    // Every node starts expanded, so entries added later are visible under open parents.
    stateTree_->expandAll();
}

// Returns null for a key the tree does not hold, so callers must check before using the item.
QTreeWidgetItem* FrmMerlux::StateCategoryItem(const std::string& category) {
    const auto it = stateItems_.find(category);
    return it == stateItems_.end() ? nullptr : it->second;
}

// A newly built skeleton replaces the whole state tree; no incremental change survives it.
void FrmMerlux::SkeletonBuilt() { ShowStateTree(); }

void FrmMerlux::EntryAdded(const std::string& category, const std::string& key,
                           const std::string& text, int icon) {
    // Entries stand sorted by text, at the row the state tree gives them now; changes that
    // wait are applied in their order, so the row still holds then.
    const auto row = session_->Link().Live().Tree().IndexOf(category, key);
    ChangeStateTree([=, this] {
        QTreeWidgetItem* parent = StateCategoryItem(category);
        // If the category is gone, for example after a rebuild, the change is dropped.
        if (!parent) return;
        // With no row from the link, the entry is appended at the end.
        const int position = row ? static_cast<int>(*row) : parent->childCount();
        auto* entry = new QTreeWidgetItem;
        entry->setText(0, QString::fromStdString(text));
        entry->setData(0, kKeyRole, QString::fromStdString(key));
        if (icon) entry->setIcon(0, TreeImage(icon));
        // The clamp keeps a row beyond the current children inside range. For example, row 5 with
        // 3 children inserts at 3, the end.
        parent->insertChild(std::min(position, parent->childCount()), entry);
        stateItems_[StateEntryKey(category, key)] = entry;
        // Opens every ancestor so the new entry can be seen.
        for (QTreeWidgetItem* up = parent; up; up = up->parent()) up->setExpanded(true);
    });
}

void FrmMerlux::EntryRemoved(const std::string& category, const std::string& key) {
    ChangeStateTree([=, this] {
        const auto it = stateItems_.find(StateEntryKey(category, key));
        // Removing an unknown entry does nothing, so a repeated remove is harmless.
        if (it == stateItems_.end()) return;
        // Deleting a QTreeWidgetItem detaches it from its parent; the map entry is erased after it
        // so no dangling pointer remains.
        delete it->second;  // leaves its parent
        stateItems_.erase(it);
    });
}

// A caption change does not go through ChangeStateTree, so it never requests a repaint. It only
// keeps its place in the order.
void FrmMerlux::CaptionChanged(const std::string& category, const std::string& text) {
    auto change = [=, this] {
        if (QTreeWidgetItem* item = StateCategoryItem(category)) {
            item->setText(0, QString::fromStdString(text));
        }
    };
    // A caption follows its entry: at once, or after the entries that wait.
    if (stateChanges_.empty()) {
        change();
    } else {
        stateChanges_.push_back(change);
    }
}

// While the pacer's interval runs, changes queue in arrival order. Otherwise they apply at once. A
// request is made in both cases.
void FrmMerlux::ChangeStateTree(std::function<void()> change) {
    if (stateRepaint_.IntervalRunning()) {
        stateChanges_.push_back(std::move(change));
    } else {
        change();
    }
    stateRepaint_.Request();
}

void FrmMerlux::ApplyStateChanges() {
    std::vector<std::function<void()>> changes;
    // Swapping first empties stateChanges_ before any change runs. A change queued during the loop
    // lands in the fresh vector and the loop never sees a vector that is being modified.
    changes.swap(stateChanges_);
    for (auto& change : changes) change();
}

// --- Tree colours ---

void FrmMerlux::ColoursReset() {
    // Resets the colour data of all four trees, then repaints each widget from its reset data.
    ResetTreeColours(trees_);
    RefreshColours(installationTree_, trees_.installation);
    RefreshColours(groupTree_, trees_.groups);
    RefreshColours(controlTree_, trees_.controls);
    RefreshColours(alarmTree_, trees_.alarms);
}

void FrmMerlux::ColourChanged(link::TreeKind tree, const std::string& key, link::Highlight h) {
    // Any kind other than Groups, Controls or Alarms is drawn on the installation tree.
    QTreeWidget* widget = tree == link::TreeKind::Groups     ? groupTree_
                          : tree == link::TreeKind::Controls ? controlTree_
                          : tree == link::TreeKind::Alarms   ? alarmTree_
                                                             : installationTree_;
    ColourNode(widget, key, Rgb(h));
}

// --- Link state, buttons, tray ---

void FrmMerlux::LinkStateChanged(link::LinkState s) {
    // These cached flags are read later by menu commands; entry 99, for instance, checks
    // panelOnline.
    state_.portOpen = session_->PortOpen();
    state_.panelOnline = session_->PanelOnline();
    // The tray icon follows the open port, not whether the panel is online.
    const bool connected = state_.portOpen;
    const shell::LinkButtons buttons =
        shell::LinkButtonsFor(s, session_->Link().TrafficConfirmed());
    connectButton_->setText(Text(buttons.live ? 43 : 42));
    // The colour is written as six zero-padded hex digits. For example, 0xFF00 becomes "#00ff00".
    connectButton_->setStyleSheet(
        QString("QPushButton { background: #%1; }")
            .arg(shell::ConnectButtonColour(buttons.live), 6, 16, QChar('0')));
    ApplyLinkButtons(buttons);
    // The tray icon is created once per connection, and only where a system tray exists. Its
    // tooltip is cut to 64 characters.
    if (connected && !tray_ && QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(ActivityIcon(0), this);
        tray_->setToolTip(Text(1149).left(64));
        tray_->show();
    }
    // The pointer is cleared at once so the next connection builds a fresh icon, while the old one
    // is deleted later by the event loop.
    if (!connected && tray_) {
        tray_->hide();
        tray_->deleteLater();
        tray_ = nullptr;
    }
    // On Closed the activity cycle restarts from zero and the bar empties. Pending tree changes
    // are applied before the pacer is reset, so no queued change is lost.
    if (s == link::LinkState::Closed) {
        activityPacer_.Reset();
        shownActivity_ = 0;
        activityBar_->setValue(0);
        ApplyStateChanges();
        stateRepaint_.Reset();
    }
    // The link state text disappears from the status bar after 3000 ms.
    statusBar()->showMessage(Text(shell::LinkStateText(s)), 3000);
}

void FrmMerlux::Message(const std::string& text) {
    QString shown = QString::fromStdString(text);
    // A stored port failure is shown together with the next message, once, and is then cleared.
    if (!portFailure_.isEmpty()) {
        shown += "\n" + portFailure_;
        portFailure_.clear();
    }
    ShowMessage(shown);
}

void FrmMerlux::PortOpenFailed(const std::string& reason) {
    // Only stores the reason, prefixed with the device name; Message shows it.
    portFailure_ = connectDevice_ + ": " + QString::fromStdString(reason);
}

void FrmMerlux::TrafficConfirmed() {
    // Recomputes the buttons for the current state with traffic counted as confirmed.
    ApplyLinkButtons(shell::LinkButtonsFor(session_->Link().State(), true));
}

void FrmMerlux::ControlsSwitchAllAnswer(uint8_t state) {
    // States without a colour leave the button unchanged.
    if (const auto colour = shell::SwitchAllButtonColour(state)) {
        ShowSwitchAllColour(allControlsOff_, allControlsColour_, *colour);
    }
}

void FrmMerlux::ShowSwitchAllColour(QPushButton* button, uint32_t& kept, uint32_t colour) {
    // The kept value lets the colour be known later without reading the style sheet back.
    kept = colour;
    button->setStyleSheet(
        QString("QPushButton { background: #%1; }").arg(colour, 6, 16, QChar('0')));
}

// Both counts are ignored; each call only asks the pacer for one more step.
void FrmMerlux::Activity(int, int) { activityPacer_.Request(); }

void FrmMerlux::ShowActivity() {
    // 30 is the least common multiple of 10 and 6, so both cycles wrap together. For example, 29
    // shows bar 10 and picture 5; the next step, 0, shows bar 1 and picture 0.
    shownActivity_ = (shownActivity_ + 1) % 30;  // both cycles: ten bar steps, six pictures
    activityBar_->setValue(shownActivity_ % 10 + 1);
    if (tray_) tray_->setIcon(ActivityIcon(shownActivity_ % 6));
}

void FrmMerlux::InitWindowChanged(const link::InitWindowState& st) {
    // Closing deletes the window because of WA_DeleteOnClose, and the destroyed handler clears the
    // pointer.
    if (!st.open) {
        if (initWindow_) initWindow_->close();
        return;
    }
    // The window is created and shown once; later states only update its marks and labels.
    if (!initWindow_) {
        initWindow_ = new FrmInit(this);
        initWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(initWindow_, &QObject::destroyed, this, [this] { initWindow_ = nullptr; });
        initWindow_->show();
    }
    initWindow_->SetMarks(st.steps);
    initWindow_->SetVersion(QString::fromStdString(st.versionLabel));
    initWindow_->SetDate(QString::fromStdString(st.dateLabel));
    initWindow_->SetTime(QString::fromStdString(st.timeLabel));
}

void FrmMerlux::ValueChanged(link::PanelValue value, int) {
    // Only the panel file name is handled. An empty name shows text 62; otherwise text 1128 is
    // followed by the name and ".big".
    if (value == link::PanelValue::PanelFileName) {
        const std::string& name = session_->Link().Values().panelFileName;
        panelFileLabel_->setText(name.empty() ? Text(62)
                                              : Text(1128) + QString::fromStdString(name) + ".big");
    }
}

void FrmMerlux::FileMismatch(const link::FileMismatchNotice& notice) {
    // Details follow after a blank line, and only when they are present.
    const QString text =
        QString::fromStdString(notice.text) +
        (notice.details.empty() ? QString() : "\n\n" + QString::fromStdString(notice.details));
    // The signal carries the same text before the warning is handed to the message sink.
    emit messageShown(text);
    Messages().Notify(this, text, MessageSink::Kind::Warning,
                      QString::fromStdString(notice.caption), "DlgAchtung");
}

void FrmMerlux::ElementState(const std::string& address, const std::string& state) {
    // One state window is reused across answers and shown again on each one. Menu entry 100 calls
    // this with an empty state before the answer arrives.
    if (!stateWindow_) {
        stateWindow_ = new FrmZustand(this);
        stateWindow_->setAttribute(Qt::WA_DeleteOnClose);
        connect(stateWindow_, &QObject::destroyed, this, [this] { stateWindow_ = nullptr; });
    }
    stateWindow_->SetElement(QString::fromStdString(address));
    stateWindow_->SetState(QString::fromStdString(state));
    stateWindow_->show();
}

void FrmMerlux::GroupAlarmCount(int groupIndex, long count) {
    // A count is shown only if the open counter window is for the same group; answers for other
    // groups are dropped.
    if (alarmCounterWindow_ && alarmCounterWindow_->GroupIndex() == groupIndex) {
        alarmCounterWindow_->SetCount(QString::number(count));
    }
}

void FrmMerlux::PrinterText(const std::string& append) {
    // Moving the cursor to the end first makes the text append even after the user has clicked
    // elsewhere in the log.
    printerLog_->moveCursor(QTextCursor::End);
    printerLog_->insertPlainText(QString::fromStdString(append));
}

void FrmMerlux::PrinterCaptureCleared() { printerLog_->clear(); }

void FrmMerlux::PrinterStateChanged(bool on) {
    // The pane is made checkable before its checked state is set, because an uncheckable pane does
    // not take the state.
    printerPane_->setCheckable(true);
    printerPane_->setChecked(on);
}

}  // namespace merlux
