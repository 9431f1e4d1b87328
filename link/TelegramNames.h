// The names of what crosses the line: the control bytes of the turn-taking protocol and the
// telegram codes of both directions, with the meaning of their group, element and state
// bytes. One table for everything that shows traffic by name (merlux-cli monitor's telegram
// lines, the capture dissector generated from it), so the tools never disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace merlux::link {

enum class Sender : uint8_t { Panel, Pc };

// A control byte by who sent it: 0x08 is the panel's poll but the PC's "nothing to send".
struct ControlByteName {
    uint8_t byte;
    const char* fromPanel;  // nullptr: the panel never sends it
    const char* fromPc;
};
std::span<const ControlByteName> ControlByteNames();
// The name of a control byte, or nullptr for a byte that is none from that side.
const char* ControlByteNameOf(Sender from, uint8_t byte);

// Where a telegram keeps its object and state (bytes counted from 1).
enum class FieldLayout : uint8_t {
    None,
    GroupElementState,  // byte 8 group, byte 9 element (0: the group itself), byte 10 state
    Object,             // byte 9 says what byte 8 numbers: group, element, control, ...
    Group,              // byte 8 group (0: the whole panel), byte 10 state
};
// How a state byte reads.
enum class StateNames : uint8_t {
    None,
    Switch,      // 0x02 ein, 0xFE ab
    Event,       // 0x01 kommt, 0xFF geht
    StartStop,   // 0x01 ein, 0xFF aus
    GroupState,  // 0x00 normal, 0x11 Inspektion, 0x12 / 0x13 abgeschaltet
};

// One row: the first row whose sender, code, length and conditions match names a
// telegram. A condition is "byte n equals v"; n = 0 is no condition.
struct TelegramCodeName {
    Sender from;
    uint8_t code;
    uint8_t length;  // 0: any length
    uint8_t ifByte1, ifValue1;
    uint8_t ifByte2, ifValue2;
    const char* name;
    FieldLayout layout;
    StateNames states;
};
std::span<const TelegramCodeName> TelegramCodeNames();
// The name of state byte v, or nullptr.
const char* StateNameOf(StateNames s, int v);

// The name of the 7-byte acknowledgement telegram, which has no code.
inline constexpr const char* kAckTelegramName = "Quittungstelegramm";
// The longest pause inside a telegram before the receiver counts it incomplete: the link
// engine's inter-byte time-out.
int InterByteTimeoutMs();

// What byte 8 numbers in a telegram of layout Object, chosen by byte 9.
enum class ObjectKind8 : uint8_t { Group, Element, Control, AlarmDevice, Printer, Device };
const char* ObjectKindName(ObjectKind8 k);  // "group", "element", "control", ...
ObjectKind8 ObjectKindOf(uint8_t byte9);

// A telegram as the tools show it. Numbers are raw bytes: a group is the stored index.
struct TelegramView {
    bool lengthGood = false;  // byte 1 is 7, 15 or 35 and the size matches
    bool checksumGood = false;
    uint8_t length = 0, destination = 0, source = 0, telegramClass = 0, sequence = 0;
    std::optional<uint8_t> code;  // absent in a 7-byte acknowledgement
    std::string name;             // from the table, "Quittungstelegramm", or "" when unknown
    std::optional<int> groupIndex, element, state;
    std::optional<ObjectKind8> object;  // layout Object: what byte 8 numbers
    std::optional<int> objectNumber;    // byte 8 for a control, alarm device, printer, device
    std::string stateName;              // "" when the state has no name
};
TelegramView ViewTelegram(Sender from, std::span<const uint8_t> telegram);
// The name of a telegram, "" when its code is not in the table.
std::string TelegramNameOf(Sender from, std::span<const uint8_t> telegram);

// Splits what one side wrote to the line into control bytes and telegrams, as the receive
// routine does: outside a telegram a byte is a control byte (or noise), a length byte
// starts a telegram that takes that many bytes; a pause longer than the inter-byte
// time-out ends an unfinished telegram as incomplete. One splitter a direction.
class LineSplitter {
  public:
    struct Piece {
        enum Kind { Control, Telegram, Incomplete } kind;
        // A control byte, or a telegram whole even when it came in several reads.
        std::vector<uint8_t> bytes;
    };
    // The pieces finished by this read (`microseconds`: when it was read).
    std::vector<Piece> Feed(std::span<const uint8_t> read, int64_t microseconds);

  private:
    std::vector<uint8_t> pending_;
    int64_t lastMicroseconds_ = 0;
};

}  // namespace merlux::link
