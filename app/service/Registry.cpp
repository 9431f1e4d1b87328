// The online service windows in the window registry (online = true: the link's end closes
// them), e.g. {shell::cmd::kLineReadout, "Linieauslesen.html", true, factory}.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"

namespace merlux {

void RegisterServiceWindows(WindowRegistry&) {}

}  // namespace merlux
