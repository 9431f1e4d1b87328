// Command id -> window. Each window family registers its windows in its own function (see
// WindowFamilies.h); the main window's ribbon, side buttons and menus only look commands up:
//
//     registry.Register({shell::cmd::kStartValues, "Startwerte.html", false,
//                        [](const WindowContext& c) { return new FrmStartwerte(c.model, c.parent);
//                        }});
//
// The registry keeps one instance per command (choosing the command again raises it, or
// builds it afresh for the selection of now), gives each window its F1 help topic, deletes
// a window when it is closed, closes the online windows when the link ends and the windows
// of the file's data when another file loads. A factory may return nullptr when it cannot
// open (it has said why); a command nobody registered is answered by the main window with
// a plain "not available" message naming the command.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "base/Settings.h"
#include "shell/PrintPresenter.h"
#include "shell/WorkingSettings.h"

namespace merlux {

class DataWindows;
class ExportWindows;
class LinkSession;
class DocWindows;
class PanelServices;
class RecordWindows;
struct Installation;
struct OverviewTrees;

// What the main window had selected when the command was chosen.
struct MainSelection {
    // The element node of the installation tree: its stored group index and element number
    // (0/0: none), the node's text, its first child's text and its icon.
    int groupIndex = 0;
    int element = 0;
    QString elementText;
    QString elementChildText;
    QIcon elementIcon;
    int group = 0;      // stored index of the selected detector-group node (0: none)
    long control = -1;  // shown number of the selected control (-1: none)
    long alarm = -1;    // shown number of the selected alarm device (-1: none)
};

// The family hosts the main window owns: what a family's windows share beyond one window
// (signals to the main window, the operating panel's display, the printers).
struct WindowHosts {
    DataWindows* data = nullptr;
    ExportWindows* exports = nullptr;
    RecordWindows* records = nullptr;
    DocWindows* docs = nullptr;
    PanelServices* panel = nullptr;
};

// What a factory gets.
struct WindowContext {
    QWidget* parent;  // the main window
    LinkSession& session;
    const Installation& model;
    const OverviewTrees& trees;
    AppSettings& settings;
    const shell::WorkingSettings& paths;  // standard path, logo, COM port, open file
    MainSelection selection;
    WindowHosts hosts;
    // What the opener asked for beyond the selection: the section a data window's "Drucken"
    // ticks in the print selection.
    shell::PrintPreset printPreset = shell::PrintPreset::None;
};

using WindowFactory = std::function<QWidget*(const WindowContext&)>;

struct WindowEntry {
    int command = 0;
    QString helpTopic;    // F1 in the window ("" none)
    bool online = false;  // closed when the link ends
    WindowFactory make;
    // Chosen again while open: false raises the window; true closes it and builds it afresh
    // for the selection of now (a customer text, the trend, a drawn page).
    bool rebuild = false;
    bool fileData = false;  // shows the open file's data: closed when another file loads
};

class WindowRegistry : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // A second entry for a command already registered is refused (and logged).
    bool Register(WindowEntry entry);
    const WindowEntry* Find(int command) const;
    // The window of the command: the open one raised, else a new one shown. nullptr when no
    // window is registered or its factory declined.
    QWidget* Open(int command, const WindowContext& context);
    // The open window of a command, or nullptr.
    QWidget* Window(int command) const;
    // Closes every open online window (the link ended). `evenIfKept`: the link they hold is
    // about to go, so a window that stays open (its user kept unsaved work) is deleted too.
    void CloseOnlineWindows(bool evenIfKept = false);
    // Closes the windows that show the open file's data (another file is loading).
    void CloseFileWindows();
    // Deletes every open window at once (the main window goes).
    void DeleteAll();
    // Every registered command, ascending.
    std::vector<int> Commands() const;

  private:
    std::map<int, WindowEntry> entries_;
    std::map<int, QPointer<QWidget>> open_;
};

// Ids of the windows the main window opens from its side buttons, menus and panels (the
// ribbon's own ids are shell::cmd).
namespace win {
inline constexpr int kDetectorOverview = 101;  // "Melder"
inline constexpr int kGroupTable = 102;        // "Gruppen"
inline constexpr int kLineOverview = 103;      // "Linien"
inline constexpr int kOperatingPanel = 104;    // the operating-panel button, the small display
inline constexpr int kQuiescentValue = 105;    // element menu "&Ruhewert"
inline constexpr int kElementText = 106;       // element menu "&Element-Kundentext"
inline constexpr int kGroupText = 107;         // group menu "&Kundentext Meldergruppe"
inline constexpr int kControlText = 108;       // control menu "&Kundentext"
inline constexpr int kAlarmText = 109;         // alarm menu "Kundentext"
inline constexpr int kProjectView = 110;       // a project file chosen with "Öffnen"
inline constexpr int kTrafficMonitor = 111;    // right click on the activity bar
}  // namespace win

}  // namespace merlux
