// The project view of a successor-tool project file in the window registry.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"

namespace merlux {

void RegisterProjectWindows(WindowRegistry&) {}

}  // namespace merlux
