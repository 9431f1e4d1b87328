// The export windows in the window registry.
#include "app/WindowFamilies.h"
#include "app/WindowRegistry.h"

namespace merlux {

void RegisterExportWindows(WindowRegistry&) {}

}  // namespace merlux
