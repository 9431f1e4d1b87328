/*
 * Simulates a panel on a serial line to a PC. Tick and Receive drive a turn state machine: the
 * panel polls, grants the line to the PC, or sends the head of an outbox of framed report
 * telegrams, and only a PC telegram with a good checksum that is acknowledged reaches
 * HandlePcTelegram. HandlePcTelegram answers requests and runs the initialisation handshake; once
 * that is done, it reports the held state, the LEDs and the front page. Command turns script lines
 * into events that update the shared sets of fires, faults, disablements and inspections, queue
 * reports, fill the event memory and printer, and repaint the front. Fault settings corrupt,
 * truncate, reject or silence traffic.
 */
#include "tools/panelsim/SimPanel.h"

#include <algorithm>
#include <sstream>

#include "base/CodePage.h"
#include "base/Text.h"
#include "model/ElementTypes.h"
#include "service/OperatingPanel.h"

namespace merlux::panelsim {
namespace {

using namespace merlux::link;

// Byte 1 (the destination) and byte 2 (the source) of every report. ShowFront rewrites byte 1 for
// front telegrams.
constexpr uint8_t kToPc = 0x10;
constexpr uint8_t kPanelSource = 0x50;

// Splits on whitespace; a blank line gives an empty vector.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// True only when the whole string parses in the given base: "12" succeeds, while "12x" fails with
// out already set to 12. An empty or out-of-range string fails through the caught exception.
bool Number(const std::string& s, long& out, int base = 10) {
    try {
        size_t used = 0;
        out = std::stol(s, &used, base);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Text fields of long reports are exactly 20 bytes in the panel's code page: shorter text is
// padded with spaces and longer text is cut.
std::string Oem20(const std::string& utf8) {
    std::string oem = Utf8ToOem(utf8);
    oem.resize(20, ' ');
    return oem;
}

// The identifier a line computer reports for an element of a type: the two-digit device
// code of the type table, read as a number; a type without a code reports "no identifier".
uint8_t ReadoutIdentifier(int type) {
    const ElementTypeInfo* t = FindElementType(type);
    long id = 0;
    // A missing type, a code that is not a number, and code 0 all give 0xFF. Otherwise the code's
    // value is cut to a byte.
    if (!t || !Number(std::string(t->code2), id) || id == 0) return 0xFF;
    return static_cast<uint8_t>(id);
}

}  // namespace

// Help text listing the words that Command accepts.
const char* SimPanel::Usage() {
    return "events (numbers as shown):\n"
           "  fire G E | fire-reset G E | inspection-alarm G E on|off\n"
           "  trigger G E   (a detector tested: an alarm during inspection while its group is\n"
           "                 in inspection, ended by the panel a moment later; else a fire)\n"
           "  activation control|alarm N on|off | disable group G | enable group G\n"
           "  disable element G E | enable element G E | inspection group G on|off\n"
           "  fault G E on|off | mark G on|off | group-state G HEX | print TEXT\n"
           "  telegram CODE B8 B9 B10 [B11]   (hexadecimal bytes of any state telegram)\n"
           "  events N | print-memory          (N generated events; the memory on the printer "
           "line)\n"
           "  network TEXT | network-hex HH..  (main operating panel: raw text on the printer "
           "line)\n"
           "front: key NAME|HEX (reset, soft1..soft5, digit0..digit9, previous, next,\n"
           "  day-night, keypad-middle, keypad-right, ...) | day on|off\n"
           "  errorlisting CODE LINECOMPUTER SPEC1 SPEC2 | quiescent-interval MS\n"
           "  wait MS                          (scripts: later lines come MS later)\n"
           "faults: fault bad-checksum N | fault truncate N | fault reject N | fault silence MS\n";
}

void SimPanel::SetFileBaseName(const std::string& name) {
    std::string stem = name;
    // A trailing .BIG is removed in any letter case, but only when something precedes it. At most
    // 8 characters are then kept, upper-cased: "plant01.big" gives "PLANT01" and "longername"
    // gives "LONGERNA". The handshake pads the name to 8 characters with spaces.
    if (stem.size() > 4 && ToUpperLatin1(stem.substr(stem.size() - 4)) == ".BIG") {
        stem.resize(stem.size() - 4);
    }
    fileBase_ = ToUpperLatin1(stem.substr(0, 8));
}

SimPanel::SimPanel(const Installation& model, Sink toPc) : model_(model), toPc_(std::move(toPc)) {
    // The name comes from the model file's stem, so a file renamed on disk reports its new name in
    // the handshake.
    SetFileBaseName(model_.path.stem().string());
    // The memory a panel in service already holds.
    memory_.push_back({"Feuer 001/005", "14:03 12.12.26"});
    memory_.push_back({"Störung 002/001", "14:05 12.12.26"});
    // What the panel's error listing holds when the simulation starts.
    front_.AddError({"00209", 1, 0x04, 0x81, "11.12.26 22:17"});
    front_.AddError({"00220", 2, 0x83, 0x11, "12.12.26 06:40"});
    front_.AddError({"15211", 3, 0x02, 0x5B, "12.12.26 09:12"});
    front_.AddError({"01011", 1, 0x00, 0x00, "12.12.26 11:05"});
}

// A group that was never counted reads as zero, and nothing is inserted into the map.
std::pair<int, int> SimPanel::AlarmCounts(int groupIndex) const {
    auto it = alarmCounts_.find(groupIndex);
    return it == alarmCounts_.end() ? std::pair<int, int>{0, 0} : it->second;
}

std::string SimPanel::ClockStamp() const {
    // Time, then date (hh:mm dd.mm.yy), each field zero-padded to two digits. Larger values widen
    // their field, and the 32-byte buffer holds that.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d %02d.%02d.%02d", clockHour_, clockMinute_, day_,
                  month_, year_);
    return buf;
}

// Appends the event with the current clock stamp, then drops the oldest entries beyond
// kEventMemorySize, so the memory keeps the newest events.
void SimPanel::Remember(const std::string& text) {
    memory_.push_back({text, ClockStamp()});
    while (memory_.size() > kEventMemorySize) memory_.pop_front();
}

// The memory as F5 answers: the count, two fragments per event (text, then time with a
// line end), the end.
void SimPanel::SendEventMemory() {
    const size_t n = memory_.size();
    // The count goes high byte first: 300 events give 0x01, 0x2C, followed by 0x01. The final
    // report ends the sequence with 0xFF.
    Report(0xF5, {static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n & 0xFF), 0x01});
    for (const MemoryEvent& e : memory_) {
        // Two long fragments per event, the text and then the time; they differ only in the fourth
        // head byte.
        ReportText(0xF5, {0, 0, 0x70, 0x00}, Oem20(e.text));
        ReportText(0xF5, {0, 0, 0x70, 0x05}, Oem20(e.when));
    }
    Report(0xF5, {0, 0, 0xFF});
}

// Builds the printout as lines in the panel's code page, each ended by CR LF: the panel type (or a
// fixed name when it is empty), the installation name, a heading, the print time, the event count
// and a rule of 40 dashes. Each event follows, with its time indented six spaces on the next line.
// Only print-memory sends it.
std::string SimPanel::EventMemoryPrintout() const {
    std::string out;
    auto line = [&](const std::string& utf8) { out += Utf8ToOem(utf8) + "\r\n"; };
    line(model_.header.panelType.empty() ? "Volmar" : model_.header.panelType);
    line(model_.header.installationName);
    line("Ereignisspeicher");
    line("Ausdruck " + ClockStamp());
    line("Ereignisse: " + std::to_string(memory_.size()));
    line(std::string(40, '-'));
    for (const MemoryEvent& e : memory_) {
        line(e.text);
        line("      " + e.when);
    }
    return out;
}

// An unknown code gives an empty telegram here and 0 in CommandsReceived, and neither call adds a
// map entry.
Bytes SimPanel::LastReceived(uint8_t code) const {
    auto it = lastReceived_.find(code);
    return it == lastReceived_.end() ? Bytes{} : it->second;
}

int SimPanel::CommandsReceived(uint8_t code) const {
    auto it = received_.find(code);
    return it == received_.end() ? 0 : it->second;
}

void SimPanel::SendBytes(std::span<const uint8_t> bytes) {
    // Without a sink, bytes are dropped, so the state machine also runs with no PC attached.
    if (toPc_) toPc_(bytes);
}

void SimPanel::Send(std::initializer_list<uint8_t> bytes) {
    SendBytes(std::span(bytes.begin(), bytes.size()));
}

// Frames a report and queues it in the outbox instead of sending it. Byte 0 is the length (long or
// mid), byte 3 the class 2, byte 4 the sequence number, byte 6 the code, and the parameters start
// at byte 7; the last byte is left for the checksum. dueMs holds the report back until BeginTurn
// sees that time.
void SimPanel::Report(uint8_t code, std::vector<uint8_t> params, bool longTelegram,
                      uint64_t dueMs) {
    const uint8_t length = longTelegram ? kLongLength : kMidLength;
    Bytes t(length, 0);
    t[0] = length;
    t[1] = kToPc;
    t[2] = kPanelSource;
    t[3] = 2;
    t[4] = sequence_;
    // After 255 comes 1, so the wrap never produces sequence 0.
    sequence_ = static_cast<uint8_t>(sequence_ == 255 ? 1 : sequence_ + 1);
    t[6] = code;
    // Stops before the checksum byte, so a telegram of length L holds at most L - 8 parameters;
    // any further parameters are dropped.
    for (size_t i = 0; i < params.size() && 7 + i < t.size() - 1u; ++i) t[7 + i] = params[i];
    SetChecksum(t);
    outbox_.push_back({std::move(t), dueMs});
}

void SimPanel::ReportText(uint8_t code, std::vector<uint8_t> head, const std::string& oem20) {
    // The head is padded or cut to four bytes and followed by the text, so a 20-byte text makes 24
    // parameters in a long telegram.
    head.resize(4, 0);
    for (char c : oem20) head.push_back(static_cast<uint8_t>(c));
    Report(code, std::move(head), true);
}

int SimPanel::GroupIndex(long shown) const {
    // Converts a group number as shown to the 1-based index used in telegrams: with groupBase 100,
    // shown 100 gives 1 and shown 105 gives 6. fires_, faults_, disabledElements_ and inspections_
    // are keyed by shown numbers and must pass through this before reporting, while groupOff_ is
    // keyed by index.
    return static_cast<int>(shown - model_.header.groupBase + 1);
}

const Element* SimPanel::ElementOf(int groupIndex, int number) const {
    // A linear search by group index and element number; the first match wins, and nullptr means
    // there is none.
    for (const Element& e : model_.elements) {
        if (e.groupRaw == groupIndex && e.number == number) return &e;
    }
    return nullptr;
}

// Looks in this order: first a text the PC stored with 0xF0 under number * 256 + byte9; then, for
// byte9 from 1 to 252, the element's text, with number read as a group index; then, for byte9 0
// and a valid group number, that group's column 9. Anything else gives an empty string.
std::string SimPanel::CustomerText(int number, int byte9) const {
    auto it = customerTexts_.find(number * 256 + byte9);
    if (it != customerTexts_.end()) return it->second;
    if (byte9 != 0 && byte9 < 254 && byte9 != 253) {
        if (const Element* e = ElementOf(number, byte9)) return Utf8ToOem(e->text);
    }
    if (byte9 == 0 && number >= 1 && number <= kGroupCount) {
        return Utf8ToOem(model_.Group(number).columns[9]);
    }
    return std::string();
}

// ---- The line ----

void SimPanel::BeginTurn(uint64_t nowMs) {
    // Starts a turn: when any report is due, the panel asks for the line and waits for the grant;
    // otherwise it polls.
    turnStarted_ = nowMs;
    auto due = std::find_if(outbox_.begin(), outbox_.end(),
                            [nowMs](const Outgoing& o) { return o.dueMs <= nowMs; });
    if (due != outbox_.end()) {
        // The telegram to send goes first, so the acknowledgement finds it at the head.
        std::rotate(outbox_.begin(), due, due + 1);
        Send({kWantLine});
        turn_ = Turn::AwaitGrant;
    } else {
        Send({kPoll});
        turn_ = Turn::AwaitPollAnswer;
    }
}

// The time-driven half of the line. While silenced, everything received is dropped and each tick
// restarts the turn's clock. Otherwise, a turn begins after kPollIntervalMs idle; a partial PC
// telegram that stalls longer than kInterByteTimeoutMs is rejected; and every other waiting state
// falls back to idle after kAnswerTimeoutMs.
void SimPanel::Tick(uint64_t nowMs) {
    now_ = nowMs;
    if (nowMs < silentUntil_) {
        turn_ = Turn::Idle;
        rx_.clear();
        turnStarted_ = nowMs;
        return;
    }
    switch (turn_) {
        case Turn::Idle:
            if (nowMs - turnStarted_ >= kPollIntervalMs) BeginTurn(nowMs);
            break;
        case Turn::AwaitPcTelegram:
            if (!rx_.empty() && nowMs - lastByte_ > kInterByteTimeoutMs) {
                ++badReceived_;
                rx_.clear();
                Send({kNak});
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            } else if (rx_.empty() && nowMs - turnStarted_ > kAnswerTimeoutMs) {
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            }
            break;
        default:
            if (nowMs - turnStarted_ > kAnswerTimeoutMs) {
                // A PC that leaves the turns unanswered for as long as its watchdog waits
                // is gone: what it had not taken is dropped and the next one starts with a
                // new handshake. A PC that is only busy for a moment (a program drawing its
                // window after going online) must not lose the state reported to it then.
                if (static_cast<uint64_t>(++unanswered_) * kAnswerTimeoutMs >= kPcGoneMs) {
                    initialised_ = false;
                    handshakeStarted_ = false;
                    outbox_.clear();
                }
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            }
            break;
    }
}

// The byte-driven half of the line. Outside silence, any byte first clears the count of unanswered
// turns, and is then read according to the current turn; bytes that do not fit the turn are
// ignored.
void SimPanel::Receive(uint8_t b, uint64_t nowMs) {
    now_ = nowMs;
    if (nowMs < silentUntil_) return;
    unanswered_ = 0;
    switch (turn_) {
        case Turn::Idle:
            // The PC asks again at once after a rejection.
            if (b == kWantLine) {
                Send({kGrant});
                turn_ = Turn::AwaitPcTelegram;
                turnStarted_ = nowMs;
                rx_.clear();
            }
            break;
        case Turn::AwaitPollAnswer:
            // The PC echoing the poll means it has nothing to send.
            if (b == kPoll) {
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            } else if (b == kWantLine) {
                Send({kGrant});
                turn_ = Turn::AwaitPcTelegram;
                turnStarted_ = nowMs;
                rx_.clear();
            }
            break;
        case Turn::AwaitPcTelegram: {
            // While nothing is buffered, bytes that IsTelegramStart rejects are skipped. Byte 0 is
            // the telegram's length, so the telegram is complete when rx_ holds that many bytes.
            if (rx_.empty() && !IsTelegramStart(b)) break;
            rx_.push_back(b);
            lastByte_ = nowMs;
            if (rx_.size() < rx_[0]) break;
            // Copied and cleared before handling, because the turn is already over and
            // HandlePcTelegram only queues replies.
            const Bytes t = rx_;
            rx_.clear();
            turn_ = Turn::Idle;
            turnStarted_ = nowMs;
            if (!ChecksumGood(t)) {
                ++badReceived_;
                Send({kNak});
            } else if (faultReject_ > 0) {
                --faultReject_;
                rejected_.push_back(t);
                Send({kNak});
            } else {
                // The ACK goes out before handling, so the replies wait in the outbox for later
                // turns.
                Send({kAck});
                HandlePcTelegram(t, nowMs);
            }
            break;
        }
        case Turn::AwaitGrant:
            if (b == kGrant && !outbox_.empty()) {
                // A local copy is corrupted, so the queued telegram stays intact for a resend; it
                // leaves the outbox only on an ACK.
                Bytes t = outbox_.front().bytes;
                if (faultBadChecksum_ > 0) {
                    --faultBadChecksum_;
                    t.back() ^= 0x5A;
                }
                if (faultTruncate_ > 0) {
                    --faultTruncate_;
                    // Truncation sends only the first half of the bytes.
                    t.resize(t.size() / 2);
                }
                SendBytes(t);
                turn_ = Turn::AwaitAck;
                turnStarted_ = nowMs;
            }
            break;
        case Turn::AwaitAck:
            if (b == kAck) {
                if (!outbox_.empty()) outbox_.pop_front();
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            } else if (b == kNak) {
                ++nakReceived_;
                turn_ = Turn::Idle;
                turnStarted_ = nowMs;
            }
            // 0x04 (date handled) comes before the 0x01: keep waiting.
            break;
    }
}

// The front's current page, painted for the operating panel the PC is: 0x81 while the PC
// has unlocked access, 0x80 while it only watches.
void SimPanel::ShowFront() {
    // Builds FrontFacts from the held state. Messages come in this order: fires, faults, group
    // disablements, element disablements, inspections. A key splits into group key / 256 and
    // element key % 256, so 1285 gives group 5, element 5.
    FrontFacts f;
    f.panelType = model_.header.panelType;
    f.installationName = model_.header.installationName;
    auto two = [](int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
    f.clock = two(day_) + "." + two(month_) + "." + two(year_) + " " + two(clockHour_) + ":" +
              two(clockMinute_);
    f.cpuVersion = "4.2";
    auto address = [](long key) { return Pad3(key / 256) + "/" + Pad3(key % 256); };
    for (long k : fires_) f.messages.push_back("Feuer " + address(k));
    for (long k : faults_) f.messages.push_back("Störung " + address(k));
    for (const auto& [g, off] : groupOff_) {
        // groupOff_ holds indexes, which groupBase - 1 turns back into shown numbers: index 6 with
        // base 100 shows 105.
        f.messages.push_back("Abschaltung MG " + Pad3(g + model_.header.groupBase - 1));
    }
    for (long k : disabledElements_) f.messages.push_back("Abschaltung " + address(k));
    for (long g : inspections_) f.messages.push_back("Inspektion MG " + Pad3(g));
    f.fires = static_cast<int>(fires_.size());
    f.faults = static_cast<int>(faults_.size());
    f.disablements = static_cast<int>(groupOff_.size() + disabledElements_.size());
    f.inspections = static_cast<int>(inspections_.size());
    f.dayMode = dayMode_;
    // Each painted telegram is framed by Report and then given this destination. Byte 1 changes
    // after framing, so the checksum is set again.
    const uint8_t destination = unlocked_ ? 0x81 : 0x80;
    for (const DisplayTelegram& d : front_.Paint(f)) {
        Report(d.code, d.params, true);
        outbox_.back().bytes[1] = destination;
        SetChecksum(outbox_.back().bytes);
    }
}

// LED states from what is active: fire (with the call of the fire brigade), fault,
// disablement, inspection, day mode, in operation.
void SimPanel::ReportHeldState() {
    // A panel keeps its state while no PC is there and reports it to the next one, so the
    // PC's state tree shows what the panel holds, not a clean slate.
    auto u8 = [](long v) { return static_cast<uint8_t>(v); };
    // Held state goes out in this order: group and element disablements, inspections, faults,
    // fires. Element keys hold shown group numbers and are converted to indexes here.
    for (const auto& [index, off] : groupOff_) Report(0xB2, {u8(index), 0, 0xFE});
    for (long k : disabledElements_) Report(0xB2, {u8(GroupIndex(k / 256)), u8(k % 256), 0xFE});
    for (long g : inspections_) Report(0xB3, {u8(GroupIndex(g)), 0, 0x02});
    for (long k : faults_) Report(0x92, {u8(GroupIndex(k / 256)), u8(k % 256), 0x01});
    for (long k : fires_) Report(0x80, {u8(GroupIndex(k / 256)), u8(k % 256), 0x01});
}

uint8_t SimPanel::ElementStateCode(uint8_t groupIndex, uint8_t element) const {
    // Checks in priority order: fire, fault, disablement of the element or its group, inspection
    // of its shown group, else 0x00. An element that is both on fire and disabled reports 0x21.
    if (!ElementOf(groupIndex, element)) return 0x3F;  // unknown state: no such element
    const long shown = model_.header.GroupNumber(groupIndex);
    const long key = shown * 256 + element;
    if (fires_.contains(key)) return 0x21;
    if (faults_.contains(key)) return 0x26;
    if (disabledElements_.contains(key) || groupOff_.contains(groupIndex)) return 0x27;
    if (inspections_.contains(shown)) return 0x41;
    return 0x00;
}

void SimPanel::ReportLeds() {
    uint8_t b8 = 0;
    // Bit 0x01 of b9 is always set. A fire adds 0x06 to b9 and 0x04 to b8, and day mode adds 0x08
    // to b8. Faults, disablements and inspections add 0x08, 0x10 and 0x20 to b9. A fire plus a
    // fault at night gives b8 0x04 and b9 0x0F.
    uint8_t b9 = 0x01;  // in operation
    if (!fires_.empty()) {
        b9 |= 0x06;
        b8 |= 0x04;
    }
    if (dayMode_) b8 |= 0x08;
    if (!faults_.empty()) b9 |= 0x08;
    if (!groupOff_.empty() || !disabledElements_.empty()) b9 |= 0x10;
    if (!inspections_.empty()) b9 |= 0x20;
    Report(0x69, {b8, b9});
}

// Every event goes to the panel's printer: a line with the event, one with the time.
void SimPanel::PrintEvent(const std::string& what, long group, long element) {
    // A negative group prints the text alone, and a negative element appends only the group.
    auto two = [](int n) { return n < 10 ? "0" + std::to_string(n) : std::to_string(n); };
    std::string line = what;
    if (group >= 0) line += " " + Pad3(group) + (element >= 0 ? "/" + Pad3(element) : "");
    Report(0xB0, {2});
    ReportText(0xB1, {0, 0, 0, 0}, Oem20(line));
    ReportText(0xB1, {1, 0, 0, 0},
               Oem20(two(clockHour_) + ":" + two(clockMinute_) + " " + two(day_) + "." +
                     two(month_) + "." + two(year_)));
}

void SimPanel::ResetFires() {
    // Each active fire gets an end report (0xFF) and a printer entry before the set is cleared,
    // and then the LEDs are reported once. The event memory is not written here.
    for (long k : fires_) {
        Report(0x80,
               {static_cast<uint8_t>(GroupIndex(k / 256)), static_cast<uint8_t>(k % 256), 0xFF});
        PrintEvent("Rückstellung Feuer", k / 256, k % 256);
    }
    fires_.clear();
    ReportLeds();
}

// Quiescent values drift around a level of each element's own; a multi-sensor reports its
// temperature (kind 02) and then its smoke value (kind 00).
void SimPanel::QuiescentAnswer(uint8_t group, uint8_t element, uint64_t nowMs) {
    // n counts the reads of each element from 0. level is a fixed value per element, between 20
    // and 49.
    const int n = quiescentReads_[group * 256 + element]++;
    const int level = 20 + (group * 7 + element * 3) % 30;
    // A slow rise and fall of two steps either way: a chamber that drifts, not noise.
    const int t = (n / 5) % 8;
    // t changes every fifth read and runs 0 to 7, so the drift goes -2, -1, 0, 1, 2, 1, 0, -1:
    // reads 0 to 4 give level - 2, and reads 20 to 24 give level + 2.
    const int drift = (t < 4 ? t : 8 - t) - 2;
    // Both answers wait quiescentIntervalMs_, which paces repeated requests.
    const uint64_t due = nowMs + quiescentIntervalMs_;
    const Element* e = ElementOf(group, element);
    if (e && e->type == 24) {
        // Elements of type 24 also get the kind 02 answer first, with values cycling 21, 22, 23.
        Report(0x6F, {group, element, static_cast<uint8_t>(21 + n % 3), 0x02}, false, due);
    }
    Report(0x6F, {group, element, static_cast<uint8_t>(level + drift), 0x00}, false, due);
}

// ---- The PC's requests ----

void SimPanel::HandlePcTelegram(const Bytes& t, uint64_t nowMs) {
    // Short telegrams return before counting, so they never appear in received_ or lastReceived_.
    if (t.size() == kShortLength) return;  // an acknowledgement telegram
    const uint8_t code = t[6];
    const uint8_t b8 = ByteAt(t, 8), b9 = ByteAt(t, 9), b10 = ByteAt(t, 10), b11 = ByteAt(t, 11);
    // A class byte of 1 marks handshake telegrams. Codes 0x12, 0x13 and 0x10 act differently on
    // it.
    const bool initClass = t[3] == 1;
    ++received_[code];
    lastReceived_[code] = t;
    switch (code) {
        case 0x11:  // initialisation request: clock, file, confirmation
            // Sequence 1 is a PC that has just opened its port: what was still queued for
            // one that left (a handshake it never took) is dropped.
            if (t[4] == 1) {
                outbox_.clear();
                handshakeStarted_ = false;
                nextVersionMs_ = 0;
            }
            if (initialised_) {  // the PC leaves or starts again
                initialised_ = false;
                handshakeStarted_ = false;
            }
            // A repeated 0x11 during a handshake already started queues nothing new, so retries do
            // not duplicate the clock, date, file and 0x10 reports.
            if (!handshakeStarted_) {
                handshakeStarted_ = true;
                Report(0x78,
                       {static_cast<uint8_t>(clockHour_), static_cast<uint8_t>(clockMinute_)});
                Report(0x79, {static_cast<uint8_t>(year_), static_cast<uint8_t>(month_),
                              static_cast<uint8_t>(day_), static_cast<uint8_t>(weekday_ + 1)});
                // Four head bytes, then the 8-character file base name padded with spaces.
                std::vector<uint8_t> f{4, 2, 0, 0};
                std::string name = fileBase_;
                name.resize(8, ' ');
                for (char ch : name) f.push_back(static_cast<uint8_t>(ch));
                Report(0xF3, f, true);
                Report(0x10, {0, 0, 1});
            }
            break;
        case 0x12:
            // The handshake goes step by step: each init-class PC telegram with the 255 marker is
            // answered with the next report, 0x12 with 0x13 and 0x13 with 0x15.
            if (initClass && b8 == 255) Report(0x13, {0, 0, 1});
            break;
        case 0x13:
            if (initClass && b10 == 255) Report(0x15, {0, 0, 0xFF});
            break;
        case 0x10:
            // Command10 after Command15 and Command13 (on): the event memory is deleted.
            if (!initClass && b10 == 255) memory_.clear();
            // Only the first completion reports the held state, the LEDs, the status texts and the
            // front. A repeat is ignored until a later 0x11 clears initialised_.
            if (initClass && b10 == 255 && !initialised_) {
                initialised_ = true;
                ReportHeldState();
                ReportLeds();
                // The panel's texts 0 and 4 (what the PC's status line shows).
                ReportText(0xF9, {0, 0, 0, 0}, Oem20("Bedienfeld PC aktiv"));
                ReportText(0xF9, {4, 0, 0, 0}, Oem20("Zugang Ebene 2 frei"));
                ShowFront();
            }
            break;
        case 0x70: {
            // Version answers are spaced at least kVersionIntervalMs apart: three requests at once
            // fall due now, now + interval and now + 2 intervals.
            const uint64_t due = std::max(nowMs, nextVersionMs_);
            nextVersionMs_ = due + kVersionIntervalMs;
            Report(0x70, {4, 2}, false, due);
            break;
        }
        case 0x39:
            Report(0x39, {15, 3, 24, 1});
            Report(0x39, {9, 30, 0, 2});
            break;
        case 0x78:
            Report(0x78, {static_cast<uint8_t>(clockHour_), static_cast<uint8_t>(clockMinute_)});
            break;
        case 0x79:
            Report(0x79, {static_cast<uint8_t>(year_), static_cast<uint8_t>(month_),
                          static_cast<uint8_t>(day_), static_cast<uint8_t>(weekday_ + 1)});
            break;
        case 0xC8:
            // Sets the clock without an answer; ClockStamp and the reports read these fields.
            clockHour_ = b8;
            clockMinute_ = b9;
            break;
        case 0xC9:
            year_ = b8;
            month_ = b9;
            day_ = b10;
            weekday_ = b11;
            // The weekday is echoed one higher, as in the 0x79 report.
            Report(0xC9, {b8, b9, b10, static_cast<uint8_t>(b11 + 1)});
            break;
        case 0x73: {
            // Byte 9 counts the fire alarms, byte 10 the alarms during inspection.
            std::pair<int, int>& c = b8 == 0 ? totalCount_ : alarmCounts_[b8];
            if (b11 == 2) c = {0, 0};
            Report(0x73, {b8, static_cast<uint8_t>(std::min(c.first, 255)),
                          static_cast<uint8_t>(std::min(c.second, 255))});
            break;
        }
        case 0xF5:
            SendEventMemory();
            break;
        case 0x6F:  // one measurement per request, paced by the panel's measuring interval
            // Only b10 1 is answered.
            if (b10 == 1) QuiescentAnswer(b8, b9, nowMs);
            break;
        case 0x77: {
            // The 40-character text goes out in halves: b11 2 selects characters 20 to 39, and any
            // other value characters 0 to 19.
            std::string text = CustomerText(b8, b9);
            text.resize(40, ' ');
            ReportText(0xF0, {b8, b9, 3, b11}, text.substr(b11 == 2 ? 20 : 0, 20));
            break;
        }
        case 0xF0: {
            // A new text starts as 40 spaces. The half the PC sends is copied from telegram byte
            // 11 onward, stopping at the telegram's end.
            std::string& text = customerTexts_[b8 * 256 + b9];
            text.resize(40, ' ');
            const size_t at = b11 == 2 ? 20 : 0;
            for (size_t i = 0; i < 20 && 11 + i < t.size(); ++i)
                text[at + i] = static_cast<char>(t[11 + i]);
            break;
        }
        case 0x2A: {  // line read-out: started, one telegram per element, finished
            // Byte 1 of the PC's telegram selects the line computer. Every element of that place
            // and of line b8 is reported between the start report and the end report.
            const int lineComputer = t[1];
            Report(0x14, {0, 0, 0x01});
            for (const Element& e : model_.elements) {
                if (e.place == lineComputer && e.lineInPlace == b8) {
                    Report(0x2A, {0, 0, ReadoutIdentifier(e.type), static_cast<uint8_t>(e.pos)});
                }
            }
            Report(0x14, {0, 0, 0xFF});
            break;
        }
        case 0x83:
            Report(0x83, {b8, b9, b10 == 1 ? uint8_t{0x01} : uint8_t{0xFF}});
            break;
        case 0xB2:
            // A long telegram with element 0 sets or clears the group, by index. A non-zero
            // element changes that element, by shown group number. A short telegram with element 0
            // changes nothing but is still echoed.
            if (t.size() == kLongLength && b9 == 0) {
                if (b10 == 0xFE) {
                    groupOff_[b8] = true;
                } else {
                    groupOff_.erase(b8);
                }
            } else if (b9 != 0) {
                const long key = model_.header.GroupNumber(b8) * 256 + b9;
                if (b10 == 0xFE) {
                    disabledElements_.insert(key);
                } else {
                    disabledElements_.erase(key);
                }
            }
            Report(0xB2, {b8, b9, b10});
            break;
        case 0xB3:
            if (b9 == 0) {
                if (b10 == 0x02) {
                    // Inspections are keyed by shown group number, as in Command.
                    inspections_.insert(model_.header.GroupNumber(b8));
                } else {
                    inspections_.erase(model_.header.GroupNumber(b8));
                }
            }
            Report(0xB3, {b8, b9, b10});
            break;
        case 0x87:
            // Reports an alarm during inspection, with its end queued two seconds later.
            Report(0x82, {b8, b9, 0x01});
            Report(0x82, {b8, b9, 0xFF}, false, nowMs + 2000);
            break;
        case 0x62:
            Report(0x62, {b8, b9, ElementStateCode(b8, b9)});
            break;
        case 0xFD:
            Report(0xFD, {0, b9, b10});
            break;
        case 0xB8:
            // Only a key that changed something repaints. A day/night flag flips the mode, prints
            // it and reports the LEDs, and a reset flag ends all fires.
            if (front_.Key(b11)) {
                if (front_.TakeDayNightToggle()) {
                    dayMode_ = !dayMode_;
                    PrintEvent(dayMode_ ? "Tagbetrieb" : "Nachtbetrieb", -1, -1);
                    ReportLeds();
                }
                if (front_.TakeReset()) ResetFires();
                ShowFront();
            }
            break;
        case 0xB9:
            // Unlocking is granted (0x50: the PC shows the panel's text 4), locking confirmed.
            unlocked_ = b10 == 5;
            Report(0xB9, {0, 0xBE, b10, static_cast<uint8_t>(unlocked_ ? 0x50 : 0x14)});
            ShowFront();
            break;
        default:
            break;
    }
}

// ---- Events and faults ----

std::string SimPanel::Command(const std::string& line, uint64_t nowMs) {
    // Returns an empty string for success or for blank and # lines, and an error text otherwise.
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return "";
    // A missing word fails just like a bad number.
    auto num = [&](size_t i, long& v, int base = 10) {
        return i < w.size() && Number(w[i], v, base);
    };
    auto onOff = [&](size_t i, bool& on) {
        if (i >= w.size() || (w[i] != "on" && w[i] != "off")) return false;
        on = w[i] == "on";
        return true;
    };
    const std::string bad = "malformed command: " + line;
    long g = 0, e = 0, n = 0;
    bool on = false;
    const std::string& c = w[0];
    auto u8 = [](long v) { return static_cast<uint8_t>(v); };
    if (c == "fire" || c == "fire-reset") {
        if (!num(1, g) || !num(2, e)) return bad;
        // Both take shown numbers: the telegram carries the group index, and the sets use the
        // shown key g * 256 + e.
        Report(0x80, {u8(GroupIndex(g)), u8(e), u8(c == "fire" ? 0x01 : 0xFF)});
        Remember((c == "fire" ? "Feuer " : "Feuer zurück ") + AddressText(g, e));
        if (c == "fire") {
            // Counts only ever rise here; resetting a fire leaves them unchanged.
            ++alarmCounts_[GroupIndex(g)].first;
            ++totalCount_.first;
            fires_.insert(g * 256 + e);
        } else {
            fires_.erase(g * 256 + e);
        }
        PrintEvent(c == "fire" ? "Feuer" : "Rückstellung Feuer", g, e);
        ReportLeds();
    } else if (c == "trigger") {
        if (w.size() != 3 || !num(1, g) || !num(2, e)) return bad;
        // Test gas, heat or the test magnet on a detector: only inspection turns it into a
        // test; anywhere else the panel sees a fire, as a real one would be.
        if (!inspections_.contains(g)) return Command("fire " + w[1] + " " + w[2], nowMs);
        Report(0x82, {u8(GroupIndex(g)), u8(e), 0x01});
        // The end follows kInspectionAlarmMs later, through the outbox's due time.
        Report(0x82, {u8(GroupIndex(g)), u8(e), 0xFF}, false, nowMs + kInspectionAlarmMs);
        ++alarmCounts_[GroupIndex(g)].second;
        ++totalCount_.second;
        Remember("Inspektionsalarm " + AddressText(g, e));
        PrintEvent("Inspektionsalarm", g, e);
    } else if (c == "inspection-alarm") {
        if (!num(1, g) || !num(2, e) || !onOff(3, on)) return bad;
        // Unlike trigger, no end is scheduled, nothing is printed and the front is not repainted.
        Report(0x82, {u8(GroupIndex(g)), u8(e), u8(on ? 0x01 : 0xFF)});
        if (on) {
            ++alarmCounts_[GroupIndex(g)].second;
            ++totalCount_.second;
            Remember("Inspektionsalarm " + AddressText(g, e));
        }
    } else if (c == "activation") {
        if (w.size() < 4 || !num(2, n) || !onOff(3, on)) return bad;
        const bool alarm = w[1] == "alarm";
        if (!alarm && w[1] != "control") return bad;
        // Activation numbers become relative to the alarm or control base, without the + 1 that
        // GroupIndex adds, so the base itself gives 0.
        const long index = n - (alarm ? model_.header.alarmBase : model_.header.controlBase);
        Report(0x83, {u8(index), u8(alarm ? 0xFD : 0xFE), u8(on ? 0x01 : 0xFF)});
    } else if (c == "disable" || c == "enable") {
        const uint8_t state = c == "disable" ? 0xFE : 0x02;
        // The forms are disable/enable group G and disable/enable element G E; anything else is
        // malformed.
        if (w.size() >= 3 && w[1] == "group" && num(2, g)) {
            Report(0xB2, {u8(GroupIndex(g)), 0, state});
            Remember((state == 0xFE ? "Abschaltung MG " : "Einschaltung MG ") + Pad3(g));
            if (state == 0xFE) {
                groupOff_[GroupIndex(g)] = true;
            } else {
                groupOff_.erase(GroupIndex(g));
            }
            PrintEvent(state == 0xFE ? "Abschaltung MG" : "Einschaltung MG", g, -1);
        } else if (w.size() >= 4 && w[1] == "element" && num(2, g) && num(3, e)) {
            Report(0xB2, {u8(GroupIndex(g)), u8(e), state});
            if (state == 0xFE) {
                disabledElements_.insert(g * 256 + e);
            } else {
                disabledElements_.erase(g * 256 + e);
            }
            PrintEvent(state == 0xFE ? "Abschaltung" : "Einschaltung", g, e);
        } else {
            return bad;
        }
        ReportLeds();
    } else if (c == "inspection") {
        if (w.size() < 4 || w[1] != "group" || !num(2, g) || !onOff(3, on)) return bad;
        Report(0xB3, {u8(GroupIndex(g)), 0, u8(on ? 0x02 : 0xFE)});
        if (on) {
            inspections_.insert(g);
        } else {
            inspections_.erase(g);
        }
        PrintEvent(on ? "Inspektion ein MG" : "Inspektion aus MG", g, -1);
        ReportLeds();
    } else if (c == "fault") {
        if (w.size() >= 3 && (w[1] == "bad-checksum" || w[1] == "truncate" || w[1] == "reject" ||
                              w[1] == "silence")) {
            // Each fault setting is a count of telegrams to affect, or for silence a duration in
            // ms from now, and a new value replaces the old one.
            if (!num(2, n) || n < 0) return bad;
            if (w[1] == "bad-checksum") faultBadChecksum_ = static_cast<int>(n);
            if (w[1] == "truncate") faultTruncate_ = static_cast<int>(n);
            if (w[1] == "reject") faultReject_ = static_cast<int>(n);
            if (w[1] == "silence") silentUntil_ = nowMs + static_cast<uint64_t>(n);
        } else {
            // Without a fault-setting word, the line is an element fault: fault G E on|off.
            if (!num(1, g) || !num(2, e) || !onOff(3, on)) return bad;
            Report(0x92, {u8(GroupIndex(g)), u8(e), u8(on ? 0x01 : 0xFF)});
            Remember((on ? "Störung " : "Störung zurück ") + AddressText(g, e));
            if (on) {
                faults_.insert(g * 256 + e);
            } else {
                faults_.erase(g * 256 + e);
            }
            PrintEvent(on ? "Störung" : "Störung behoben", g, e);
            ReportLeds();
        }
    } else if (c == "mark") {
        if (!num(1, g) || !onOff(2, on)) return bad;
        Report(0xFF, {u8(GroupIndex(g)), 0, u8(on ? 0x01 : 0xFF)});
    } else if (c == "group-state") {
        if (!num(1, g) || !num(2, n, 16)) return bad;
        Report(0x63, {u8(GroupIndex(g)), 0, u8(n)});
    } else if (c == "print") {
        // The text is everything after the first "print" and one separator character, with inner
        // spacing kept: "print  a b" gives " a b".
        const size_t at = line.find("print") + 5;
        const std::string text = at < line.size() ? line.substr(at + 1) : std::string();
        Report(0xB0, {1});
        ReportText(0xB1, {0, 0, 0, 0}, Oem20(text));
    } else if (c == "events") {
        // Replaces the memory with N generated entries, cycling through four kinds, groups 1 to 20
        // and elements 1 to 7.
        if (!num(1, n) || n < 0 || n > static_cast<long>(kEventMemorySize)) return bad;
        memory_.clear();
        static const char* kinds[] = {"Feuer", "Störung", "Abschaltung", "Inspektion"};
        for (long i = 0; i < n; ++i) {
            Remember(std::string(kinds[i % 4]) + " " + AddressText(1 + i % 20, 1 + i % 7));
        }
    } else if (c == "print-memory") {
        const std::string p = EventMemoryPrintout();
        // Without a printer sink, the printout is dropped.
        if (toPrinter_) toPrinter_(std::span(reinterpret_cast<const uint8_t*>(p.data()), p.size()));
    } else if (c == "network" || c == "network-hex") {
        std::string raw;
        if (c == "network") {
            const size_t at = line.find("network") + 7;
            // The text is converted to the panel's code page and ended with CR LF, while
            // network-hex sends its bytes exactly as given.
            raw = Utf8ToOem(at < line.size() ? line.substr(at + 1) : std::string()) + "\r\n";
        } else {
            for (size_t i = 1; i < w.size(); ++i) {
                if (!num(i, n, 16) || n < 0 || n > 255) return bad;
                raw += static_cast<char>(n);
            }
        }
        if (toPrinter_)
            toPrinter_(std::span(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()));
    } else if (c == "telegram") {
        std::vector<uint8_t> p;
        long code = 0;
        // A hex code and three or four hex parameter bytes, five or six words in all.
        if (!num(1, code, 16) || w.size() < 5 || w.size() > 6) return bad;
        for (size_t i = 2; i < w.size(); ++i) {
            if (!num(i, n, 16) || n < 0 || n > 255) return bad;
            p.push_back(u8(n));
        }
        if (code < 0 || code > 255) return bad;
        Report(u8(code), p);
    } else if (c == "key") {
        // Accepts a name that FindKey knows or a hex code from 00 to FF. Unlike the 0xB8 telegram,
        // a day/night toggle here is not printed.
        const service::KeyInfo* k = w.size() == 2 ? service::FindKey(w[1]) : nullptr;
        if (!k && !(w.size() == 2 && num(1, n, 16) && n >= 0 && n <= 255)) return bad;
        const uint8_t code = k ? k->code : u8(n);
        if (front_.Key(code)) {
            if (front_.TakeDayNightToggle()) {
                dayMode_ = !dayMode_;
                ReportLeds();
            }
            if (front_.TakeReset()) ResetFires();
            ShowFront();
        }
        return "";
    } else if (c == "day") {
        if (!onOff(1, on)) return bad;
        dayMode_ = on;
        ReportLeds();
    } else if (c == "errorlisting") {
        long lc = 0, s1 = 0, s2 = 0;
        // The code must be five characters that parse as a decimal number, the line computer must
        // be 1 to 12, and both specs must be hex bytes. The entry takes the current clock as its
        // time.
        if (w.size() != 5 || w[1].size() != 5 || !num(1, n) || !num(2, lc) || !num(3, s1, 16) ||
            !num(4, s2, 16) || lc < 1 || lc > 12 || s1 < 0 || s1 > 255 || s2 < 0 || s2 > 255) {
            return bad;
        }
        auto two = [](int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
        front_.AddError({w[1], static_cast<int>(lc), static_cast<int>(s1), static_cast<int>(s2),
                         two(day_) + "." + two(month_) + "." + two(year_) + " " + two(clockHour_) +
                             ":" + two(clockMinute_)});
        // Repaints only while the error listing is on screen.
        if (front_.Current() == PanelFront::Page::ErrorListing) ShowFront();
        return "";
    } else if (c == "quiescent-interval") {
        if (!num(1, n) || n < 0) return bad;
        quiescentIntervalMs_ = static_cast<uint64_t>(n);
        return "";
    } else {
        return "unknown command: " + c;
    }
    // The home page shows the counts and the messages: it follows every event.
    const bool event = c == "fire" || c == "fire-reset" || c == "disable" || c == "enable" ||
                       c == "inspection" || (c == "fault" && w.size() == 4);
    if (event && initialised_ && front_.Current() == PanelFront::Page::Home) {
        ShowFront();
    }
    return "";
}

}  // namespace merlux::panelsim
