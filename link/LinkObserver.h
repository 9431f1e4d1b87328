// What the link tells the program: the observer interface the windows, merlux-cli monitor
// and the tests implement. Every method has an empty default, so a view overrides only
// what it shows.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace merlux::link {

// The link's states: closed; open and initialising; online; stalled (port open, no control
// byte for 12 s); closing (the 500 ms between a disconnect request and CloseLink()).
enum class LinkState { Closed, Open, Online, Stalled, Closing };
const char* LinkStateName(LinkState s);  // "closed", "open", "online", "stalled", "closing"

// The values the dispatcher keeps.
enum class PanelValue {
    CpuVersionText,
    PanelClock,
    PanelFileName,
    ProgVersionText,
    ProgDateText,
    ProgTimeText,
    PanelAlarmCount,
    PanelTexts,
    CustomerTextPart1,
    CustomerTextPart2,
    PrinterLinesLeft,
    EventCounter,
};
const char* PanelValueName(PanelValue v);

enum class TreeKind { Installation, Groups, Controls, Alarms };
const char* TreeKindName(TreeKind t);  // "installation", "groups", "controls", "alarms"

enum class Highlight { White, Blue, Yellow, Magenta, Red, Green };
const char* HighlightName(Highlight h);  // "white", "blue", ...

enum class LogCategory { Inspektionsalarm, Feueralarm, Ausloesung, Stoerung, Abschaltung };

// The initialisation window (FrmInit): four steps, each without mark, current or done.
enum class StepMark { None, Current, Done };
struct InitWindowState {
    bool open = false;
    std::array<StepMark, 4> steps{};
    std::string versionLabel;
    std::string dateLabel;  // "DD.MM.YY"
    std::string timeLabel;  // "HH:MM"
};

// The warning DlgAchtung shows when the loaded file is not the panel's.
struct FileMismatchNotice {
    std::string caption;
    std::string text;
    std::string details;  // below the text; empty when no file is loaded
};

// The telegrams the service functions take: the dispatcher hands them to the one service
// sink (service::ServiceLink), which decodes them for the service objects. No observer sees
// their bytes.
enum class ServiceTelegram {
    LineReadoutProgress,  // 0x14 while a line read-out runs and the panel is online
    LineReadoutElement,   // 0x2A
    GroupStateLeds,       // 0x69 LED states
    QuiescentValue,       // 0x6F while quiescent values are wanted
    AccessReply,          // 0xB9
    DisplayFill,          // 0xF7
    DisplayText,          // 0xF8
};
const char* ServiceTelegramName(ServiceTelegram t);  // "line-readout-progress", ...

class ServiceTelegramSink {
  public:
    virtual ~ServiceTelegramSink() = default;
    virtual void ServiceTelegramArrived(ServiceTelegram kind, std::span<const uint8_t> t) = 0;
};

// Sees every byte that crosses the line, both ways, as the engine reads and writes it (a
// capture records them). One tap at most, called for every read and every write.
class WireTap {
  public:
    virtual ~WireTap() = default;
    virtual void Received(std::span<const uint8_t> bytes) = 0;
    virtual void Written(std::span<const uint8_t> bytes) = 0;
};

class LinkObserver {
  public:
    virtual ~LinkObserver() = default;

    // Link.
    virtual void LinkStateChanged(LinkState) {}
    virtual void Message(const std::string& /*text*/) {}  // a message box
    // The port did not open (the link goes on to Closing, then Closed).
    virtual void PortOpenFailed(const std::string& /*reason*/) {}
    // A watchdog period ended with control bytes seen: the panel is talking
    // (PanelLink::TrafficConfirmed() holds from here until the link stalls or closes).
    virtual void TrafficConfirmed() {}
    virtual void Activity(int /*trayPicture 0-5*/, int /*activityBar 0-9*/) {}
    virtual void TelegramSent(std::span<const uint8_t>) {}      // while MonitorOpen
    virtual void TelegramReceived(std::span<const uint8_t>) {}  // good ones, while MonitorOpen
    virtual void QueueCountShown(size_t) {}                     // at a grant, while MonitorOpen

    // Dispatcher.
    virtual void InitWindowChanged(const InitWindowState&) {}
    virtual void ValueChanged(PanelValue, int /*index: PanelTexts 0-10, else 0*/) {}
    virtual void FileMismatch(const FileMismatchNotice&) {}
    virtual void ElementState(const std::string& /*GGG/EEE*/, const std::string& /*state*/) {}
    // An alarm-counter answer; group index 0 is the panel's total.
    virtual void GroupAlarmCount(int /*groupIndex*/, long /*count*/) {}
    // A customer text once its second half has come (CustomerTextNumber/Byte9 say whose).
    virtual void CustomerTextRead(const std::string& /*part1*/, const std::string& /*part2*/) {}
    virtual void EventMemoryStart(long /*events*/) {}
    virtual void EventMemoryText(const std::string& /*append*/, long /*progress*/) {}
    virtual void EventMemoryEnd(const std::string& /*append*/) {}
    virtual void PrinterText(const std::string& /*append*/) {}
    virtual void PrinterCaptureCleared() {}  // the connect button empties the capture
    // The panel's answer to SwitchAll for controls (code 0xFD): byte 10 as sent, 0x01 or
    // 0xFE all switched off, 0x02 switched on again; other values are not announced.
    virtual void ControlsSwitchAllAnswer(uint8_t /*state*/) {}

    // Live state.
    virtual void SkeletonBuilt() {}
    virtual void EntryAdded(const std::string& /*category*/, const std::string& /*key*/,
                            const std::string& /*text*/, int /*icon*/) {}
    virtual void EntryRemoved(const std::string& /*category*/, const std::string& /*key*/) {}
    virtual void CaptionChanged(const std::string& /*category*/, const std::string& /*text*/) {}
    virtual void ColoursReset() {}  // installation "|---" nodes green, every other node white
    virtual void ColourChanged(TreeKind, const std::string& /*node key*/, Highlight) {}
    virtual void PrinterStateChanged(bool /*on*/) {}
    virtual void EventLogLine(LogCategory, const std::string& /*line*/) {}
    virtual void InspectionAlarmCount(long) {}
};

// Where a view registers for what the link tells: the engine itself, or a host that runs
// the engine on a thread of its own and tells the view on the view's thread.
class LinkEvents {
  public:
    virtual ~LinkEvents() = default;
    virtual void Subscribe(LinkObserver* o) = 0;
    virtual void Unsubscribe(LinkObserver* o) = 0;
    // The one service sink (nullptr: none).
    virtual void SetServiceSink(ServiceTelegramSink* sink) = 0;
    // The one wire tap (nullptr: none).
    virtual void SetWireTap(WireTap* tap) = 0;
};

}  // namespace merlux::link
