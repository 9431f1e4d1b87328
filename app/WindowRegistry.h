// Command id -> window. Each window family registers its windows in its own function (see
// WindowFamilies.h); the main window's ribbon, side buttons and menus only look commands up:
//
//     registry.Register({shell::cmd::kStartValues, "Startwerte.html", false,
//                        [](const WindowContext& c) { return new FrmStartwerte(c.model, c.parent);
//                        }});
//
// The registry keeps one instance per command (choosing the command again raises it), gives
// each window its F1 help topic, deletes a window when it is closed, and closes the online
// windows when the link ends. A factory may return nullptr when it cannot open (it has said
// why); a command nobody registered is answered by the main window with a plain "not
// available" message.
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
#include "shell/Session.h"

namespace merlux {

class LinkSession;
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

// What a factory gets.
struct WindowContext {
    QWidget* parent;  // the main window
    LinkSession& session;
    const Installation& model;
    const OverviewTrees& trees;
    AppSettings& settings;
    const shell::Session& paths;  // standard path, logo, COM port, open file
    MainSelection selection;
};

using WindowFactory = std::function<QWidget*(const WindowContext&)>;

struct WindowEntry {
    int command = 0;
    QString helpTopic;    // F1 in the window ("" none)
    bool online = false;  // closed when the link ends
    WindowFactory make;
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
    // Closes every open online window (the link ended).
    void CloseOnlineWindows();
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
