// The main window's side of the panel link: the connect button, the live state shown in
// the state overview tree and the tree colours, the initialisation window, the tray icon,
// the traffic monitor, and the commands of the menus and buttons.
#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>
#include <QSystemTrayIcon>

#include "app/FrmMerlux.h"
#include "app/FrmTelegramm.h"
#include "app/Icons.h"
#include "app/LangQt.h"
#include "app/StatusWindows.h"
#include "app/TreeView.h"
#include "app/data/DataWindows.h"
#include "app/platform/QtSerialLink.h"
#include "app/service/PanelServices.h"
#include "app/service/RecordWindows.h"
#include "app/widgets/DisplayWidget.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "service/ServiceLink.h"
#include "shell/OutputCommands.h"
#include "shell/TreeRules.h"

namespace merlux {
namespace {

// Set true only on category items in ShowStateTree, so entries lack it and the two kinds can be
// told apart.
constexpr int kCategoryRole = Qt::UserRole + 1;  // a category node, not an entry

// The switch lists every Highlight value; the return after it gives white for a value outside
// them, such as one cast from an out-of-range integer.
uint32_t Rgb(link::Highlight h) {
    switch (h) {
        case link::Highlight::White:
            return kNodeWhite;
        case link::Highlight::Blue:
            return shell::kNodeBlue;
        case link::Highlight::Yellow:
            return shell::kNodeYellow;
        case link::Highlight::Magenta:
            return shell::kNodeMagenta;
        case link::Highlight::Red:
            return kNodeRed;
        case link::Highlight::Green:
            return kNodeGreen;
    }
    return kNodeWhite;
}

}  // namespace

FrmMerlux::~FrmMerlux() {
    // The windows that report their closing to this one go while it is still whole.
    delete trafficMonitor_;
    delete initWindow_;
    delete stateWindow_;
    delete alarmCounterWindow_;
    dataWindows_->DeleteAll();
    // The small display watches the operating panel: it goes first.
    delete smallDisplay_;
    // Panel, services, link subscription and host engine are released in this order, so no holder
    // keeps a pointer into the link once the members are destroyed.
    if (panel_) panel_->Attach(nullptr);
    panel_.reset();
    if (services_) services_->Attach(nullptr);
    if (link_) link_->Unsubscribe(this);
    if (host_) host_->SetEngine(nullptr);
}

// Replaces the link over the current model and trees. Online record windows close, and everything
// attached to the old link is detached before it goes. The host and service objects are made once
// and reused. The new link is wired in the order engine, subscription, services, panel, and the
// state tree is then redrawn from it.
void FrmMerlux::RebuildLink() {
    if (recordWindows_) recordWindows_->CloseOnline(true);
    if (link_) link_->Unsubscribe(this);
    if (!host_) host_ = std::make_unique<QtSerialLink>();
    host_->SetEngine(nullptr);
    if (!services_) {
        services_ = std::make_unique<service::ServiceLink>();
        dataWindows_->SetServices(services_.get());
    }
    services_->Attach(nullptr);
    if (panel_) panel_->Attach(nullptr);
    // The old link goes before facts_ is replaced, because the link holds a reference into the
    // installation it was built on.
    link_.reset();
    facts_ = std::make_unique<link::ModelInstallation>(model_, trees_);
    link_ = std::make_unique<link::PanelLink>(*host_, *facts_);
    host_->SetEngine(link_.get());
    link_->Subscribe(this);
    services_->Attach(link_.get());
    if (panel_) panel_->Attach(link_.get());
    // The monitor flag is taken from whether the traffic monitor window exists, so an open monitor
    // keeps getting traffic after a rebuild.
    link_->SetMonitorOpen(trafficMonitor_ != nullptr);
    ShowStateTree();
}

void FrmMerlux::ConnectButton() {
    // Without a loaded file or a link, text 82 is shown and no port is touched.
    if (!state_.fileLoaded || !link_) return ShowMessageText(82);
    // An explicit portDevice_ wins; when it is empty the device name comes from the session's COM
    // port number.
    host_->SetDevice(portDevice_.isEmpty()
                         ? QString::fromStdString(ComPortDeviceName(session_.comPort))
                         : portDevice_);
    // Only a failed open is reported, both in the status bar and in the log, with the link's last
    // port error.
    if (link_->ConnectButton() == link::ConnectOutcome::OpenFailed) {
        statusBar()->showMessage(host_->Device() + ": " +
                                 QString::fromStdString(link_->LastPortError()));
        qInfo("%s: %s", qPrintable(host_->Device()), link_->LastPortError().c_str());
    }
}

void FrmMerlux::SendCommand(const link::CommandTelegram& command) {
    // Commands are dropped without a message when there is no link or the port is closed.
    if (!link_ || !link_->PortOpen()) return;
    link_->Send(command);
}

// Resolves the selected installation item to its tree node by path, asks the shell rules for the
// element's line and position, and looks the element up in the model. Any missing step gives false
// and leaves both outputs untouched.
bool FrmMerlux::SelectedElement(int& groupIndex, int& element) const {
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
    // Returns 0 when no group is selected or the item no longer maps to a node.
    if (!selectedGroupItem_) return 0;
    const TreeNode* node = NodeAt(trees_.groups, PathOf(selectedGroupItem_));
    return node ? shell::GroupIndexOfNode(*node) : 0;
}

void FrmMerlux::SendToTicked(QTreeWidget* tree, bool activate) {
    // The on/off choice comes from activateOn_ for activate commands and from switchOn_ otherwise.
    const bool on = activate ? activateOn_->isChecked() : switchOn_->isChecked();
    const bool alarms = tree == alarmTree_;
    const auto& numbers = alarms ? trees_.alarmNumbers : trees_.controlNumbers;
    // Top-level row i pairs with numbers[i]. Ticked rows beyond the number list are skipped, and
    // so are rows for which the shell builds no command.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (tree->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
        if (static_cast<size_t>(i) >= numbers.size()) continue;
        if (auto command = shell::OutputButtonCommand(
                *facts_, alarms, numbers[static_cast<size_t>(i)], activate, on)) {
            SendCommand(*command);
        }
    }
}

void FrmMerlux::OpenTrafficMonitor() {
    // Only one monitor exists; a second call brings the open one to the front.
    if (trafficMonitor_) {
        trafficMonitor_->raise();
        return;
    }
    trafficMonitor_ = new FrmTelegramm(this);
    // Closing the monitor clears the pointer and tells the link, so TelegramSent and
    // TelegramReceived stop logging.
    connect(trafficMonitor_, &QObject::destroyed, this, [this] {
        trafficMonitor_ = nullptr;
        if (link_) link_->SetMonitorOpen(false);
    });
    if (link_) link_->SetMonitorOpen(true);
    trafficMonitor_->show();
}

// --- The state overview tree ---

void FrmMerlux::ShowStateTree() {
    // Both the widget and the key map are cleared, so no map entry is left pointing at a deleted
    // item. Categories are keyed by their own key, entries by StateEntryKey(category, entry).
    stateTree_->clear();
    stateItems_.clear();
    if (!link_) return;
    for (const link::StateCategory& c : link_->Live().Tree().Categories()) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, QString::fromStdString(c.text));
        item->setData(0, kKeyRole, QString::fromStdString(c.key));
        item->setData(0, kCategoryRole, true);
        if (c.icon) item->setIcon(0, TreeImage(c.icon));
        stateItems_[c.key] = item;
        // The parent is found through stateItems_, so a parent category must come before its
        // children. A parent key not yet seen makes the category top level and green.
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
    stateTree_->expandAll();
}

QTreeWidgetItem* FrmMerlux::StateCategoryItem(const std::string& category) {
    const auto it = stateItems_.find(category);
    return it == stateItems_.end() ? nullptr : it->second;
}

void FrmMerlux::SkeletonBuilt() { ShowStateTree(); }

void FrmMerlux::EntryAdded(const std::string& category, const std::string& key,
                           const std::string& text, int icon) {
    QTreeWidgetItem* parent = StateCategoryItem(category);
    if (!parent) return;
    // Entries stand sorted by text, at the row the state tree gives them.
    const auto row = link_->Live().Tree().IndexOf(category, key);
    const int position = row ? static_cast<int>(*row) : parent->childCount();
    auto* entry = new QTreeWidgetItem;
    entry->setText(0, QString::fromStdString(text));
    entry->setData(0, kKeyRole, QString::fromStdString(key));
    if (icon) entry->setIcon(0, TreeImage(icon));
    parent->insertChild(std::min(position, parent->childCount()), entry);
    stateItems_[StateEntryKey(category, key)] = entry;
    // Every ancestor is expanded, so a new entry is visible even under a collapsed branch.
    for (QTreeWidgetItem* up = parent; up; up = up->parent()) up->setExpanded(true);
}

void FrmMerlux::EntryRemoved(const std::string& category, const std::string& key) {
    // An unknown category and key pair is ignored.
    const auto it = stateItems_.find(StateEntryKey(category, key));
    if (it == stateItems_.end()) return;
    // Deleting the item also removes its children from the widget, but not their entries in
    // stateItems_.
    delete it->second;  // leaves its parent
    stateItems_.erase(it);
}

void FrmMerlux::CaptionChanged(const std::string& category, const std::string& text) {
    if (QTreeWidgetItem* item = StateCategoryItem(category)) {
        item->setText(0, QString::fromStdString(text));
    }
}

// --- Tree colours ---

void FrmMerlux::ColoursReset() {
    // Clears the model's colours first, then repaints each of the four tree widgets from them.
    ResetTreeColours(trees_);
    RefreshColours(installationTree_, trees_.installation);
    RefreshColours(groupTree_, trees_.groups);
    RefreshColours(controlTree_, trees_.controls);
    RefreshColours(alarmTree_, trees_.alarms);
}

void FrmMerlux::ColourChanged(link::TreeKind tree, const std::string& key, link::Highlight h) {
    // Any tree kind other than groups, controls and alarms is drawn on the installation tree.
    QTreeWidget* widget = tree == link::TreeKind::Groups     ? groupTree_
                          : tree == link::TreeKind::Controls ? controlTree_
                          : tree == link::TreeKind::Alarms   ? alarmTree_
                                                             : installationTree_;
    ColourNode(widget, key, Rgb(h));
}

// --- Link state, buttons, tray ---

void FrmMerlux::LinkStateChanged(link::LinkState s) {
    // Both flags are false while there is no link.
    state_.portOpen = link_ && link_->PortOpen();
    state_.panelOnline = link_ && link_->PanelOnline();
    // The link's end closes the windows that work over it.
    if (s == link::LinkState::Closed && recordWindows_) recordWindows_->CloseOnline(false);
    const bool connected = state_.portOpen;
    // The button set depends on the new state and on whether traffic has been confirmed;
    // TrafficConfirmed below recomputes it with true.
    const shell::LinkButtons buttons = shell::LinkButtonsFor(s, link_ && link_->TrafficConfirmed());
    connectButton_->setText(Text(buttons.live ? 43 : 42));
    // The colour is written as six hex digits padded with zeros, so 0x00ff00 becomes #00ff00.
    connectButton_->setStyleSheet(
        QString("QPushButton { background: #%1; }")
            .arg(shell::ConnectButtonColour(buttons.live), 6, 16, QChar('0')));
    ApplyLinkButtons(buttons);
    // The tray icon is made on the first connected state where a system tray exists; its tooltip
    // is cut to 64 characters.
    if (connected && !tray_ && QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(ActivityIcon(0), this);
        tray_->setToolTip(Text(1149).left(64));
        tray_->show();
    }
    // The pointer is cleared at once so the next connect makes a new icon; the object itself is
    // deleted later by the event loop.
    if (!connected && tray_) {
        tray_->hide();
        tray_->deleteLater();
        tray_ = nullptr;
    }
    // A closed link resets the activity pacing and empties the bar.
    if (s == link::LinkState::Closed) {
        activityPacer_.Reset();
        activityBar_->setValue(0);
    }
    // The state name stays in the status bar for 3000 ms.
    statusBar()->showMessage(QString::fromUtf8(link::LinkStateName(s)), 3000);
}

void FrmMerlux::Message(const std::string& text) { ShowMessage(QString::fromStdString(text)); }
void FrmMerlux::TrafficConfirmed() {
    if (link_) ApplyLinkButtons(shell::LinkButtonsFor(link_->State(), true));
}

// The switch-all button changes colour only when the shell maps the answer to a colour; otherwise
// it keeps its current style.
void FrmMerlux::ControlsSwitchAllAnswer(uint8_t state) {
    if (const auto colour = shell::SwitchAllButtonColour(state)) {
        allControlsOff_->setStyleSheet(
            QString("QPushButton { background: #%1; }").arg(*colour, 6, 16, QChar('0')));
    }
}

void FrmMerlux::Activity(int trayPicture, int activityBar) {
    // The values go to activityPacer_, not straight to the widgets; ShowActivity is what sets the
    // bar and the tray picture.
    activityPacer_.Step(trayPicture, activityBar);
}

void FrmMerlux::ShowActivity(int trayPicture, int activityBar) {
    // The bar shows the value plus one, so activity 0 still shows 1 and only a closed link sets it
    // back to 0.
    activityBar_->setValue(activityBar + 1);
    if (tray_) tray_->setIcon(ActivityIcon(trayPicture));
}

void FrmMerlux::TelegramSent(std::span<const uint8_t> bytes) {
    if (trafficMonitor_ && host_) {
        // Lines are logged only while the monitor is open, stamped with the host's clock.
        trafficMonitor_->LogSent(link::MonitorLine(host_->Now().time, bytes));
    }
}

void FrmMerlux::TelegramReceived(std::span<const uint8_t> bytes) {
    if (trafficMonitor_ && host_) {
        trafficMonitor_->LogReceived(link::MonitorLine(host_->Now().time, bytes));
    }
}

void FrmMerlux::QueueCountShown(size_t count) {
    if (trafficMonitor_) trafficMonitor_->ShowQueueCount(count);
}

void FrmMerlux::InitWindowChanged(const link::InitWindowState& st) {
    // A closed state closes the window; WA_DeleteOnClose and the destroyed handler then clear the
    // pointer.
    if (!st.open) {
        if (initWindow_) initWindow_->close();
        return;
    }
    // The window is made and shown once; every call after that only updates its marks and labels.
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
    // Only the panel file name is handled here; the second argument is unused.
    if (value == link::PanelValue::PanelFileName && link_) {
        panelFileLabel_->setText(Text(62) + QString::fromStdString(link_->Values().panelFileName));
    }
}

void FrmMerlux::FileMismatch(const link::FileMismatchNotice& notice) {
    const QString text =
        QString::fromStdString(notice.text) +
        (notice.details.empty() ? QString() : "\n\n" + QString::fromStdString(notice.details));
    // The signal goes out before any box, so it also fires on the offscreen platform, where no box
    // is shown.
    emit messageShown(text);
    if (QApplication::platformName() == "offscreen") return;
    // A non-modal box that deletes itself on close, so several mismatch notices can be open at
    // once.
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(notice.caption), text,
                                QMessageBox::Ok, this);
    box->setObjectName("DlgAchtung");
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

void FrmMerlux::ElementState(const std::string& address, const std::string& state) {
    // The state window is made on first use and reused; each call updates it and shows it again if
    // it was hidden.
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
    // The count is shown only when the counter window is open for this very group.
    if (alarmCounterWindow_ && alarmCounterWindow_->GroupIndex() == groupIndex) {
        alarmCounterWindow_->SetCount(QString::number(count));
    }
}

void FrmMerlux::PrinterText(const std::string& append) {
    // The cursor moves to the end first, so text is appended even if the user clicked elsewhere in
    // the log.
    printerLog_->moveCursor(QTextCursor::End);
    printerLog_->insertPlainText(QString::fromStdString(append));
}

void FrmMerlux::PrinterCaptureCleared() { printerLog_->clear(); }

void FrmMerlux::PrinterStateChanged(bool on) {
    // The pane is made checkable on every call, so setChecked always takes effect.
    printerPane_->setCheckable(true);
    printerPane_->setChecked(on);
}

}  // namespace merlux
