/*
 * Builds record and customer-text windows for the window registry. Make maps a command id to a
 * window, giving each the context's link, model or port as it needs. The customer-text entries go
 * through helpers that check the main window's selection and derive the text's address from it and
 * the model's header. They return nullptr when the selection or the address yields nothing.
 * Windows come back unshown, parented to the context's parent.
 */
#include "app/service/RecordWindows.h"

#include "app/LinkSession.h"
#include "app/WindowRegistry.h"
#include "app/service/FrmEreignis.h"
#include "app/service/FrmEreignisspeicherExpert.h"
#include "app/service/FrmInspektion.h"
#include "app/service/FrmKundenText.h"
#include "app/service/FrmMGAlarm.h"
#include "app/service/FrmNetzwerk.h"
#include "app/service/FrmProg.h"
#include "app/widgets/LangQt.h"
#include "base/Settings.h"
#include "base/Text.h"
#include "model/Installation.h"
#include "shell/Ribbon.h"

namespace merlux {

RecordWindows::RecordWindows(RecordWindowsHost host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {}

void RecordWindows::Say(const QString& text) const {
    // Without a message callback the text is dropped and the caller just gets nullptr.
    if (host_.message) host_.message(text);
}

QWidget* RecordWindows::Make(int id, const WindowContext& c) {
    namespace cmd = shell::cmd;
    link::PanelLink& link = c.session.Link();
    switch (id) {
        case cmd::kEventMemory:
            return new FrmEreignis(link, c.parent);
        case cmd::kEventLog:
            return new FrmInspektion(link, c.parent);
        case cmd::kAlarmCounters:
            return new FrmMGAlarm(link, c.model, c.parent);
        case cmd::kProgData:
            return new FrmProg(link, c.parent);
        case cmd::kNetworkLogging:
            // Network logging and the expert capture get nullptr where the others get a link;
            // network logging takes the COM port's device name from the context's paths.
            return new FrmNetzwerk(ComPortDeviceName(c.paths.comPort), nullptr, c.parent);
        case cmd::kEventCapture:
            return new FrmEreignisspeicherExpert(nullptr, c.parent);
        case win::kElementText:
            return ElementText(c);
        case win::kGroupText:
            return GroupText(c);
        case win::kControlText:
            return OutputText(c, false);
        case win::kAlarmText:
            return OutputText(c, true);
        default:
            return nullptr;
    }
}

QWidget* RecordWindows::ElementText(const WindowContext& c) {
    const MainSelection& s = c.selection;
    // A zero group index or element counts as no element chosen.
    if (s.groupIndex == 0 || s.element == 0) {
        Say(Text(1001));
        return nullptr;
    }
    service::CustomerTextAddress a;
    a.kind = service::CustomerTextKind::Element;
    a.number = s.groupIndex;
    // The group index goes into number and the element into byte9; shownGroup is the group number
    // the header gives for that index.
    a.byte9 = s.element;
    a.shownGroup = static_cast<int>(c.model.header.GroupNumber(s.groupIndex));
    // The window's text is the element text and its child text on two lines.
    return new FrmKundenText(c.session.Link(), a, s.elementText + "\n" + s.elementChildText,
                             c.parent);
}

QWidget* RecordWindows::GroupText(const WindowContext& c) {
    if (c.selection.group == 0) {
        Say(Text(1005));
        return nullptr;
    }
    // The key is MG followed by the selected group, e.g. group 12 gives MG12, resolved against the
    // header's group base; if no address results, nothing opens and nothing is said.
    const auto a = service::GroupTextAddress("MG" + std::to_string(c.selection.group),
                                             c.model.header.groupBase);
    if (!a) return nullptr;
    auto* w = new FrmKundentextMG(c.session.Link(), *a,
                                  Text(1006) + " " + QString::fromStdString(Pad3(a->shownGroup)),
                                  c.parent);
    // The dialog's read text for the group node goes on to the host.
    w->onGroupNodeText = host_.groupNodeText;
    return w;
}

QWidget* RecordWindows::OutputText(const WindowContext& c, bool alarm) {
    // Only a negative number means nothing is chosen; unlike the element and group checks, zero
    // opens a window.
    const long shown = alarm ? c.selection.alarm : c.selection.control;
    if (shown < 0) return nullptr;
    const Installation& m = c.model;
    // The key is A: or S: followed by the number, e.g. alarm 5 gives A:5; alarm keys resolve
    // against alarmBase, control keys against controlBase.
    const std::string key = (alarm ? "A:" : "S:") + std::to_string(shown);
    const auto a = alarm ? service::AlarmTextAddress(key, m.header.alarmBase)
                         : service::ControlTextAddress(key, m.header.controlBase);
    if (!a) return nullptr;
    const QString shownText = QString::fromStdString(a->shown);
    // Alarm and control texts share the address form but open different window types.
    if (alarm) return new FrmKTextA(c.session.Link(), *a, shownText, c.parent);
    return new FrmKTextS(c.session.Link(), *a, shownText, c.parent);
}

}  // namespace merlux
