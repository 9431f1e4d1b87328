// merlux-cli monitor --port DEVICE --file FILE [--traffic] [--capture FILE]: the panel link
// without windows. Connects as the main window's connect button does and prints one JSON
// object a line for every change (link state, initialisation step, state-tree entries and
// captions, tree colours, panel values, event-log lines, and with --traffic every
// telegram with its name); reads commands named after the command builders from stdin, one
// a line. With --capture every byte on the line and every telegram is written to a pcapng
// capture as it passes (merlux-cli replay plays it again).
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "app/platform/QtSerialLink.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "cli/Command.h"
#include "cli/PanelMonitor.h"
#include "link/CaptureFile.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "link/TelegramNames.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/PanelInfo.h"

namespace merlux::cli {
namespace {

using namespace merlux::link;

// JSON-quotes a text for the value fields built below.
std::string Json(const std::string& s) { return JsonString(s); }

// One object per line, flushed at once, so a process reading the pipe sees each change as it
// happens.
void Print(const std::string& object) {
    std::fputs((object + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Prints what the link announces, as the monitor contract says.
class JsonPrinter : public LinkObserver {
  public:
    // Turns link notifications into single-line JSON objects. It reads the link's current values
    // when it formats them, and the traffic flag decides whether tx and rx lines are printed.
    JsonPrinter(const PanelLink& link, bool traffic) : link_(link), traffic_(traffic) {}

    void LinkStateChanged(LinkState s) override {
        // Closing is never printed. Every other state is printed by its name.
        if (s == LinkState::Closing) return;
        Print(std::string("{\"t\":\"link\",\"state\":\"") + LinkStateName(s) + "\"}");
    }
    void InitWindowChanged(const InitWindowState& w) override {
        // Steps 1 to 4 sit at indices 0 to 3. A step is printed only when it becomes the current
        // one, so repeated notifications while step 2 is current print it once.
        for (int i = 0; i < 4; ++i) {
            if (w.steps[i] == StepMark::Current && currentStep_ != i + 1) {
                currentStep_ = i + 1;
                Print("{\"t\":\"init\",\"step\":" + std::to_string(i + 1) + "}");
            }
        }
    }
    void EntryAdded(const std::string& c, const std::string& k, const std::string& t,
                    int) override {
        // Remembered so that the remove line can repeat the text the entry had.
        texts_[{c, k}] = t;
        Print("{\"t\":\"entry\",\"op\":\"add\",\"category\":" + Json(c) + ",\"key\":" + Json(k) +
              ",\"text\":" + Json(t) + "}");
    }
    void EntryRemoved(const std::string& c, const std::string& k) override {
        // For a key never added, operator[] yields "" and the erase below removes that empty entry
        // again.
        const std::string t = texts_[{c, k}];
        texts_.erase({c, k});
        Print("{\"t\":\"entry\",\"op\":\"remove\",\"category\":" + Json(c) + ",\"key\":" + Json(k) +
              ",\"text\":" + Json(t) + "}");
    }
    // A rebuilt skeleton starts with no entries, so the remembered texts are dropped.
    void SkeletonBuilt() override { texts_.clear(); }
    void CaptionChanged(const std::string& c, const std::string& t) override {
        Print("{\"t\":\"caption\",\"category\":" + Json(c) + ",\"text\":" + Json(t) + "}");
    }
    void ColourChanged(TreeKind tree, const std::string& node, Highlight h) override {
        Print(std::string("{\"t\":\"colour\",\"tree\":\"") + TreeKindName(tree) +
              "\",\"node\":" + Json(node) + ",\"colour\":\"" + HighlightName(h) + "\"}");
    }
    void ValueChanged(PanelValue v, int index) override {
        std::string name = PanelValueName(v);
        // Panel texts are indexed, e.g. a name with "[3]" appended for index 3.
        if (v == PanelValue::PanelTexts) name += "[" + std::to_string(index) + "]";
        Print("{\"t\":\"value\",\"name\":" + Json(name) +
              ",\"value\":" + Json(PanelValueText(link_.Values(), v, index)) + "}");
        // The panel total is also printed as an alarmCounter line for group 0, but only when a
        // count is present.
        if (v == PanelValue::PanelAlarmCount && link_.Values().panelAlarmCount) {
            AlarmCounterLine(0, *link_.Values().panelAlarmCount);
        }
    }
    void EventLogLine(LogCategory, const std::string& line) override {
        Print("{\"t\":\"log\",\"text\":" + Json(line) + "}");
    }
    void TelegramSent(std::span<const uint8_t> b) override {
        if (!traffic_) return;
        // The bytes as hex, plus a name field only when the telegram is known.
        Print("{\"t\":\"tx\",\"hex\":\"" + HexList(b) + "\"" + Named(Sender::Pc, b) + "}");
    }
    void TelegramReceived(std::span<const uint8_t> b) override {
        if (!traffic_) return;
        Print("{\"t\":\"rx\",\"hex\":\"" + HexList(b) + "\"" + Named(Sender::Panel, b) + "}");
    }
    void Message(const std::string& text) override {
        if (text.empty()) return;
        Print("{\"t\":\"message\",\"text\":" + Json(text) + "}");
    }
    void FileMismatch(const FileMismatchNotice& n) override {
        // Caption, text and details are joined by newlines, and the details line is left out when
        // empty.
        Print("{\"t\":\"message\",\"text\":" +
              Json(n.caption + "\n" + n.text + (n.details.empty() ? "" : "\n" + n.details)) + "}");
    }

    // The customer text being read, as the JSON line names it.
    void SetCustomerTarget(std::string fields) { customerTarget_ = std::move(fields); }
    // The fields set by the last CustomerTextRequest name the object. The two parts are sent as
    // one text.
    void CustomerTextRead(const std::string& part1, const std::string& part2) override {
        Print("{\"t\":\"customerText\"," + customerTarget_ + ",\"text\":" + Json(part1 + part2) +
              "}");
    }
    void GroupAlarmCount(int groupIndex, long count) override {
        if (groupIndex == 0) return;  // the total comes as the value PanelAlarmCount
        // The group index is turned into the number the user sees, using the installation's group
        // base.
        AlarmCounterLine(ShownGroup(groupIndex, link_.Facts().GroupBase()), count);
    }
    void EventMemoryStart(long events) override {
        Print("{\"t\":\"eventMemory\",\"op\":\"start\",\"events\":" + std::to_string(events) + "}");
    }
    void EventMemoryText(const std::string& append, long) override {
        // The events field is eventCounter - 1, taken from the link; the second argument is not
        // used.
        Print("{\"t\":\"eventMemory\",\"op\":\"record\",\"events\":" +
              std::to_string(link_.Values().eventCounter - 1) + ",\"text\":" + Json(append) + "}");
    }
    void EventMemoryEnd(const std::string& append) override {
        Print("{\"t\":\"eventMemory\",\"op\":\"end\",\"events\":" +
              std::to_string(link_.Values().eventCounter - 1) + ",\"text\":" + Json(append) + "}");
    }

  private:
    // The telegram's name from the table the capture dissector is built from.
    static std::string Named(Sender from, std::span<const uint8_t> b) {
        // An empty name leaves out the name field entirely.
        const std::string name = TelegramNameOf(from, b);
        return name.empty() ? "" : ",\"name\":" + Json(name);
    }
    static void AlarmCounterLine(long group, long count) {
        Print("{\"t\":\"alarmCounter\",\"group\":" + std::to_string(group) +
              ",\"count\":" + std::to_string(count) + "}");
    }

    const PanelLink& link_;
    // Used until a CustomerTextRequest sets the fields.
    std::string customerTarget_ = "\"object\":\"element\"";
    bool traffic_;
    int currentStep_ = 0;
    std::map<std::pair<std::string, std::string>, std::string> texts_;
};

// Splits a command line into words; a double-quoted word may hold spaces.
std::vector<std::string> Words(const std::string& line) {
    // A quoted word loses its quotes and may be empty: CustomerTextWrite group 3 "a b" gives four
    // words, the last being "a b". Whitespace outside quotes separates words.
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            // The whole line is rejected; Run turns this empty result into an error because the
            // line holds a quote.
            if (end == std::string::npos) return {};  // unterminated: malformed
            w.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
            w.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return w;
}

// Parses one command line, checks its arguments, and turns the numbers the user sees into indices.
// It then either sends a telegram or hands the command to PanelMonitor. words_ holds the current
// line for the argument helpers.
class Monitor {
  public:
    Monitor(PanelLink& link, const link::Installation& facts, JsonPrinter& printer,
            PanelMonitor& panel)
        : link_(link), facts_(facts), printer_(printer), panel_(panel) {}

    // Runs one command line; returns an error text or "".
    std::string Run(const std::string& line, bool& disconnect) {
        // A blank line is ignored silently. Only a line with an unbalanced quote is reported.
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            return line.find('"') != std::string::npos ? "Befehl nicht lesbar: " + line : "";
        // Args, Num, OnOff and CustomerTarget all read words_, so it must be set before any of
        // them is called.
        words_ = w;
        const std::string& c = w[0];
        if (!IsKnown(c)) return "Unbekannter Befehl: " + c;
        // Disconnect is handled before the online check, so it also works while the panel is
        // offline.
        if (c == "Disconnect" && w.size() == 1) {
            disconnect = true;
            return "";
        }
        // Every command below needs an online panel.
        if (!link_.PanelOnline()) return LangTextOr(116, "Die Zentrale ist nicht online.");
        const std::string bad = "Befehl nicht lesbar: " + line;
        std::optional<CommandTelegram> t;
        long g = 0, e = 0, n = 0;
        bool on = false;
        // Converts a shown group number with the group base and accepts only indices 1 to 255.
        auto groupIndex = [&](long shown, long& index) {
            index = GroupIndexFromShown(static_cast<int>(shown), facts_.GroupBase());
            return index >= 1 && index <= 255;
        };
        long gi = 0;
        // Without explicit bounds, Num accepts 0 to 99999, and groupIndex then narrows the range.
        if ((c == "GroupSwitch" || c == "GroupInspection") && Args(2) && Num(1, g) &&
            OnOff(2, on) && groupIndex(g, gi)) {
            t = c == "GroupSwitch" ? GroupSwitch(gi, on) : GroupInspection(gi, on);
        } else if ((c == "ElementSwitch" || c == "ElementInspection") && Args(3) && Num(1, g) &&
                   Num(2, e, 1, 255) && OnOff(3, on) && groupIndex(g, gi)) {
            t = c == "ElementSwitch" ? ElementSwitch(gi, e, on) : ElementInspection(gi, e, on);
        } else if ((c == "TestAlarm" || c == "ElementStateRequest") && Args(2) && Num(1, g) &&
                   Num(2, e, 1, 255) && groupIndex(g, gi)) {
            t = c == "TestAlarm" ? TestAlarm(gi, e) : ElementStateRequest(gi, e);
        } else if (c == "SwitchAll" && Args(2) && (w[1] == "controls" || w[1] == "alarms") &&
                   OnOff(2, on)) {
            t = SwitchAll(w[1] == "controls" ? ObjectKind::Control : ObjectKind::AlarmDevice, on);
        } else if ((c == "ActivateOutput" || c == "SwitchOutput") && Args(3) && Num(2, n) &&
                   OnOff(3, on)) {
            ObjectKind kind{};
            long index = 0;
            // The printer is only valid with SwitchOutput, and its number is used as given,
            // without conversion.
            if (w[1] == "printer" && c == "SwitchOutput") {
                kind = ObjectKind::Printer;
                index = n;
            } else if (w[1] == "alarm") {
                kind = ObjectKind::AlarmDevice;
                index = AlarmIndexFromShown(static_cast<int>(n), facts_.AlarmBase());
            } else if (w[1] == "control") {
                index = ControlIndexFromShown(static_cast<int>(n), facts_.ControlBase());
                // Whether a control is switched or triggered follows its configured type. A type
                // that allows neither is refused.
                if (!ControlKindForType(facts_.ControlType(static_cast<int>(index)), kind)) {
                    return "Steuerung " + w[2] + " kann weder geschaltet noch ausgelöst werden";
                }
            } else {
                return bad;
            }
            // Each converted index must fit one byte.
            if (index < 0 || index > 255) return bad;
            t = c == "ActivateOutput" ? ActivateOutput(on, kind, index)
                                      : SwitchOutput(on, kind, index);
        } else if (c == "BuzzerOff" && Args(0)) {
            t = BuzzerOff();
        } else if (c == "KeyPress" && Args(1) && Num(1, n, 0, 255, 16)) {
            panel_.PressKey(static_cast<int>(n));
            return "";
        } else if ((c == "AccessUnlock" || c == "AccessLock") && Args(0)) {
            panel_.Access(c == "AccessUnlock");
            return "";
        } else if (c == "AlarmCounter" && Args(2) && Num(1, g) &&
                   (w[2] == "read" || w[2] == "reset") && (g == 0 || groupIndex(g, gi))) {
            t = AlarmCounter(g == 0 ? 0 : gi, w[2] == "reset");
        } else if (c == "CustomerTextRequest" || c == "CustomerTextWrite") {
            const bool write = c == "CustomerTextWrite";
            int number = 0, byte9 = 0;
            size_t next = 0;
            // Fills in the telegram number and byte 9, and sets next to the position of the first
            // word after the target.
            if (!CustomerTarget(number, byte9, next)) return bad;
            if (!write) {
                // A request must end right after its target words.
                if (words_.size() != next) return bad;
                std::string fields = "\"object\":" + Json(words_[1]);
                for (size_t i = 2; i < next; ++i) {
                    // Element and group targets add "group" and then "element" fields, while
                    // control and alarm add "number". For "element 5 12" this gives
                    // "object":"element","group":5,"element":12. stol cannot throw here because
                    // Num has already checked these words.
                    static const char* names[2][2] = {{"group", "element"}, {"number", ""}};
                    const bool element = words_[1] == "element" || words_[1] == "group";
                    fields += std::string(",\"") + names[element ? 0 : 1][i - 2] +
                              "\":" + std::to_string(std::stol(words_[i]));
                }
                printer_.SetCustomerTarget(fields);
                link_.RequestCustomerText(number, byte9);
                return "";
            }
            // Exactly one word of text must follow the target, so text with spaces must be quoted.
            // It is sent as two telegrams.
            if (words_.size() != next + 1) return bad;
            for (const CommandTelegram& half : CustomerTextWriteBoth(number, byte9, words_[next])) {
                link_.Send(half);
            }
            return "";
        } else if (c == "LineReadout" && Args(2) && Num(1, n, 1, 12) && Num(2, e, 1, 4)) {
            panel_.Readout(static_cast<int>(n), static_cast<int>(e));
            return "";
        } else if (c == "QuiescentValue" && Args(3) && Num(1, g) && Num(2, e, 1, 255) &&
                   (w[3] == "start" || w[3] == "stop") && groupIndex(g, gi)) {
            panel_.Quiescent(static_cast<int>(gi), static_cast<int>(e), w[3] == "start");
            return "";
        } else if (c == "EventMemoryRead" && Args(0)) {
            t = EventMemoryRead();
        } else if (c == "SetTime" && Args(2) && Num(1, g, 0, 23) && Num(2, e, 0, 59)) {
            t = SetTime(static_cast<int>(g), static_cast<int>(e));
        } else if (c == "EventMemoryDelete" && Args(0)) {
            // Each delete telegram is sent in turn.
            for (const CommandTelegram& d : service::EventMemoryDeleteCommands()) link_.Send(d);
            return "";
        } else if (c == "ClockFromPc" && Args(0)) {
            const std::string date = LocalTimeText("%d.%m.%Y"), time = LocalTimeText("%H:%M:%S");
            // %u gives 1 to 7, with 7 meaning Sunday.
            const int weekday = std::stoi(LocalTimeText("%u"));  // 1 = Monday
            for (const CommandTelegram& d : service::ClockCommands(
                     service::SelectionFromPc(date, time, weekday, service::kNoClock))) {
                link_.Send(d);
            }
            return "";
        } else if (c == "PanelInfo" && Args(0)) {
            // Which requests are sent depends on the CPU version text the panel has reported.
            for (const CommandTelegram& d :
                 service::OpeningRequests(link_.Values().cpuVersionText)) {
                link_.Send(d);
            }
            return "";
        } else if (c == "SetDate" && Args(4)) {
            long y = 0, m = 0, d = 0, wd = 0;
            if (!Num(1, y, 0, 99) || !Num(2, m, 1, 12) || !Num(3, d, 1, 31) || !Num(4, wd, 0, 6)) {
                return bad;
            }
            t = SetDate(y, m, d, wd);
        } else {
            return bad;
        }
        // Every branch that reaches this line has set t; all the others have returned.
        link_.Send(*t);
        return "";
    }

  private:
    // n counts the arguments after the command word.
    bool Args(size_t n) const { return words_.size() == n + 1; }
    // The whole word must parse in the given base, so "12x" fails. A non-number or an overflow
    // makes stol throw, and that is caught here. v is written even when the value is out of range
    // and the call fails.
    bool Num(size_t i, long& v, long lo = 0, long hi = 99999, int base = 10) const {
        if (i >= words_.size()) return false;
        try {
            size_t used = 0;
            v = std::stol(words_[i], &used, base);
            return used == words_[i].size() && v >= lo && v <= hi;
        } catch (...) {
            return false;
        }
    }
    bool OnOff(size_t i, bool& on) const {
        if (i >= words_.size() || (words_[i] != "on" && words_[i] != "off")) return false;
        on = words_[i] == "on";
        return true;
    }
    // An element target takes a group number and an element from 1 to 252. Every other target
    // takes one number, and byte 9 becomes a fixed marker for its kind. Groups and elements must
    // come out as 1 to 255; controls and alarms as 0 to 255.
    bool CustomerTarget(int& number, int& byte9, size_t& next) const {
        if (words_.size() < 3) return false;
        long a = 0, b = 0;
        const std::string& kind = words_[1];
        if (kind == "element" && Num(2, a) && Num(3, b, 1, 252)) {
            number = GroupIndexFromShown(static_cast<int>(a), facts_.GroupBase());
            byte9 = static_cast<int>(b);
            next = 4;
        } else if (kind == "group" && Num(2, a)) {
            number = GroupIndexFromShown(static_cast<int>(a), facts_.GroupBase());
            byte9 = kCustomerTextGroup;
            next = 3;
        } else if (kind == "control" && Num(2, a)) {
            number = ControlIndexFromShown(static_cast<int>(a), facts_.ControlBase());
            byte9 = kCustomerTextControl;
            next = 3;
        } else if (kind == "alarm" && Num(2, a)) {
            number = AlarmIndexFromShown(static_cast<int>(a), facts_.AlarmBase());
            byte9 = kCustomerTextAlarm;
            next = 3;
        } else {
            return false;
        }
        return number >= (kind == "group" || kind == "element" ? 1 : 0) && number <= 255;
    }
    // Separates unknown names from known commands with bad arguments, so each gets its own
    // message.
    static bool IsKnown(const std::string& c) {
        static const char* known[] = {"GroupSwitch",       "ElementSwitch",  "GroupInspection",
                                      "ElementInspection", "TestAlarm",      "ElementStateRequest",
                                      "SwitchAll",         "ActivateOutput", "SwitchOutput",
                                      "BuzzerOff",         "KeyPress",       "AccessUnlock",
                                      "AccessLock",        "AlarmCounter",   "CustomerTextRequest",
                                      "CustomerTextWrite", "LineReadout",    "QuiescentValue",
                                      "EventMemoryRead",   "SetTime",        "SetDate",
                                      "EventMemoryDelete", "ClockFromPc",    "PanelInfo",
                                      "Disconnect"};
        for (const char* k : known) {
            if (c == k) return true;
        }
        return false;
    }

    PanelLink& link_;
    const link::Installation& facts_;
    JsonPrinter& printer_;
    PanelMonitor& panel_;
    std::vector<std::string> words_;
};

constexpr const char* kUsage = QtCommandUsage("monitor");

// Sets up the link, the optional capture and stdin reading. Once the event loop has started, the
// run ends only through the link reaching Closed while leaving, or through leave when the port is
// already shut.
int RunMonitor(const std::vector<std::string>& args) {
    std::string port, file, capturePath;
    bool traffic = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = args[++i];
        } else if (args[i] == "--file" && i + 1 < args.size()) {
            file = args[++i];
        } else if (args[i] == "--capture" && i + 1 < args.size() && !args[i + 1].empty()) {
            capturePath = args[++i];
        } else if (args[i] == "--traffic") {
            traffic = true;
        } else {
            // Any unknown word, or an option without its value, clears port so the usage error
            // below is reported.
            port.clear();
            break;
        }
    }
    if (port.empty() || file.empty()) {
        return UsageError("monitor", kUsage, "--port DEVICE and --file FILE are needed");
    }
    LoadResult loaded = OpenForCommand(file);
    if (!loaded.Ok()) {
        return RefusedError("monitor", file + ": " + loaded.failure->Message() + " (" +
                                           loaded.failure->reason + ")");
    }
    const merlux::Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const ModelInstallation facts(model, trees);

    // The capture is written as the bytes pass, so a run that ends hard keeps all before.
    std::unique_ptr<FILE, int (*)(FILE*)> captureFile(nullptr, &std::fclose);
    std::optional<CaptureWriter> captureWriter;
    std::optional<CaptureRecorder> recorder;
    bool captureFailed = false;
    if (!capturePath.empty()) {
        // "wb" truncates a file that already exists.
        captureFile.reset(std::fopen(capturePath.c_str(), "wb"));
        if (!captureFile) {
            return RefusedError("monitor", capturePath + ": " + std::strerror(errno));
        }
        captureWriter.emplace(
            [&, f = captureFile.get()](std::string_view bytes) {
                // After the first failed write or flush, the error is printed once and later bytes
                // are dropped. The monitor itself keeps running.
                if (captureFailed) return;
                if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
                    std::fflush(f) != 0) {
                    captureFailed = true;
                    Print("{\"t\":\"error\",\"text\":" +
                          Json("Mitschnitt " + capturePath + ": " + std::strerror(errno)) + "}");
                }
            },
            "Merlux " + VersionText(), facts.GroupBase());
        recorder.emplace(*captureWriter, SystemMicroseconds);
    }

    QtSerialLink host;
    host.SetDevice(QString::fromStdString(port));
    PanelLink link(host, facts);
    host.SetEngine(&link);
    JsonPrinter printer(link, traffic);
    link.Subscribe(&printer);
    if (recorder) {
        // The recorder gets both the raw line bytes, as the wire tap, and the telegram
        // notifications, as an observer.
        link.SetWireTap(&*recorder);
        link.Subscribe(&*recorder);
    }
    // The telegram lines come while the monitor is open; the printer shows them on demand.
    link.SetMonitorOpen(traffic || recorder);
    // Every event-log category is switched on, so all log lines reach the printer.
    link.SetEventLog(EventLogSettings::AllOn());

    int exitCode = kExitOk;
    bool leaving = false;
    // Runs only once. With the port open, ConnectButton starts the disconnect and the Closed state
    // then ends the run. With the port shut, the run exits at once. While Closing, it waits for
    // Closed.
    auto leave = [&] {
        if (leaving) return;
        leaving = true;
        if (link.PortOpen() && link.State() != LinkState::Closing) {
            link.ConnectButton();  // the disconnect path: a last InitRequest, closed in 500 ms
        } else if (!link.PortOpen() && link.State() != LinkState::Closing) {
            QCoreApplication::exit(exitCode);
        }
    };
    struct Closer : LinkObserver {
        std::function<void()> onClosed;
        void LinkStateChanged(LinkState s) override {
            if (s == LinkState::Closed && onClosed) onClosed();
        }
    } closer;
    // Closed ends the run only once leaving is set, using whatever exitCode holds by then.
    closer.onClosed = [&] {
        if (leaving) QCoreApplication::exit(exitCode);
    };
    link.Subscribe(&closer);

    // A failed open prints an error and sets the failure code, but still enters the event loop
    // below.
    const ConnectOutcome outcome = link.ConnectButton();
    if (outcome == ConnectOutcome::OpenFailed) {
        Print("{\"t\":\"error\",\"text\":" +
              Json(LangTextOr(1121, "Die Schnittstelle kann nicht geöffnet werden") + ": " +
                   link.LastPortError()) +
              "}");
        exitCode = kExitFailed;
        leaving = true;  // CloseLink() runs in 500 ms and ends the run
    }

    service::ServiceLink services;
    services.Attach(&link);
    // Panel commands and their answers are printed through the same Print as the link's own lines.
    PanelMonitor panelMonitor(link, services, facts.GroupBase(), Print);
    Monitor monitor(link, facts, printer, panelMonitor);
    std::string buffer;
    // Non-blocking stdin lets a read that finds nothing return EAGAIN instead of stalling the
    // event loop.
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[1024];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            // EAGAIN is ignored. End of input or any other error stops reading and leaves, just
            // like Disconnect.
            if (n < 0 && errno == EAGAIN) return;
            input.setEnabled(false);
            leave();
            return;
        }
        buffer.append(buf, static_cast<size_t>(n));
        // Only complete lines are run, and a partial line waits in buffer for its newline. A
        // trailing CR is removed, so CRLF input also works.
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Once leaving, any remaining lines are read but ignored.
            if (leaving) continue;
            bool disconnect = false;
            const std::string error = monitor.Run(line, disconnect);
            if (!error.empty()) Print("{\"t\":\"error\",\"text\":" + Json(error) + "}");
            if (disconnect) {
                input.setEnabled(false);
                leave();
                return;
            }
        }
    });
    // Returns the code passed to QCoreApplication::exit: kExitOk, or kExitFailed after a failed
    // open.
    return QCoreApplication::exec();
}

Register reg{{"monitor", kUsage, RunMonitor}};

}  // namespace
}  // namespace merlux::cli
