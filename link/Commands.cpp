/*
 * Builds every command telegram from one template. Build lays out a zeroed buffer of the given
 * length, puts the length, destination, source, class and command code in fixed places, then
 * writes the parameter bytes. The wrappers Init, Service, Pc, Keys and GroupElement each fix the
 * length, source address, class and queue place for one family of commands. The public builders
 * then only choose a code and parameters. Stamp turns a built telegram into sendable bytes by
 * writing the sequence number and checksum on a copy.
 */
#include "link/Commands.h"

#include <initializer_list>
#include <utility>

#include "base/CodePage.h"

namespace merlux::link {
namespace {

// Source addresses the PC sends as.
constexpr uint8_t kFromService = 0x60;
constexpr uint8_t kFromPc = 0x10;
constexpr uint8_t kFromPanelKeys = 0x14;
constexpr uint8_t kFromInit = 0x0F;

// A parameter byte given by its 1-based position in the telegram, as the protocol numbers bytes;
// Build stores it at index byte - 1.
struct Param {
    int byte;  // 8 to n-1
    int value;
};

// Positions are 1-based in the protocol and 0-based here: index 6 is telegram byte 7, which the
// dispatcher reads as the command code. Index 4 (byte 5, the sequence) and the last byte stay 0
// for Stamp. A parameter outside 8 to length-1 is dropped without notice, so it can never touch
// the header or the last byte. Example: Init(0x12, {{8, 9}, {9, 2}}) gives index 3 = 1, index 6 =
// 0x12, index 7 = 9 and index 8 = 2.
CommandTelegram Build(uint8_t length, uint8_t source, uint8_t cls, uint8_t code,
                      std::initializer_list<Param> params, QueuePlace place = QueuePlace::End,
                      uint8_t destination = kPanelCpu) {
    CommandTelegram c;
    c.bytes.assign(length, 0);
    c.bytes[0] = length;
    c.bytes[1] = destination;
    c.bytes[2] = source;
    c.bytes[3] = cls;
    c.bytes[6] = code;
    for (const Param& p : params) {
        if (p.byte >= 8 && p.byte < length) c.bytes[p.byte - 1] = static_cast<uint8_t>(p.value);
    }
    c.place = place;
    return c;
}

CommandTelegram Init(uint8_t code, std::initializer_list<Param> params,
                     QueuePlace place = QueuePlace::End) {
    return Build(kMidLength, kFromPc, 1, code, params, place);
}

CommandTelegram Service(uint8_t code, std::initializer_list<Param> params,
                        QueuePlace place = QueuePlace::End) {
    return Build(kMidLength, kFromService, 2, code, params, place);
}

CommandTelegram Pc(uint8_t code, std::initializer_list<Param> params, QueuePlace place) {
    return Build(kMidLength, kFromPc, 2, code, params, place);
}

// Key and access telegrams always go to the queue's head under the panel-keys source. The code
// defaults to 0xB9, the code the dispatcher forwards as an access reply.
CommandTelegram Keys(std::initializer_list<Param> params, uint8_t code = 0xB9) {
    return Build(kMidLength, kFromPanelKeys, 2, code, params, QueuePlace::Head);
}

// Long telegram with the group in byte 8, the element in byte 9 and the state in byte 10; the
// group builders below pass element 0.
CommandTelegram GroupElement(uint8_t code, int group, int element, int state) {
    return Build(kLongLength, kFromPc, 2, code, {{8, group}, {9, element}, {10, state}});
}

}  // namespace

// Writes `kind` only when it returns true; for any other type `kind` keeps the value the caller
// gave it.
bool ControlKindForType(int controlType, ObjectKind& kind) {
    switch (controlType) {
        case 2:
        case 9:
            kind = ObjectKind::Control;
            return true;
        case 6:
            kind = ObjectKind::ControlType6;
            return true;
        case 10:
            kind = ObjectKind::ControlType10;
            return true;
        default:
            return false;
    }
}

// Unlike the other init builders, this one uses the init source address 0x0F; the dispatcher sends
// it when a date answer arrives while the panel is not online.
CommandTelegram InitRequest() { return Build(kMidLength, kFromInit, 1, 0x11, {}); }
CommandTelegram InitPhase2A() { return Init(0x12, {{8, 1}}); }
CommandTelegram InitPhase2B() { return Init(0x12, {{8, 9}, {9, 2}}); }
CommandTelegram InitPhase2C() { return Init(0x12, {{8, 255}}); }
CommandTelegram InitPhase3A() { return Init(0x13, {{10, 1}}); }
CommandTelegram InitPhase3B() { return Init(0x13, {{9, 0xBE}, {10, 1}}); }
CommandTelegram InitPhase3C() { return Init(0x13, {{10, 255}}); }
CommandTelegram InitComplete() { return Init(0x10, {{10, 255}}, QueuePlace::Head); }
CommandTelegram VersionRequest() { return Service(0x70, {}); }
CommandTelegram VersionRequestCyclic() {
    return Pc(0x70, {{8, 9}, {9, 2}}, QueuePlace::HeadAfterPurge);
}
CommandTelegram VersionRequestFront() { return Pc(0x70, {}, QueuePlace::HeadAfterPurge); }

CommandTelegram Command38() { return Service(0x38, {}); }
CommandTelegram ProgrammingDateRequest() { return Service(0x39, {}); }
CommandTelegram TimeRequest() { return Service(0x78, {{8, 1}}); }
CommandTelegram DateRequest() { return Service(0x79, {{8, 1}}); }
CommandTelegram SetTime(int hour, int minute) { return Service(0xC8, {{8, hour}, {9, minute}}); }
CommandTelegram SetDate(int year, int month, int day, int weekday) {
    return Service(0xC9, {{8, year}, {9, month}, {10, day}, {11, weekday}});
}
// Byte 11 picks the action: 2 resets the counter, 1 only reads it.
CommandTelegram AlarmCounter(int groupIndex, bool reset) {
    return Pc(0x73, {{8, groupIndex}, {11, reset ? 2 : 1}}, QueuePlace::End);
}
CommandTelegram EventMemoryRead() { return Service(0xF5, {}); }
CommandTelegram Command10() { return Service(0x10, {{10, 255}}); }
CommandTelegram Command13(bool on) { return Service(0x13, {{10, StartStop(on)}}); }
CommandTelegram Command15(bool on) { return Service(0x15, {{10, StartStop(on)}}); }

CommandTelegram QuiescentValue(bool start, int groupIndex, int element) {
    return Service(0x6F, {{8, groupIndex}, {9, element}, {10, StartStop(start)}, {11, 1}});
}
CommandTelegram CustomerTextRequest(int part, int number, int byte9) {
    return Service(0x77, {{8, number}, {9, byte9}, {10, 3}, {11, part}});
}
CommandTelegram CustomerTextWrite(int part, int number, int byte9, const std::string& oemHalf) {
    CommandTelegram c =
        Build(kLongLength, kFromService, 2, 0xF0, {{8, number}, {9, byte9}, {10, 3}, {11, part}});
    // Fills indexes 11 to 30, which are telegram bytes 12 to 31 (the range the dispatcher reads
    // back as a half), after the part number in byte 11. A shorter half is padded with spaces;
    // anything past 20 bytes is ignored.
    for (int i = 0; i < 20; ++i) {
        c.bytes[11 + i] = i < static_cast<int>(oemHalf.size()) ? static_cast<uint8_t>(oemHalf[i])
                                                               : static_cast<uint8_t>(' ');
    }
    return c;
}
std::vector<CommandTelegram> CustomerTextWriteBoth(int number, int byte9,
                                                   const std::string& utf8Text) {
    std::string oem = Utf8ToOem(utf8Text);
    // Pads a short text with spaces and cuts one longer than 40 OEM bytes, so each substr below
    // gets exactly 20 bytes.
    oem.resize(40, ' ');
    return {CustomerTextWrite(1, number, byte9, oem.substr(0, 20)),
            CustomerTextWrite(2, number, byte9, oem.substr(20, 20))};
}
CommandTelegram LineReadout(int lineComputer, int connection) {
    // The one builder that addresses a line computer instead of the panel CPU.
    return Build(kMidLength, kFromService, 2, 0x2A, {{8, connection}}, QueuePlace::End,
                 static_cast<uint8_t>(lineComputer));
}
CommandTelegram ActivateOutput(bool on, ObjectKind kind, int number) {
    return Pc(0x83, {{8, number}, {9, static_cast<int>(kind)}, {10, StartStop(on)}},
              QueuePlace::End);
}
CommandTelegram SwitchOutput(bool on, ObjectKind kind, int number) {
    return Pc(0xB2, {{8, number}, {9, static_cast<int>(kind)}, {10, SwitchState(on)}},
              QueuePlace::Head);
}
CommandTelegram BuzzerOff() { return Pc(0xB0, {{8, 2}, {9, 2}}, QueuePlace::Head); }
CommandTelegram KeyPress(int keyCode) { return Keys({{11, keyCode}}, 0xB8); }
CommandTelegram AccessUnlock() { return Keys({{9, 0xBE}, {10, 5}, {11, 0x14}}); }
CommandTelegram AccessLock() { return Keys({{9, 0xBE}, {10, 0xFB}, {11, 0x14}}); }

CommandTelegram GroupSwitch(int groupIndex, bool on) {
    return GroupElement(0xB2, groupIndex, 0, SwitchState(on));
}
CommandTelegram ElementSwitch(int groupIndex, int element, bool on) {
    return GroupElement(0xB2, groupIndex, element, SwitchState(on));
}
CommandTelegram GroupInspection(int groupIndex, bool on) {
    return GroupElement(0xB3, groupIndex, 0, SwitchState(on));
}
CommandTelegram ElementInspection(int groupIndex, int element, bool on) {
    return GroupElement(0xB3, groupIndex, element, SwitchState(on));
}
CommandTelegram TestAlarm(int groupIndex, int element) {
    return GroupElement(0x87, groupIndex, element, 2);
}
CommandTelegram ElementStateRequest(int groupIndex, int element) {
    return GroupElement(0x62, groupIndex, element, 0);
}
CommandTelegram SwitchAll(ObjectKind kind, bool on) {
    // The kind goes into the element byte; after Build, bytes 12 and 13 (indexes 11 and 12) are
    // set to 255.
    CommandTelegram c = GroupElement(0xFD, 0, static_cast<int>(kind), SwitchState(on));
    c.bytes[11] = 255;
    c.bytes[12] = 255;
    return c;
}

Bytes Stamp(const CommandTelegram& c, uint8_t sequence) {
    // Works on a copy, so one built telegram can be stamped with several sequence numbers; a
    // telegram shorter than 5 bytes gets no sequence but still gets a checksum.
    Bytes b = c.bytes;
    if (b.size() >= 5) b[4] = sequence;
    SetChecksum(b);
    return b;
}

}  // namespace merlux::link
