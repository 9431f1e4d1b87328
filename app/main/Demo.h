// merlux --demo: the demo installation in the main window, connected to a simulated panel
// on a pseudo-terminal.
#pragma once

#include <QProcess>

namespace merlux {

class FrmMerlux;

// The demo installation's name: at most eight letters, as the panel keeps the file name,
// so the simulated panel names the file the window has loaded.
inline constexpr const char* kDemoInstallation = "demo3000.big";

// Starts merlux-panelsim in `panelsim` with the demo installation and its event script,
// opens the installation in the window and connects to the panel. The panel ends when its
// stdin, held by `panelsim`, closes, so it goes with the program even when the program is
// killed. False when the installation did not open or (after a message) the panel did
// not start.
bool StartDemo(FrmMerlux& window, QProcess& panelsim);

}  // namespace merlux
