// The data windows (over the loaded programming file) in the window registry: one entry a
// window, e.g. {shell::cmd::kStartValues, "Startwerte.html", false, factory}.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"

namespace merlux {

void RegisterDataWindows(WindowRegistry&) {}

}  // namespace merlux
