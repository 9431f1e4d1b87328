#include "app/service/RecordWindows.h"

#include "app/LangQt.h"
#include "app/service/FrmEreignis.h"
#include "app/service/FrmEreignisspeicherExpert.h"
#include "app/service/FrmInspektion.h"
#include "app/service/FrmKundenText.h"
#include "app/service/FrmMGAlarm.h"
#include "app/service/FrmNetzwerk.h"
#include "app/service/FrmProg.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "shell/Ribbon.h"

namespace merlux::app {

RecordWindows::RecordWindows(RecordWindowsHost host, QWidget* parent)
    : QObject(parent), host_(std::move(host)), parent_(parent) {}

QWidget* RecordWindows::Window(int command) const {
    auto it = open_.find(command);
    return it == open_.end() ? nullptr : it->second.data();
}

QWidget* RecordWindows::Show(int command, QWidget* w, bool online) {
    if (QWidget* old = Window(command)) old->close();
    w->setAttribute(Qt::WA_DeleteOnClose);
    open_[command] = w;
    online_[command] = online;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

bool RecordWindows::Open(int command) {
    namespace cmd = shell::cmd;
    if (command != cmd::kEventMemory && command != cmd::kEventLog &&
        command != cmd::kAlarmCounters && command != cmd::kProgData &&
        command != cmd::kNetworkLogging && command != cmd::kEventCapture) {
        return false;
    }
    if (QWidget* w = Window(command)) {
        w->raise();
        w->activateWindow();
        return true;
    }
    link::PanelLink* link = host_.link ? host_.link() : nullptr;
    const bool needsLink = command != cmd::kNetworkLogging && command != cmd::kEventCapture;
    if (needsLink && !link) {
        if (host_.message) host_.message(Text(116));
        return true;
    }
    switch (command) {
        case cmd::kEventMemory:
            Show(command, new FrmEreignis(*link, parent_), true);
            break;
        case cmd::kEventLog:
            Show(command, new FrmInspektion(*link, parent_), true);
            break;
        case cmd::kAlarmCounters:
            Show(command, new FrmMGAlarm(*link, host_.model(), parent_), true);
            break;
        case cmd::kProgData:
            OpenProgrammingData();
            break;
        case cmd::kNetworkLogging:
            Show(command,
                 new FrmNetzwerk(ComPortDeviceName(host_.comPort ? host_.comPort() : ""), nullptr,
                                 parent_),
                 false);
            break;
        case cmd::kEventCapture:
            Show(command, new FrmEreignisspeicherExpert(nullptr, parent_), false);
            break;
        default:
            break;
    }
    return true;
}

void RecordWindows::OpenProgrammingData() {
    if (QWidget* w = Window(shell::cmd::kProgData)) {
        w->raise();
        return;
    }
    link::PanelLink* link = host_.link ? host_.link() : nullptr;
    if (!link) return;
    Show(shell::cmd::kProgData, new FrmProg(*link, parent_), true);
}

void RecordWindows::OpenElementText(int groupIndex, int element, const QString& nodeText,
                                    const QString& childText) {
    link::PanelLink* link = host_.link ? host_.link() : nullptr;
    if (groupIndex == 0 || element == 0) {
        if (host_.message) host_.message(Text(1001));
        return;
    }
    if (!link) return;
    service::CustomerTextAddress a;
    a.kind = service::CustomerTextKind::Element;
    a.number = groupIndex;
    a.byte9 = element;
    a.shownGroup = static_cast<int>(host_.model().header.GroupNumber(groupIndex));
    auto* w = new FrmKundenText(*link, a, nodeText + "\n" + childText, parent_);
    Show(kRecordElementText, w, true);
}

void RecordWindows::OpenGroupText(int groupIndex) {
    link::PanelLink* link = host_.link ? host_.link() : nullptr;
    if (groupIndex == 0) {
        if (host_.message) host_.message(Text(1005));
        return;
    }
    if (!link) return;
    const auto a = service::GroupTextAddress("MG" + std::to_string(groupIndex),
                                             host_.model().header.groupBase);
    if (!a) return;
    auto* w = new FrmKundentextMG(
        *link, *a, Text(1006) + " " + QString::fromStdString(Pad3(a->shownGroup)), parent_);
    w->onGroupNodeText = host_.groupNodeText;
    Show(kRecordGroupText, w, true);
}

void RecordWindows::OpenOutputText(bool alarm, long shown) {
    link::PanelLink* link = host_.link ? host_.link() : nullptr;
    if (!link) return;
    const Installation& m = host_.model();
    const std::string key = (alarm ? "A:" : "S:") + std::to_string(shown);
    const auto a = alarm ? service::AlarmTextAddress(key, m.header.alarmBase)
                         : service::ControlTextAddress(key, m.header.controlBase);
    if (!a) return;
    QWidget* w = alarm ? static_cast<QWidget*>(
                             new FrmKTextA(*link, *a, QString::fromStdString(a->shown), parent_))
                       : static_cast<QWidget*>(
                             new FrmKTextS(*link, *a, QString::fromStdString(a->shown), parent_));
    Show(alarm ? kRecordAlarmText : kRecordControlText, w, true);
}

void RecordWindows::CloseOnline(bool linkGoes) {
    for (auto& [command, w] : open_) {
        if (!w || !online_[command]) continue;
        // Closing offers saving an unsaved event memory; a window whose link is about to be
        // destroyed goes even when the user keeps it.
        w->close();
        if (linkGoes && w) delete w.data();
    }
}

}  // namespace merlux::app
