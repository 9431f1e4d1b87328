// The control-byte and telegram-code table and the views built on it. PC commands carry the
// names of their builders (Commands.h); panel telegrams carry the meaning the dispatcher
// and the live state give them.
#include "link/TelegramNames.h"

#include "link/PanelLink.h"
#include "link/Telegram.h"

namespace merlux::link {
namespace {

// The panel column of kDateHandled is nullptr, so ControlByteNameOf gives nullptr for that byte
// from the panel even though it is in the table.
constexpr ControlByteName kControlBytes[] = {
    {kAck, "Acknowledge", "Acknowledge"},    {kNak, "Reject", "Reject"},
    {kDateHandled, nullptr, "Date handled"}, {kPoll, "Poll", "Nothing to send"},
    {kWantLine, "Want line", "Want line"},   {kGrant, "Grant", "Grant"},
};

using enum FieldLayout;
// The alias is named NoState rather than None because using enum FieldLayout already brings
// FieldLayout::None into scope.
constexpr StateNames NoState = StateNames::None, kSwitch = StateNames::Switch,
                     kEvent = StateNames::Event, kStartStop = StateNames::StartStop,
                     kGroupState = StateNames::GroupState;
// One-letter senders keep each row of kCodes on one line.
constexpr Sender P = Sender::Panel;
constexpr Sender C = Sender::Pc;

// Rows of one code go from the most to the least specific: the first match wins.
constexpr TelegramCodeName kCodes[] = {
    // PC: initialisation
    {C, 0x11, 0, 0, 0, 0, 0, "InitRequest", None, NoState},
    {C, 0x12, 0, 8, 1, 0, 0, "InitPhase2A", None, NoState},
    {C, 0x12, 0, 8, 9, 0, 0, "InitPhase2B", None, NoState},
    {C, 0x12, 0, 8, 255, 0, 0, "InitPhase2C", None, NoState},
    {C, 0x13, 0, 3, 0x10, 9, 0xBE, "InitPhase3B", None, NoState},
    {C, 0x13, 0, 3, 0x10, 10, 1, "InitPhase3A", None, NoState},
    {C, 0x13, 0, 3, 0x10, 10, 255, "InitPhase3C", None, NoState},
    {C, 0x13, 0, 0, 0, 0, 0, "Command13", None, NoState},
    {C, 0x10, 0, 3, 0x10, 0, 0, "InitComplete", None, NoState},
    {C, 0x10, 0, 0, 0, 0, 0, "Command10", None, NoState},
    {C, 0x15, 0, 0, 0, 0, 0, "Command15", None, NoState},
    {C, 0x70, 0, 3, 0x60, 0, 0, "VersionRequest", None, NoState},
    {C, 0x70, 0, 8, 9, 0, 0, "VersionRequestCyclic", None, NoState},
    {C, 0x70, 0, 0, 0, 0, 0, "VersionRequestFront", None, NoState},
    // PC: panel information and event memory
    {C, 0x38, 0, 0, 0, 0, 0, "Command38", None, NoState},
    {C, 0x39, 0, 0, 0, 0, 0, "ProgrammingDateRequest", None, NoState},
    {C, 0x78, 0, 0, 0, 0, 0, "TimeRequest", None, NoState},
    {C, 0x79, 0, 0, 0, 0, 0, "DateRequest", None, NoState},
    {C, 0xC8, 0, 0, 0, 0, 0, "SetTime", None, NoState},
    {C, 0xC9, 0, 0, 0, 0, 0, "SetDate", None, NoState},
    {C, 0x73, 0, 0, 0, 0, 0, "AlarmCounter", Group, NoState},
    {C, 0xF5, 0, 0, 0, 0, 0, "EventMemoryRead", None, NoState},
    // PC: service commands
    {C, 0x6F, 0, 0, 0, 0, 0, "QuiescentValue", GroupElementState, kStartStop},
    {C, 0x77, 0, 0, 0, 0, 0, "CustomerTextRequest", None, NoState},
    {C, 0xF0, 0, 0, 0, 0, 0, "CustomerTextWrite", None, NoState},
    {C, 0x2A, 0, 0, 0, 0, 0, "LineReadout", None, NoState},
    {C, 0x83, 0, 0, 0, 0, 0, "ActivateOutput", Object, kStartStop},
    {C, 0xB2, kMidLength, 0, 0, 0, 0, "SwitchOutput", Object, kSwitch},
    {C, 0xB0, 0, 0, 0, 0, 0, "BuzzerOff", None, NoState},
    {C, 0xB8, 0, 0, 0, 0, 0, "KeyPress", None, NoState},
    {C, 0xB9, 0, 10, 5, 0, 0, "AccessUnlock", None, NoState},
    {C, 0xB9, 0, 0, 0, 0, 0, "AccessLock", None, NoState},
    // PC: group and element commands
    {C, 0xB2, 0, 9, 0, 0, 0, "GroupSwitch", GroupElementState, kSwitch},
    {C, 0xB2, 0, 0, 0, 0, 0, "ElementSwitch", GroupElementState, kSwitch},
    {C, 0xB3, 0, 9, 0, 0, 0, "GroupInspection", GroupElementState, kSwitch},
    {C, 0xB3, 0, 0, 0, 0, 0, "ElementInspection", GroupElementState, kSwitch},
    {C, 0x87, 0, 0, 0, 0, 0, "TestAlarm", GroupElementState, NoState},
    {C, 0x62, 0, 0, 0, 0, 0, "ElementStateRequest", GroupElementState, NoState},
    {C, 0xFD, 0, 0, 0, 0, 0, "SwitchAll", None, kSwitch},

    // Panel: handshake and answers
    {P, 0x10, 0, 0, 0, 0, 0, "Init confirmation", None, NoState},
    {P, 0x13, 0, 0, 0, 0, 0, "Init phase 3", None, NoState},
    {P, 0x14, 0, 0, 0, 0, 0, "Line read-out progress", None, NoState},
    {P, 0x15, 0, 0, 0, 0, 0, "Init end", None, NoState},
    {P, 0x1E, 0, 0, 0, 0, 0, "Init refused", None, NoState},
    {P, 0x2A, 0, 0, 0, 0, 0, "Line read-out element", None, NoState},
    {P, 0x39, 0, 0, 0, 0, 0, "Programming date", None, NoState},
    {P, 0x62, 0, 0, 0, 0, 0, "Element state", GroupElementState, NoState},
    {P, 0x63, 0, 0, 0, 0, 0, "Group state", Group, kGroupState},
    {P, 0x69, 0, 0, 0, 0, 0, "LED states", None, NoState},
    {P, 0x6F, 0, 0, 0, 0, 0, "Quiescent value", GroupElementState, NoState},
    {P, 0x70, 0, 0, 0, 0, 0, "CPU version", None, NoState},
    {P, 0x73, 0, 0, 0, 0, 0, "Alarm counter", Group, NoState},
    {P, 0x78, 0, 0, 0, 0, 0, "Panel time", None, NoState},
    {P, 0x79, 0, 0, 0, 0, 0, "Panel date", None, NoState},
    // Panel: live state
    {P, 0x80, 0, 0, 0, 0, 0, "Feuer", GroupElementState, kEvent},
    {P, 0x82, 0, 0, 0, 0, 0, "Inspektionsalarm", GroupElementState, kEvent},
    {P, 0x83, 0, 0, 0, 0, 0, "Auslösung", Object, kEvent},
    {P, 0x86, 0, 0, 0, 0, 0, "Feuer", GroupElementState, kEvent},
    {P, 0x90, 0, 0, 0, 0, 0, "Code 90", None, NoState},
    {P, 0x91, 0, 0, 0, 0, 0, "Störung", Object, kEvent},
    {P, 0x92, 0, 0, 0, 0, 0, "Störung", Object, kEvent},
    {P, 0x93, 0, 0, 0, 0, 0, "Störung", Object, kEvent},
    {P, 0x94, 0, 0, 0, 0, 0, "Ladungsausfall", Object, kEvent},
    {P, 0x95, 0, 0, 0, 0, 0, "Erdschluss", Object, kEvent},
    {P, 0x9D, 0, 0, 0, 0, 0, "Störung kommt", GroupElementState, NoState},
    {P, 0x9E, 0, 0, 0, 0, 0, "Störung geht", GroupElementState, NoState},
    {P, 0xB0, 0, 0, 0, 0, 0, "Printer start", None, NoState},
    {P, 0xB1, 0, 0, 0, 0, 0, "Printer line", None, NoState},
    {P, 0xB2, 0, 0, 0, 0, 0, "Abschaltung", Object, kSwitch},
    {P, 0xB3, 0, 0, 0, 0, 0, "Inspektion", GroupElementState, kSwitch},
    {P, 0xB9, 0, 0, 0, 0, 0, "Access reply", None, NoState},
    {P, 0xC9, 0, 0, 0, 0, 0, "Panel date set", None, NoState},
    {P, 0xF0, 0, 0, 0, 0, 0, "Customer text", None, NoState},
    {P, 0xF3, 0, 0, 0, 0, 0, "Programming file name", None, NoState},
    {P, 0xF5, 0, 0, 0, 0, 0, "Event memory", None, NoState},
    {P, 0xF7, 0, 0, 0, 0, 0, "Display fill", None, NoState},
    {P, 0xF8, 0, 0, 0, 0, 0, "Display text", None, NoState},
    {P, 0xF9, 0, 0, 0, 0, 0, "Panel text", None, NoState},
    {P, 0xFA, 0, 0, 0, 0, 0, "Code FA", None, NoState},
    {P, 0xFD, 0, 0, 0, 0, 0, "SwitchAll answer", None, NoState},
    {P, 0xFF, 0, 0, 0, 0, 0, "Group marking", Group, kEvent},
};

// Takes the first row for the sender whose code equals byte 7 and whose length and conditions
// hold. Example: a PC telegram with code 0x13, byte 3 = 0x10 and byte 9 = 0xBE matches
// InitPhase3B. With byte 9 = 0x05 and byte 10 = 0x00, neither InitPhase3B, 3A nor 3C matches, so
// the catch-all Command13 is taken.
const TelegramCodeName* Row(Sender from, std::span<const uint8_t> t) {
    const uint8_t code = ByteAt(t, 7);
    for (const TelegramCodeName& r : kCodes) {
        if (r.from != from || r.code != code) continue;
        // A zero length accepts any size. Because SwitchOutput (0xB2, length 15) comes earlier,
        // only PC 0xB2 telegrams of other sizes reach GroupSwitch and ElementSwitch.
        if (r.length && r.length != t.size()) continue;
        // ByteAt yields 0 past the end, so a condition on a missing byte holds only when its value
        // is 0.
        if (r.ifByte1 && ByteAt(t, r.ifByte1) != r.ifValue1) continue;
        if (r.ifByte2 && ByteAt(t, r.ifByte2) != r.ifValue2) continue;
        return &r;
    }
    return nullptr;
}

}  // namespace

// Reads a state byte by the row's state kind. Values outside the listed ones, and
// StateNames::None, give nullptr, which ViewTelegram turns into an empty stateName.
const char* StateNameOf(StateNames s, int v) {
    switch (s) {
        case StateNames::Switch:
            return v == 0x02 ? "ein" : v == 0xFE ? "ab" : nullptr;
        case StateNames::Event:
            return v == 0x01 ? "kommt" : v == 0xFF ? "geht" : nullptr;
        case StateNames::StartStop:
            return v == 0x01 ? "ein" : v == 0xFF ? "aus" : nullptr;
        case StateNames::GroupState:
            return v == 0x00                ? "normal"
                   : v == 0x11              ? "Inspektion"
                   : v == 0x12 || v == 0x13 ? "abgeschaltet"
                                            : nullptr;
        case StateNames::None:
            break;
    }
    return nullptr;
}

// What byte 8 numbers, by byte 9, in telegrams that switch or report any kind of object.
ObjectKind8 ObjectKindOf(uint8_t b9) {
    // Every byte 9 not listed counts as an element number, so Element is the default; 0x00 means
    // byte 8 numbers the group itself.
    switch (b9) {
        case 0x00:
            return ObjectKind8::Group;
        case 0xFE:
        case 0xEA:
        case 0xEF:
        case 0xEC:
            return ObjectKind8::Control;
        case 0xFD:
            return ObjectKind8::AlarmDevice;
        case 0xBF:
            return ObjectKind8::Printer;
        case 0xB8:
        case 0xBA:
        case 0xBB:
        case 0xBE:
            return ObjectKind8::Device;
        default:
            return ObjectKind8::Element;
    }
}

// The span views a static table, so it stays valid for the whole run.
std::span<const ControlByteName> ControlByteNames() { return kControlBytes; }

// The first entry with that byte answers; a byte not in the table gives nullptr for either sender.
const char* ControlByteNameOf(Sender from, uint8_t byte) {
    for (const ControlByteName& c : kControlBytes) {
        if (c.byte == byte) return from == Sender::Panel ? c.fromPanel : c.fromPc;
    }
    return nullptr;
}

std::span<const TelegramCodeName> TelegramCodeNames() { return kCodes; }

// Returns the same constant LineSplitter::Feed uses, so the tools and the splitter share one
// time-out.
int InterByteTimeoutMs() { return kInterByteTimeoutMs; }

// The trailing return is reached only for a value outside the enumerators, such as one cast from a
// raw byte, and gives "".
const char* ObjectKindName(ObjectKind8 k) {
    switch (k) {
        case ObjectKind8::Group:
            return "group";
        case ObjectKind8::Element:
            return "element";
        case ObjectKind8::Control:
            return "control";
        case ObjectKind8::AlarmDevice:
            return "alarm device";
        case ObjectKind8::Printer:
            return "printer";
        case ObjectKind8::Device:
            return "device";
    }
    return "";
}

// Fills the view in stages and returns as soon as the telegram is too short or its code unknown.
// Fields not reached keep their defaults: empty optionals and empty strings.
TelegramView ViewTelegram(Sender from, std::span<const uint8_t> t) {
    TelegramView v;
    v.length = ByteAt(t, 1);
    // checksumGood is tried only when lengthGood holds, so a frame of the wrong size never reports
    // a good checksum.
    v.lengthGood = IsTelegramStart(v.length) && v.length == t.size();
    v.checksumGood = v.lengthGood && ChecksumGood(t);
    v.destination = ByteAt(t, 2);
    v.source = ByteAt(t, 3);
    v.telegramClass = ByteAt(t, 4);
    v.sequence = ByteAt(t, 5);
    // A 7-byte telegram is named by its size alone. code stays empty because its byte 7 is the
    // checksum, not a code.
    if (t.size() == kShortLength) {
        v.name = kAckTelegramName;
        return v;
    }
    // A telegram under 7 bytes has no code byte, and the header fields already read are zeros
    // wherever ByteAt ran past the end.
    if (t.size() < 7) return v;
    v.code = ByteAt(t, 7);
    const TelegramCodeName* row = Row(from, t);
    if (!row) return v;
    v.name = row->name;
    if (t.size() < 10) return v;  // too short to hold an object and a state
    const uint8_t b8 = ByteAt(t, 8), b9 = ByteAt(t, 9), b10 = ByteAt(t, 10);
    // Example for Object with bytes 8..10 = 05 FD 01: byte 9 = 0xFD is AlarmDevice, so
    // objectNumber is 5 and groupIndex stays empty. With 05 00 01 it is Group, with groupIndex 5.
    // With 05 07 01 it is Element, with groupIndex 5 and element 7.
    switch (row->layout) {
        case GroupElementState:
            v.groupIndex = b8;
            // A byte 9 of 0 names the group itself, so element stays empty.
            if (b9) v.element = b9;
            break;
        case Group:
            v.groupIndex = b8;
            break;
        case Object:
            v.object = ObjectKindOf(b9);
            if (*v.object == ObjectKind8::Group || *v.object == ObjectKind8::Element) {
                v.groupIndex = b8;
                if (*v.object == ObjectKind8::Element) v.element = b9;
            } else {
                v.objectNumber = b8;
            }
            break;
        case None:
            break;
    }
    // state keeps the raw byte even when no name matches: a Switch state of 0x05 gives state 5 and
    // an empty stateName.
    if (row->states != StateNames::None) {
        v.state = b10;
        if (const char* s = StateNameOf(row->states, b10)) v.stateName = s;
    }
    return v;
}

// Builds the whole view and keeps only its name.
std::string TelegramNameOf(Sender from, std::span<const uint8_t> telegram) {
    return ViewTelegram(from, telegram).name;
}

// First closes a telegram left pending from earlier reads if the gap since the last read is too
// long, then walks the bytes. Inside a telegram each byte is appended until the size reaches the
// length byte. Outside one, a length byte starts a telegram and any other byte becomes a Control
// piece.
std::vector<LineSplitter::Piece> LineSplitter::Feed(std::span<const uint8_t> read,
                                                    int64_t microseconds) {
    std::vector<Piece> out;
    // Times are in microseconds and the time-out is in milliseconds, hence the * 1000. The gap is
    // measured between reads, not bytes, and a gap equal to the time-out still keeps the telegram
    // pending.
    if (!pending_.empty() &&
        microseconds - lastMicroseconds_ > int64_t(kInterByteTimeoutMs) * 1000) {
        out.push_back({Piece::Incomplete, std::move(pending_)});
        // A moved-from vector is valid but unspecified, so it is cleared before being reused as
        // the next buffer.
        pending_.clear();
    }
    // Updated on every read, even an empty one, so the next gap counts from the latest read.
    lastMicroseconds_ = microseconds;
    for (uint8_t b : read) {
        if (!pending_.empty()) {
            pending_.push_back(b);
            // pending_[0] is a length byte (7, 15 or 35), and bytes inside a telegram are never
            // taken as starts. Example: 07 50 10 in one read and 00 2A 00 91 in the next give one
            // seven-byte Telegram piece from the second Feed.
            if (pending_.size() == pending_[0]) {
                out.push_back({Piece::Telegram, std::move(pending_)});
                pending_.clear();
            }
        } else if (IsTelegramStart(b)) {
            pending_.push_back(b);
        } else {
            // Noise bytes also come out as Control pieces; ControlByteNameOf returns nullptr for
            // them.
            out.push_back({Piece::Control, {b}});
        }
    }
    return out;
}

}  // namespace merlux::link
