// The main window's commands as data: ribbon tabs, groups, command ids with their caption
// text numbers, and the precondition each command checks before it does anything.
#pragma once

#include <string>
#include <vector>

namespace merlux::shell {

enum class Precondition {
    None,
    FileLoaded,     // else text 82
    Online,         // PanelOnline, else text 116
    LastFileKnown,  // only offered when a last file is remembered
    PortClosed,     // while the serial port is open the notice "Achtung!" opens instead
};

struct RibbonCommand {
    int id;
    int captionText;  // 0: the caption is not a language text (command 28 shows a path)
    Precondition precondition;
};

struct RibbonGroup {
    int captionText;  // 0: the tab has no named group
    std::vector<RibbonCommand> commands;
};

struct RibbonTab {
    int captionText;
    std::vector<RibbonGroup> groups;
};

// Command ids the window dispatches on.
namespace cmd {
inline constexpr int kExit = 2, kOpen = 3, kPrint = 4, kPdf = 5, kExport = 6, kStartValues = 7,
                     kControlLinks = 8, kOutputs = 9, kManualAlarms = 10, kTimeProgram = 11,
                     kSummerTime = 12, kInfoTexts = 13, kPanelView = 14, kTexts = 15,
                     kEventMemory = 16, kOptions = 21, kEventLog = 22, kLineReadout = 23,
                     kAlarmCounters = 24, kIdentifiers = 25, kProgData = 26, kNetworkLogging = 27,
                     kLastFile = 28, kHelp = 30, kAbout = 31, kWebSite = 33, kXmlExport = 35,
                     kSummerBatch = 37, kEventCapture = 38, kErrorCodes = 39, kCompare = 40;
}  // namespace cmd

// The five tabs in their order.
const std::vector<RibbonTab>& RibbonLayout();
// The command of that id, or nullptr.
const RibbonCommand* FindCommand(int id);

struct ShellState {
    bool fileLoaded = false;
    bool panelOnline = false;
    bool portOpen = false;
    bool lastFileKnown = false;
};

enum class Gate { Run, Message, Notice };
struct GateResult {
    Gate gate;
    int messageText = 0;  // for Gate::Message: the language text to show
};

// What a command may do in the given state: run, show a message (82 or 116) or open the
// "Achtung!" notice instead.
GateResult CheckCommand(int id, const ShellState& state);

}  // namespace merlux::shell
