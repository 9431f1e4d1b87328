// The panel's answers to the service functions, decoded from their telegrams. Byte numbers
// in the comments count from 1 as the protocol documents count (byte 7 is the code). The
// decoders are pure: a telegram too short for its fields decodes what it carries and never
// reads the checksum as data.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace merlux::service {

// What a service object can ask to hear (ServiceLink::Subscribe).
enum class AnswerKind {
    QuiescentValue,       // 0x6F
    LineReadoutProgress,  // 0x14, only while a read-out runs: subscribing says it runs
    LineReadoutElement,   // 0x2A
    DisplayFill,          // 0xF7
    DisplayText,          // 0xF8
    Leds,                 // 0x69
    AccessReply,          // 0xB9
    CustomerText,         // 0xF0, both halves
    AlarmCounter,         // 0x73
    EventMemory,          // 0xF5
};
inline constexpr int kAnswerKindCount = 10;
const char* AnswerKindName(AnswerKind k);  // "quiescent-value", ...

// 0x6F: byte 8 group index (stored), byte 9 element, byte 10 value, byte 11 kind (see
// QuiescentTrend.h for the kinds and the value texts).
struct QuiescentAnswer {
    int groupIndex = 0;
    int element = 0;
    int value = 0;
    int kind = 0;
};

// 0x14: byte 10 0x01 the read-out started, 0xFF it ended.
enum class ReadoutPhase { Started, Finished, Other };
struct LineReadoutProgressAnswer {
    ReadoutPhase phase = ReadoutPhase::Other;
    uint8_t code = 0;  // byte 10 as sent
};

// 0x2A: byte 10 the element's identifier, byte 11 its address on the line.
struct LineReadoutElementAnswer {
    uint8_t identifier = 0;
    int address = 0;
};

// Byte 2 of the display telegrams: which operating panel they are meant for. A window
// applies them only when this matches its key switch.
inline constexpr uint8_t kDisplayUnlocked = 0x81;
inline constexpr uint8_t kDisplayLocked = 0x80;

// 0xF7: byte 8 character code, byte 9 attributes (bit 5 inverse), byte 10 kind, bytes 11
// to 31 seven runs of start column, row and count (count + 1 cells each).
struct DisplayRun {
    int column = 0;
    int row = 0;
    int count = 0;
};
struct DisplayFillAnswer {
    uint8_t access = 0;  // byte 2
    uint8_t code = 0;    // as sent; the display stores 0x00 as a space
    bool inverse = false;
    uint8_t kind = 0;
    std::vector<DisplayRun> runs;  // the runs the telegram holds in full, at most seven
};

// 0xF8: byte 8 start column, byte 9 row, byte 10 kind (0x01, 0x70, 0xFF, 0xFA page end),
// byte 11 format (bit 7 double size, bit 6 inverse, bits 4..0 count), bytes 12 on the
// character codes (OEM code page 850 and the panel's line-drawing codes). Bytes 8 and 9
// stay as sent: a page end at 0/0 or FF/FF keeps the row's flags.
struct DisplayTextAnswer {
    uint8_t access = 0;  // byte 2
    int column = 0;
    int row = 0;
    uint8_t kind = 0;
    bool doubleSize = false;
    bool inverse = false;
    int count = 0;               // as the format byte says (0..31)
    std::vector<uint8_t> codes;  // the codes present, at most `count`
};

// 0x69: the LED bits, byte 8 and byte 9 as sent (which bit lights which LED is the
// operating panel's table).
struct LedAnswer {
    uint8_t byte8 = 0;
    uint8_t byte9 = 0;
};

// 0xB9: the answer to AccessUnlock/AccessLock: byte 10 0x05 unlocked, 0xFB locked; byte 11
// says more (0x50: the status line shows the panel's text 4).
inline constexpr uint8_t kAccessUnlocked = 0x05;
inline constexpr uint8_t kAccessLocked = 0xFB;
struct AccessReplyAnswer {
    uint8_t state = 0;
    uint8_t detail = 0;
};

// Customer text, decoded by the link from its two 0xF0 halves (UTF-8, 20 characters each,
// blanks kept). number and byte9 say whose text it is (as RequestCustomerText was given):
// byte9 an element number, 0 a group, 254 a control, 253 an alarm device.
struct CustomerTextAnswer {
    int number = 0;
    int byte9 = 0;
    std::string part1;
    std::string part2;
};

// 0x73: byte 8 group index (0: the panel's total), the count from bytes 9 and 10.
struct AlarmCounterAnswer {
    int groupIndex = 0;
    long count = 0;
};

// 0xF5, decoded by the link into the event-memory text: the start with the number of
// events, text to append (with the progress value at each new event, else -1), the end.
struct EventMemoryAnswer {
    enum class Phase { Start, Text, End };
    Phase phase = Phase::Text;
    long events = 0;   // Start
    std::string text;  // Text and End: what the window appends
    long progress = -1;
};

QuiescentAnswer DecodeQuiescent(std::span<const uint8_t> t);
std::optional<LineReadoutProgressAnswer> DecodeLineReadoutProgress(std::span<const uint8_t> t);
std::optional<LineReadoutElementAnswer> DecodeLineReadoutElement(std::span<const uint8_t> t);
std::optional<DisplayFillAnswer> DecodeDisplayFill(std::span<const uint8_t> t);
std::optional<DisplayTextAnswer> DecodeDisplayText(std::span<const uint8_t> t);
std::optional<LedAnswer> DecodeLedTelegram(std::span<const uint8_t> t);
std::optional<AccessReplyAnswer> DecodeAccessReply(std::span<const uint8_t> t);

}  // namespace merlux::service
