// The main window's own windows in the window registry.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"
#include "app/service/FrmTelegramm.h"

namespace merlux {

void RegisterMainWindows(WindowRegistry& r) {
    // The traffic monitor watches the link whether or not the panel is online.
    r.Register({win::kTrafficMonitor, "", false,
                [](const WindowContext& c) { return new FrmTelegramm(c.session, c.parent); }});
}

}  // namespace merlux
