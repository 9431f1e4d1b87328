// The documentation windows (print selection, line overview) in the window registry.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"

namespace merlux {

void RegisterDocWindows(WindowRegistry&) {}

}  // namespace merlux
