// The start values ("Startwerte"): the panel-wide settings of a programming file, decoded
// field by field into what the start-value window, the printed start-value page, the XML
// export and `merlux-cli dump` show. Free functions over the image bytes, so every user
// shares one decoding.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace merlux {

// How the window shows a field.
enum class StartFieldKind {
    Text,        // a read-only text: a number, the project name or the version
    CheckBox,    // one box, ticked or not
    BoxGroup,    // eight boxes, box 1 = most significant bit of the byte
    Choice,      // one entry of a value list (value tables A to G and the named values)
    LoopChoices  // four entries of a value list, loops A to D
};

// The value lists a choice field takes its entries from.
enum class StartTable {
    None,
    Country,           // 1048
    SzkPriority,       // 1049
    DelayA,            // 1058 Verzögerungszeit
    ExplorationB,      // 1059 Erkundungszeit
    ChargeFailureC,    // 1062 Ladungsausfallzeit
    BatteryTestD,      // 1064 Aufprüfzeit Batterietest
    AlarmResetE,       // 1063 VA-Rückstellzeit
    BufferTimeF,       // 1090 Zwischenspeicherzeit
    WaitTimeG,         // 1091 Wartezeit
    EmergencyLine2,    // 1067
    EmergencyLine3,    // 1068
    QuiescentDisplay,  // 1081
    AlarmDisplay       // 1082
};

// One field of the start-value window.
struct StartField {
    int caption = 0;  // caption text number (1048 ... 1091)
    int frame = 0;    // caption text number of the frame that holds it (1047 ... 1089)
    StartFieldKind kind = StartFieldKind::Text;
    StartTable table = StartTable::None;
    std::vector<uint32_t> offsets;  // file offsets read, in reading order
    std::vector<uint8_t> raw;       // the bytes at those offsets
    // The value as a number where the field is one (a byte or a 16-bit value), else -1.
    long number = -1;
    // What the field shows. Empty when the byte lies beyond the field's table.
    std::string text;
    // Numbered text the value names (1095 ... 1118), 0 when the value is not a numbered text.
    int textNumber = 0;
    bool ticked = false;             // CheckBox
    std::array<bool, 8> boxes{};     // BoxGroup, box 1 first
    std::vector<std::string> loops;  // LoopChoices: loops A to D
    bool valid = true;               // false when the stored byte has no entry in the field's table
};

// Every field in the window's order (the order of the dump keys).
std::vector<StartField> DecodeStartValues(std::span<const uint8_t> image);

// The field with caption text number `caption`, or nullptr.
const StartField* FindStartField(const std::vector<StartField>& fields, int caption);

// The entries of a value list, index = stored byte. Numbered entries come from LangText.
std::vector<std::string> StartValueTable(StartTable table);
// Entry `index` of a value list; empty when the list has no such entry.
std::string StartValueText(StartTable table, int index);
// Numbered text behind entry `index`, 0 when the entry is not a numbered text.
int StartValueTextNumber(StartTable table, int index);

// Values other parts read without the window.
uint8_t XmlLanguageIndex(std::span<const uint8_t> image);  // country code, offset 37802
uint8_t PanelNumber(std::span<const uint8_t> image);       // offset 37799
std::pair<uint8_t, uint8_t> ProjectVersion(std::span<const uint8_t> image);  // 246133, 246134
std::string ProjectVersionText(std::span<const uint8_t> image);              // "3.12"
// The project name as the start-value window shows it: up to its first 0 byte, at most
// 50 bytes, OEM converted.
std::string StartValuesProjectName(std::span<const uint8_t> image);

// The dump's "startValues" object: key = caption text number as text, value = the text
// shown, the tick state, or the four loop entries. Eight-box groups are eight "0"/"1"
// characters, box 1 first.
using StartValueJson = std::variant<std::string, bool, std::vector<std::string>>;
std::vector<std::pair<std::string, StartValueJson>> StartValuesDump(std::span<const uint8_t> image);

}  // namespace merlux
