// The dispatcher of the panel's telegrams: the 34 rows in their order, the initialisation
// handshake, the file check and the values kept for the panel-information windows.
#include <algorithm>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "link/PanelLink.h"

namespace merlux::link {
namespace {

std::string Dec(long n) { return std::to_string(n); }

// Copies telegram bytes first to last, 1-based and inclusive, stopping at the telegram's end, so a
// short telegram yields a shorter or empty string; the bytes stay in the panel's code page.
std::string Field(std::span<const uint8_t> t, size_t first, size_t last) {
    std::string s;
    for (size_t n = first; n <= last && n <= t.size(); ++n) s += static_cast<char>(t[n - 1]);
    return s;
}

// Event-memory and printer texts: three bytes of the panel's own, the rest OEM.
std::string PanelFragment(std::span<const uint8_t> t) {
    // Reads bytes 12 to 31; the three special codes are tested before code page 850, so they never
    // take their code page 850 meaning.
    std::string out;
    for (size_t n = 12; n <= 31 && n <= t.size(); ++n) {
        const uint8_t b = t[n - 1];
        if (b == 0x1E) {
            out += "ä";
        } else if (b == 0x1D) {
            out += "ö";
        } else if (b == 0x7D) {
            out += "Ä";
        } else {
            AppendUtf8(out, Cp850ToUnicode(b));
        }
    }
    return out;
}

struct StateText {
    uint8_t code;
    int text;
};
// Element state codes of a 0x62 answer, each with the LangText number of its name; a code not
// listed gives an empty state.
constexpr StateText kElementStates[] = {
    {0x00, 1031}, {0x21, 1032}, {0x22, 1033}, {0x26, 1034}, {0x27, 1035}, {0x3F, 1036},
    {0x41, 1037}, {0x42, 1038}, {0x44, 1039}, {0x48, 1040}, {0x4F, 1041}, {0x52, 1042},
    {0x60, 1043}, {0x61, 1044}, {0xC5, 1045}, {0xC6, 1046},
};

// Codes whose telegrams go straight to the live-state handler (row 19 of the dispatcher).
bool IsLiveStateCode(uint8_t code) {
    switch (code) {
        case 0x80:
        case 0x82:
        case 0x83:
        case 0x86:
        case 0x91:
        case 0x92:
        case 0x93:
        case 0x94:
        case 0x95:
        case 0x9D:
        case 0x9E:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Returns "" only for a value outside the enumeration.
const char* PanelValueName(PanelValue v) {
    switch (v) {
        case PanelValue::CpuVersionText:
            return "CpuVersionText";
        case PanelValue::PanelClock:
            return "PanelClock";
        case PanelValue::PanelFileName:
            return "PanelFileName";
        case PanelValue::ProgVersionText:
            return "ProgVersionText";
        case PanelValue::ProgDateText:
            return "ProgDateText";
        case PanelValue::ProgTimeText:
            return "ProgTimeText";
        case PanelValue::PanelAlarmCount:
            return "PanelAlarmCount";
        case PanelValue::PanelTexts:
            return "PanelTexts";
        case PanelValue::CustomerTextPart1:
            return "CustomerTextPart1";
        case PanelValue::CustomerTextPart2:
            return "CustomerTextPart2";
        case PanelValue::PrinterLinesLeft:
            return "PrinterLinesLeft";
        case PanelValue::EventCounter:
            return "EventCounter";
    }
    return "";
}

std::string PanelValueText(const PanelValues& v, PanelValue which, int index) {
    // A clock field below 0 shows as "--", so while the date fields are negative the date part
    // reads "--.--.--".
    auto part = [](int n) { return n < 0 ? std::string("--") : Pad2(n); };
    switch (which) {
        case PanelValue::CpuVersionText:
            return v.cpuVersionText;
        case PanelValue::PanelClock: {
            const PanelClockValue& c = v.panelClock;
            return part(c.hour) + ":" + part(c.minute) + " " + part(c.day) + "." + part(c.month) +
                   "." + part(c.year);
        }
        case PanelValue::PanelFileName:
            return v.panelFileName;
        case PanelValue::ProgVersionText:
            return v.progVersionText;
        case PanelValue::ProgDateText:
            return v.progDateText;
        case PanelValue::ProgTimeText:
            return v.progTimeText;
        case PanelValue::PanelAlarmCount:
            // Empty until an answer for the whole panel has set the count.
            return v.panelAlarmCount ? Dec(*v.panelAlarmCount) : std::string();
        case PanelValue::PanelTexts:
            // An index out of range gives "" instead of failing.
            return index >= 0 && index < static_cast<int>(v.panelTexts.size()) ? v.panelTexts[index]
                                                                               : std::string();
        case PanelValue::CustomerTextPart1:
            return v.customerTextPart1;
        case PanelValue::CustomerTextPart2:
            return v.customerTextPart2;
        case PanelValue::PrinterLinesLeft:
            return Dec(v.printerLinesLeft);
        case PanelValue::EventCounter:
            return Dec(v.eventCounter);
    }
    return {};
}

void PanelLink::SetValue(PanelValue which, int index) {
    // Announced only when the value's text changes: the panel repeats its version and
    // clock every few seconds.
    std::string text = PanelValueText(values_, which, index);
    // Keyed by value and index, so each panel text keeps its own last text. The first call for a
    // key always announces; later calls announce only when the text differs.
    auto [it, fresh] = announcedValues_.try_emplace({which, index}, text);
    if (!fresh) {
        if (it->second == text) return;
        it->second = std::move(text);
    }
    observers_.Notify([which, index](LinkObserver& o) { o.ValueChanged(which, index); });
}

void PanelLink::RequestCustomerText(int number, int byte9) {
    // Kept for CustomerTextHalf, which uses them to decide whether part 2 must be asked for again.
    customerTextNumber_ = number;
    customerTextByte9_ = byte9;
    Send(link::CustomerTextRequest(1, number, byte9));
    Send(link::CustomerTextRequest(2, number, byte9));
}

void PanelLink::TogglePrinter() {
    // The state turns at once, so a second press before the panel's answer switches back.
    const bool on = !live_.PrinterOn();
    live_.SetPrinterOn(on);
    Send(link::SwitchOutput(on, ObjectKind::Printer, 0));
}

// ---- Initialisation window ----

void PanelLink::ShowInitWindow() {
    const bool wasOpen = initWindow_.open;
    initWindow_.open = true;
    // Progress from an earlier opening survives. Only a window with no marks at all gets step 1 as
    // current. Observers are told even when the window was already open.
    if (!wasOpen && initWindow_.steps == std::array<StepMark, 4>{}) {
        initWindow_.steps[0] = StepMark::Current;
    }
    observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
}

void PanelLink::CloseInitWindow() {
    // Closing a window that is already closed announces nothing.
    if (!initWindow_.open) return;
    initWindow_.open = false;
    observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
}

void PanelLink::MarkStep(int doneStep, int currentStep) {
    // Steps are 1-based, 1 to 4; a value of 0 or less leaves that mark untouched.
    if (doneStep >= 1) initWindow_.steps[doneStep - 1] = StepMark::Done;
    if (currentStep >= 1) initWindow_.steps[currentStep - 1] = StepMark::Current;
    observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
}

void PanelLink::InitStep(int step) {
    // Driven by the dispatcher as the panel answers. Step 2 restarts sequence numbering at 0
    // before sending phase 2. Step 4 clears everything still queued, sends the version, completion
    // and whole-panel alarm-count requests, and takes the panel online, which stops the
    // initialising rows from matching. Any other step number does nothing.
    switch (step) {
        case 2:
            ShowInitWindow();
            txSequence_ = 0;
            Send(link::InitPhase2A());
            Send(link::InitPhase2B());
            Send(link::InitPhase2C());
            MarkStep(1, 2);
            break;
        case 3:
            Send(link::InitPhase3A());
            Send(link::InitPhase3B());
            Send(link::InitPhase3C());
            MarkStep(2, 3);
            break;
        case 4:
            queue_.ClearQueue();
            Send(link::VersionRequestCyclic());
            Send(link::InitComplete());
            Send(link::AlarmCounter(0, false));
            MarkStep(3, 4);
            panelOnline_ = true;
            initPending_ = false;
            break;
        default:
            break;
    }
}

// ---- Dispatch ----

void PanelLink::DispatchTelegram(std::span<const uint8_t> t) {
    // Command code in byte 7 and its main parameter in byte 10, both 1-based as the builders place
    // them.
    const uint8_t code = ByteAt(t, 7);
    const uint8_t b10 = ByteAt(t, 10);
    // Computed once, so a row below that changes the state (InitStep(4) sets panelOnline_) does
    // not alter which later rows match this telegram. Handshake order: a date answer (0x79) while
    // offline sends InitRequest and sets initPending_. Then the panel's 0x10 with byte 10 = 1
    // starts step 2, 0x13 starts step 3, and 0x15 with byte 10 = 0xFF starts step 4. A 0x1E drops
    // the pending state.
    const bool initialising = initPending_ && !panelOnline_;

    // The rows are separate tests, not a chain, so one telegram can match several; code 0x70 fires
    // both row 2 and row 16.
    if (code == 0x10 && b10 == 0xFF) {  // 1
        Send(link::Command13(false));
        Send(link::Command15(false));
    }
    if (code == 0x70) Send(link::VersionRequestCyclic());                        // 2
    if (panelOnline_ && code == 0x13 && b10 == 0x01) Send(link::InitPhase3A());  // 3
    if (initialising && code == 0x10 && b10 == 0x01) InitStep(2);                // 4
    if (initialising && code == 0x13) InitStep(3);                               // 5
    if (initialising && code == 0x1E) initPending_ = false;                      // 6
    if (initialising && code == 0x15 && b10 == 0xFF) InitStep(4);                // 7
    auto forward = [&](ServiceTelegram kind) {
        // Service telegrams are dropped when no service sink is set; the sink gets the whole
        // telegram.
        if (serviceSink_) serviceSink_->ServiceTelegramArrived(kind, t);
    };
    if (code == 0x14 && lineReadoutRunning_ && panelOnline_) {  // 8
        forward(ServiceTelegram::LineReadoutProgress);
    }
    if (code == 0x2A) forward(ServiceTelegram::LineReadoutElement);  // 9
    if (code == 0x39) ProgrammingDate(t);                            // 10
    if (code == 0x62) ElementStateAnswer(t);                         // 11
    if (code == 0x63) live_.Handle(t);                               // 12
    if (code == 0x69) {                                              // 13
        forward(ServiceTelegram::GroupStateLeds);
        // A 0x69 answer ends the handshake on screen: step 4 is marked done and the window is
        // closed, with one announcement.
        if (initWindow_.open) {
            initWindow_.steps[3] = StepMark::Done;
            initWindow_.open = false;
            observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
        }
    }
    if (code == 0x73) AlarmCounterAnswer(t);                                         // 14
    // Quiescent values are forwarded only while one is wanted.
    if (code == 0x6F && quiescentWanted_) forward(ServiceTelegram::QuiescentValue);  // 15
    if (code == 0x70) Version(t);                                                    // 16
    if (code == 0x78) Time(t);                                                       // 17
    if (code == 0x79) Date(t, true);                                                 // 18
    if (IsLiveStateCode(code)) live_.Handle(t);                                      // 19
    // 20: code 0x90 needs nothing.
    if (code == 0xB0) PrinterStart(t);                         // 21
    if (code == 0xB1) PrinterLine(t);                          // 22
    if (code == 0xB2 || code == 0xB3) live_.Handle(t);         // 23
    if (code == 0xB9) forward(ServiceTelegram::AccessReply);   // 24
    if (code == 0xC9) Date(t, false);                          // 25
    if (code == 0xF0) CustomerTextHalf(t);                     // 26
    // The file-name check runs only while the panel is not online, so a repeat during operation
    // raises no notice.
    if (code == 0xF3 && !panelOnline_) FileNameAndVersion(t);  // 27
    if (code == 0xF5) EventMemory(t);                          // 28
    if (code == 0xF7) forward(ServiceTelegram::DisplayFill);   // 29
    if (code == 0xF8) forward(ServiceTelegram::DisplayText);   // 30
    if (code == 0xF9) PanelText(t);                            // 31
    // 32: code 0xFA needs nothing.
    if (code == 0xFD) SwitchAllAnswer(t);  // 33
    if (code == 0xFF) live_.Handle(t);     // 34
}

void PanelLink::Version(std::span<const uint8_t> t) {
    // A major version of 0 is ignored and the last text stays; otherwise the text is
    // "major.minor", so bytes 3 and 12 give "3.12".
    if (ByteAt(t, 8) == 0) return;
    values_.cpuVersionText = Dec(ByteAt(t, 8)) + "." + Dec(ByteAt(t, 9));
    if (initWindow_.open) {
        initWindow_.versionLabel = values_.cpuVersionText;
        observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
    }
    SetValue(PanelValue::CpuVersionText);
}

void PanelLink::Time(std::span<const uint8_t> t) {
    values_.panelClock.hour = ByteAt(t, 8);
    values_.panelClock.minute = ByteAt(t, 9);
    // A time answer while offline marks an initialisation as pending.
    if (!panelOnline_) initPending_ = true;
    if (initWindow_.open) {
        initWindow_.timeLabel = Pad2(ByteAt(t, 8)) + ":" + Pad2(ByteAt(t, 9));
        observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
    }
    SetValue(PanelValue::PanelClock);
}

void PanelLink::Date(std::span<const uint8_t> t, bool sideEffects) {
    // sideEffects is true for the 0x79 answer and false for 0xC9. Both store the date, but only
    // the first can start an initialisation, writes the control byte and shows the date in the
    // init window.
    PanelClockValue& c = values_.panelClock;
    c.year = ByteAt(t, 8);
    c.month = ByteAt(t, 9);
    c.day = ByteAt(t, 10);
    c.weekday = ByteAt(t, 11);
    if (sideEffects) {
        if (!panelOnline_) {
            Send(link::InitRequest());
            initPending_ = true;
        }
        WriteControlByte(kDateHandled);
        if (initWindow_.open) {
            initWindow_.dateLabel = Pad2(c.day) + "." + Pad2(c.month) + "." + Pad2(c.year);
            observers_.Notify([this](LinkObserver& o) { o.InitWindowChanged(initWindow_); });
        }
    }
    SetValue(PanelValue::PanelClock);
}

void PanelLink::ProgrammingDate(std::span<const uint8_t> t) {
    const std::string a = Pad2(ByteAt(t, 8)), b = Pad2(ByteAt(t, 9)), c = Pad2(ByteAt(t, 10));
    // Byte 11 says what bytes 8 to 10 hold: 1 means a date, 2 a time in bytes 8 and 9; any other
    // value changes nothing.
    if (ByteAt(t, 11) == 0x01) {
        values_.progDateText = a + "." + b + "." + c;
        SetValue(PanelValue::ProgDateText);
    } else if (ByteAt(t, 11) == 0x02) {
        values_.progTimeText = a + ":" + b;
        SetValue(PanelValue::ProgTimeText);
    }
}

void PanelLink::FileNameAndVersion(std::span<const uint8_t> t) {
    // Spaces (and the NULs some panels pad with) are no part of the name.
    std::string name = OemToUtf8(Field(t, 12, 19));
    std::erase_if(name, [](char ch) { return ch == ' ' || ch == '\0'; });
    values_.panelFileName = name;
    SetValue(PanelValue::PanelFileName);

    const std::string loaded = inst_.LoadedFilePath();
    const size_t slash = loaded.find_last_of("\\/");
    // Only the last path part, after either slash kind, is upper-cased and compared with the
    // panel's name plus ".BIG". For example, "D:/data/anlage.big" becomes "ANLAGE.BIG" and matches
    // a panel name "ANLAGE". The panel's name is compared as received.
    const std::string loadedName =
        ToUpperLatin1(slash == std::string::npos ? loaded : loaded.substr(slash + 1));
    if (loaded.empty() || loadedName != name + ".BIG") {
        FileMismatchNotice n;
        n.caption = LangTextOr(189, "Dateidifferenz!");
        if (loaded.empty()) {
            n.text =
                "Es ist noch keine Programmier Datei (*.big) geladen!Um die Volmar zu steuern "
                "laden Sie die passende Programmierdatei (" +
                name + ".big), und wiederholen den Vorgang.";
        } else {
            n.text = LangTextOr(190,
                                "Achtung! Unterschiedliche Programmier- Dateien "
                                "(Geladen<>Zentrale).Dies kann zu Fehlern bei der Steuerung "
                                "der Volmar führen!");
            // The details name the loaded path and the panel's file; the no-file notice has none.
            n.details = LangText(191) + loaded + "\n" + LangText(192) + name + ".big";
        }
        observers_.Notify([&](LinkObserver& o) { o.FileMismatch(n); });
    }
    // The program version is set whether or not the files match.
    values_.progVersionText = Dec(ByteAt(t, 8)) + "." + Dec(ByteAt(t, 9));
    SetValue(PanelValue::ProgVersionText);
}

void PanelLink::ElementStateAnswer(std::span<const uint8_t> t) {
    // Answers for element 0 are ignored. The label shows the group as the user numbers it (index +
    // base - 1, as ShownGroup does).
    if (ByteAt(t, 9) == 0) return;
    const std::string label = Pad3(ByteAt(t, 8) + inst_.GroupBase() - 1) + "/" + Pad3(ByteAt(t, 9));
    std::string state;
    for (const StateText& s : kElementStates) {
        if (s.code == ByteAt(t, 10)) state = LangText(s.text);
    }
    observers_.Notify([&](LinkObserver& o) { o.ElementState(label, state); });
}

void PanelLink::AlarmCounterAnswer(std::span<const uint8_t> t) {
    // The count is the sum of bytes 9 and 10, so 200 and 55 give 255. Group 0 is the whole panel
    // and is the only group stored.
    const long value = ByteAt(t, 9) + ByteAt(t, 10);
    const int group = ByteAt(t, 8);
    if (group == 0) {
        values_.panelAlarmCount = value;
        SetValue(PanelValue::PanelAlarmCount);
    }
    // Every answer is announced, also a total that has not changed: a window that asked
    // for it is waiting.
    observers_.Notify([&](LinkObserver& o) { o.GroupAlarmCount(group, value); });
}

void PanelLink::CustomerTextHalf(std::span<const uint8_t> t) {
    const std::string half = OemToUtf8(Field(t, 12, 31));
    // Byte 11 holds the part. Receiving part 1 clears part 2, so an old second half never pairs
    // with a new first half.
    if (ByteAt(t, 11) == 0x01) {
        values_.customerTextPart1 = half;
        values_.customerTextPart2.clear();
        SetValue(PanelValue::CustomerTextPart1);
        SetValue(PanelValue::CustomerTextPart2);
        // For an element text (a nonzero number with byte 9 not 0, 254 or 253), part 2 is asked
        // for again once part 1 is in, using the number and byte 9 of the last
        // RequestCustomerText.
        const bool element = customerTextNumber_ != 0 && customerTextByte9_ != 0 &&
                             customerTextByte9_ != kCustomerTextControl &&
                             customerTextByte9_ != kCustomerTextAlarm;
        if (element) Send(link::CustomerTextRequest(2, customerTextNumber_, customerTextByte9_));
    } else if (ByteAt(t, 11) == 0x02) {
        values_.customerTextPart2 = half;
        SetValue(PanelValue::CustomerTextPart2);
        // CustomerTextRead fires only on part 2, together with the part 1 last received.
        observers_.Notify([this](LinkObserver& o) {
            o.CustomerTextRead(values_.customerTextPart1, values_.customerTextPart2);
        });
    }
}

void PanelLink::EventMemory(std::span<const uint8_t> t) {
    // Byte 10 gives the record type: 1 starts a readout, 0x70 carries text and 0xFF ends it; other
    // values are ignored.
    switch (ByteAt(t, 10)) {
        case 0x01: {
            // The event count is big-endian in bytes 8 and 9: 0x01 and 0x2C give 300. The entry
            // counter restarts at 1.
            const long events = ByteAt(t, 8) * 256L + ByteAt(t, 9);
            values_.eventCounter = 1;
            SetValue(PanelValue::EventCounter);
            observers_.Notify([events](LinkObserver& o) { o.EventMemoryStart(events); });
            break;
        }
        case 0x70: {
            const std::string frag = PanelFragment(t);
            std::string text;
            long progress = -1;
            // Byte 11 sets the fragment's layout. Only 0 starts a numbered entry and reports
            // progress of 100 times its number (entry 3 reports 300); other pieces report -1. An
            // unknown layout is dropped without notifying anyone.
            switch (ByteAt(t, 11)) {
                case 0x00:
                    progress = 100 * values_.eventCounter;
                    text = "\n" + LangText(1179) + " " + Dec(values_.eventCounter) + "\t" + frag +
                           "\t";
                    ++values_.eventCounter;
                    SetValue(PanelValue::EventCounter);
                    break;
                case 0x01:
                    text = frag + "\n";
                    break;
                case 0x02:
                    text = "\t" + frag;
                    break;
                case 0x03:
                case 0x04:
                    text = frag;
                    break;
                case 0x05:
                    text = frag + "\r\n";
                    break;
                default:
                    return;
            }
            observers_.Notify([&](LinkObserver& o) { o.EventMemoryText(text, progress); });
            break;
        }
        case 0xFF: {
            const ClockText now = host_.Now();
            // The end line carries the PC's clock from the host, not the panel's.
            const std::string text = "\n\n" + LangText(1175) + " " + now.time + "  " + now.date;
            observers_.Notify([&](LinkObserver& o) { o.EventMemoryEnd(text); });
            break;
        }
        default:
            break;
    }
}

void PanelLink::PrinterStart(std::span<const uint8_t> t) {
    values_.printerLinesLeft = ByteAt(t, 8);
    SetValue(PanelValue::PrinterLinesLeft);
}

void PanelLink::PrinterLine(std::span<const uint8_t> t) {
    // Lines are ignored until a start telegram gives a nonzero count.
    if (values_.printerLinesLeft == 0) return;
    const std::string text = PanelFragment(t);
    observers_.Notify([&](LinkObserver& o) { o.PrinterText(text); });
    // The count is never decremented. The run ends at the line whose byte 8 is one less than the
    // start's count: a start of 5 ends at the line with byte 8 = 4, which adds a 45-dash rule and
    // resets the count to 0.
    if (values_.printerLinesLeft == ByteAt(t, 8) + 1) {
        const std::string rule = std::string(45, '-') + "\n";
        observers_.Notify([&](LinkObserver& o) { o.PrinterText(rule); });
        values_.printerLinesLeft = 0;
        SetValue(PanelValue::PrinterLinesLeft);
    }
}

void PanelLink::PanelText(std::span<const uint8_t> t) {
    const int index = ByteAt(t, 8);
    if (index > 10) return;  // the panel has texts 0 to 10 only
    // Characters are appended to what this index already holds and nothing here clears it, so a
    // text sent over several telegrams builds up.
    std::string& text = values_.panelTexts[index];
    for (size_t n = 12; n <= 32 && n <= t.size(); ++n) {
        const uint8_t b = t[n - 1];
        // Only space, '!', ASCII digits and ASCII letters from bytes 12 to 32 are kept; every
        // other byte is dropped.
        if (b == ' ' || b == '!' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
            (b >= 'a' && b <= 'z')) {
            text += static_cast<char>(b);
        }
    }
    SetValue(PanelValue::PanelTexts, index);
}

void PanelLink::SwitchAllAnswer(std::span<const uint8_t> t) {
    const uint8_t state = ByteAt(t, 10);
    // Only states 0x01, 0xFE and 0x02 are passed on; any other answer is dropped.
    if (state != 0x01 && state != 0xFE && state != 0x02) return;
    observers_.Notify([state](LinkObserver& o) { o.ControlsSwitchAllAnswer(state); });
}

}  // namespace merlux::link
