// Each window family registers its windows in its own function, in its own folder, so that
// adding a window touches only its family's file. The main window calls them all once.
#pragma once

namespace merlux {

class WindowRegistry;

void RegisterMainWindows(WindowRegistry& r);     // app/main/: the main window's small windows
void RegisterDataWindows(WindowRegistry& r);     // app/data/: windows over the loaded file
void RegisterServiceWindows(WindowRegistry& r);  // app/service/: online service windows
void RegisterDocWindows(WindowRegistry& r);      // app/doc/: print selection, line overview
void RegisterExportWindows(WindowRegistry& r);   // app/export/: exports
void RegisterProjectWindows(WindowRegistry& r);  // app/project/: the project view

inline void RegisterAllWindows(WindowRegistry& r) {
    RegisterMainWindows(r);
    RegisterDataWindows(r);
    RegisterServiceWindows(r);
    RegisterDocWindows(r);
    RegisterExportWindows(r);
    RegisterProjectWindows(r);
}

}  // namespace merlux
