// The documentation windows (print selection, panel build-up, line overview) in the window
// registry. Each is built afresh at every opening: it shows the file as it is then, and
// the print selection the section a data window's "Drucken" asked for.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/doc/DocWindows.h"
#include "shell/Ribbon.h"

namespace merlux {

void RegisterDocWindows(WindowRegistry& r) {
    r.Register({.command = shell::cmd::kPrint,
                .helpTopic = "drucken.html",
                .online = false,
                .make = [](const WindowContext& c) -> QWidget* {
                    return c.hosts.docs->MakePrintSelection(c.printPreset);
                },
                .rebuild = true});
    r.Register(
        {.command = shell::cmd::kPanelView,
         .helpTopic = "drucken.html",
         .online = false,
         .make = [](const WindowContext& c) -> QWidget* { return c.hosts.docs->MakeBuildUp(); },
         .rebuild = true});
    r.Register({.command = win::kLineOverview,
                .helpTopic = "drucken.html",
                .online = false,
                .make = [](const WindowContext& c) -> QWidget* {
                    return c.hosts.docs->MakeLineOverview(1);
                },
                .rebuild = true});
}

}  // namespace merlux
