// The online service windows in the window registry (online: the link's end closes them).
// The record windows are built by their host (RecordWindows) from the link and the main
// window's selection; the operating panel, the trend and the line read-out by the panel
// services of this run (PanelServices), which keep them joined to the service layer.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmRuhewert.h"
#include "app/service/PanelServices.h"
#include "app/service/RecordWindows.h"
#include "app/widgets/Icons.h"
#include "shell/Ribbon.h"

namespace merlux {

void RegisterServiceWindows(WindowRegistry& r) {
    namespace cmd = shell::cmd;
    struct Record {
        int command;
        const char* helpTopic;
        bool online;   // false: the windows that open a port of their own
        bool rebuild;  // the customer texts: chosen again, for the selection of now
    };
    static constexpr Record kRecords[] = {
        {cmd::kEventMemory, "", true, false},
        {cmd::kEventLog, "Ereignisprotokoll.html", true, false},
        {cmd::kAlarmCounters, "alarmzahler.html", true, false},
        {cmd::kProgData, "", true, false},
        {cmd::kNetworkLogging, "", false, false},
        {cmd::kEventCapture, "", false, false},
        {win::kElementText, "Kundentexte.html", true, true},
        {win::kGroupText, "Kundentexte.html", true, true},
        {win::kControlText, "", true, true},
        {win::kAlarmText, "", true, true},
    };
    for (const Record& w : kRecords) {
        const int id = w.command;
        r.Register({.command = id,
                    .helpTopic = w.helpTopic,
                    .online = w.online,
                    .make = [id](const WindowContext& c) { return c.hosts.records->Make(id, c); },
                    .rebuild = w.rebuild});
    }

    r.Register({.command = win::kOperatingPanel,
                .helpTopic = "Bedienfeld.html",
                .online = true,
                .make = [](const WindowContext& c) -> QWidget* {
                    return c.hosts.panel->OpenBedien(c.parent);
                }});
    // One trend at a time: chosen for another element, it follows that one.
    r.Register({.command = win::kQuiescentValue,
                .helpTopic = "Ruhewert.html",
                .online = true,
                .make = [](const WindowContext& c) -> QWidget* {
                    const MainSelection& s = c.selection;
                    return c.hosts.panel->OpenTrend(s.elementText, s.elementChildText,
                                                    s.elementIcon, s.groupIndex, s.element);
                },
                .rebuild = true});
    r.Register({.command = cmd::kLineReadout,
                .helpTopic = "Linieauslesen.html",
                .online = true,
                .make = [](const WindowContext& c) -> QWidget* {
                    QWidget* w = c.hosts.panel->OpenReadout([](int i) { return TreeImage(i); });
                    // At the left edge of the tree area, 980 twips below the main window's top.
                    const QRect main = c.parent->geometry();
                    w->move(main.x(), main.y() + (980 + 7) / 15);
                    return w;
                }});
}

}  // namespace merlux
