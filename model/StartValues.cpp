// Start-value decoding: one row per window field (caption, offsets, how its bytes read),
// and the value lists A to G with the named values around them.
#include "model/StartValues.h"

#include <algorithm>
#include <cstdio>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"

namespace merlux {

namespace {

// Every start-value read goes through here, so an offset past the end of a short image never reads
// out of bounds. A field there shows what byte 0 gives; for example, a Version field reads "0.0".
uint8_t ByteAt(std::span<const uint8_t> image, uint32_t offset) {
    // A short image reads as zero-filled, as the loader treats it.
    return offset < image.size() ? image[offset] : 0;
}

// "1 min 05 sec." (form one) and "4 min. 30 sec." (form two) of the delay lists.
std::string MinSecFormOne(int seconds) {
    // Both forms split the seconds the same way and differ only in the dot after "min". For
    // example, 270 seconds gives 4 minutes and 30 seconds, shown as "4 min 30 sec." here and "4
    // min. 30 sec." in form two.
    return std::to_string(seconds / 60) + " min " + Pad2(seconds % 60) + " sec.";
}
std::string MinSecFormTwo(int seconds) {
    return std::to_string(seconds / 60) + " min. " + Pad2(seconds % 60) + " sec.";
}

// Table A. Above 57 the panel's own labels leave the regular step; they are kept as the
// panel shows them, because a file written by the panel means those labels.
std::string DelayA(int i) {
    // Index 0 has no branch here because StartValueText answers it with text 1095 first. Indices 1
    // to 11 step by 5 seconds, so 11 gives "55 sec.". Indices 12 to 48 keep that step in minute
    // form, with 12 giving 60 seconds.
    if (i >= 1 && i <= 11) return std::to_string(5 * i) + " sec.";
    if (i >= 12 && i <= 48) return MinSecFormOne(5 * i);
    // From 49 the step becomes 30 seconds: 49 gives 270 seconds and 57 gives 510.
    if (i >= 49 && i <= 57) return MinSecFormTwo(240 + 30 * (i - 48));
    // Index 58 is 570 seconds, 59 to 64 run from 600 to 750, and 65 to 68 all repeat 540.
    // Everything from 69 up is empty, which matches the 69 entries TableSize gives.
    if (i == 58) return MinSecFormTwo(570);
    if (i >= 59 && i <= 64) return MinSecFormTwo(600 + 30 * (i - 59));
    if (i >= 65 && i <= 68) return MinSecFormTwo(540);
    return {};
}

// Table B, with the panel's labels above 57 kept for the same reason as in table A.
std::string ExplorationB(int i) {
    // Index 0 is text 1096 through StartValueText. Indices 1 to 57 are 30 × index seconds (57
    // gives 1710), and the form switches at 49.
    if (i == 1) return "30 sec.";
    if (i >= 2 && i <= 48) return MinSecFormOne(30 * i);
    if (i >= 49 && i <= 57) return MinSecFormTwo(30 * i);
    // The offset added to the index grows by one at 58 and again at 97 and 116. So 58 gives 1770
    // rather than 1740, 97 gives 2970 and 117 gives 3600. Index 118 and above are empty, matching
    // the 118 entries of TableSize.
    if (i >= 58 && i <= 68) return MinSecFormTwo(30 * (i + 1));
    // Indices 69 to 87 go back to form one (2100 to 2640 seconds) before form two returns at 88.
    if (i >= 69 && i <= 87) return MinSecFormOne(30 * (i + 1));
    if (i >= 88 && i <= 96) return MinSecFormTwo(30 * (i + 1));
    if (i >= 97 && i <= 115) return MinSecFormTwo(30 * (i + 2));
    if (i >= 116 && i <= 117) return MinSecFormTwo(30 * (i + 3));
    return {};
}

// Seconds given in tenths, with a decimal comma when there is a fraction ("7,5").
std::string TenthsText(int tenths) {
    // Whole seconds come first, then one decimal after a comma only when there is one: 75 gives
    // "7,5" and 60 gives "6".
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "," + std::to_string(tenths % 10);
    return s;
}

// Table E: 6 + 1.5 × index seconds.
std::string AlarmResetE(int i) {
    // Index 0 is 60 tenths, so the table runs from 6 seconds up to 3870 tenths at index 254. Any
    // other index is empty.
    if (i < 0 || i > 254) return {};
    const int tenths = 60 + 15 * i;
    // Below one minute only seconds are shown: index 1 is 75 tenths, "7,5 Sek".
    if (tenths < 600) return TenthsText(tenths) + " Sek";
    // A whole number of minutes stands alone: index 36 is 600 tenths, "1 Min".
    if (tenths % 600 == 0) return std::to_string(tenths / 600) + " Min";
    // Otherwise minutes come first, then the remaining tenths. Index 37 is 615, "1 Min 1,5 Sek",
    // and index 254 is 3870, "6 Min 27 Sek".
    return std::to_string(tenths / 600) + " Min " + TenthsText(tenths % 600) + " Sek";
}

// Table F, indexed by the stored byte. A byte of 12 or more has no entry and makes its loop
// invalid.
constexpr std::array<const char*, 12> kBufferTimesF = {"0,5 sec", "1,0 sec", "1,5 sec", "2,0 sec",
                                                       "3,0 sec", "4,0 sec", "5,0 sec", "6,0 sec",
                                                       "7,0 sec", "8,0 sec", "9,0 sec", "10,0 sec"};
// Table G is indexed the same way and has 14 entries.
constexpr std::array<const char*, 14> kWaitTimesG = {
    "5 sec",  "7 sec",  "10 sec", "13 sec", "16 sec", "20 sec", "25 sec",
    "30 sec", "35 sec", "40 sec", "45 sec", "50 sec", "55 sec", "60 sec"};

// Number of entries of each list; the country code and emergency line 2 show any other
// byte as its decimal number, so their lists are open-ended.
int TableSize(StartTable table) {
    // These sizes only bound StartValueTable. StartValueText still answers larger Country and
    // EmergencyLine2 indices with the decimal number. Country's 20 entries are 12 numbered texts
    // followed by "Land 13" to "Land 20".
    switch (table) {
        case StartTable::Country:
            return 20;
        case StartTable::SzkPriority:
            return 3;
        case StartTable::DelayA:
            return 69;
        case StartTable::ExplorationB:
            return 118;
        case StartTable::ChargeFailureC:
            return 13;
        case StartTable::BatteryTestD:
            return 14;
        case StartTable::AlarmResetE:
            return 255;
        case StartTable::BufferTimeF:
            return static_cast<int>(kBufferTimesF.size());
        case StartTable::WaitTimeG:
            return static_cast<int>(kWaitTimesG.size());
        case StartTable::EmergencyLine2:
            return 2;
        case StartTable::EmergencyLine3:
            return 3;
        case StartTable::QuiescentDisplay:
            return 2;
        case StartTable::AlarmDisplay:
            return 2;
        case StartTable::None:
            return 0;
    }
    // Reached only for a value outside the enumerators handled above.
    return 0;
}

// How a field reads its bytes.
enum class Read {
    Byte,         // decimal byte
    Word,         // 16-bit big-endian, decimal
    Table,        // byte through a value list
    TickedWhen0,  // check box ticked when the byte is 0
    TickedWhen1,  // check box ticked when the byte is 1
    Bits,         // eight boxes
    PlusOneSec,   // (byte + 1) + " sec"
    Name,         // project name
    Version,      // two bytes, "major.minor"
    Loops         // four bytes, every other offset, through a value list
};

// One row of kFields holds the field's caption and frame text numbers, the first file offset it
// reads, how it reads it, and the value list used by Table and Loops reads.
struct FieldRow {
    int caption;
    int frame;
    uint32_t offset;
    Read read;
    StartTable table = StartTable::None;
};

// The window's fields in its order; the dump keys follow the same order.
constexpr FieldRow kFields[] = {
    {1048, 1047, 37802, Read::Table, StartTable::Country},
    {1049, 1047, 12576, Read::Table, StartTable::SzkPriority},
    {1050, 1047, 12577, Read::TickedWhen0},
    {1051, 1047, 37817, Read::TickedWhen1},
    {1053, 1052, 37799, Read::Byte},
    {1054, 1052, 37795, Read::Word},
    {1055, 1052, 37793, Read::Word},
    {1056, 1052, 37797, Read::Word},
    {1058, 1057, 37806, Read::Table, StartTable::DelayA},
    {1059, 1057, 37805, Read::Table, StartTable::ExplorationB},
    {1060, 1057, 37815, Read::Bits},
    {1062, 1061, 37814, Read::Table, StartTable::ChargeFailureC},
    {1063, 1061, 37801, Read::Table, StartTable::AlarmResetE},
    {1064, 1061, 37816, Read::Table, StartTable::BatteryTestD},
    {1065, 1061, 37818, Read::PlusOneSec},
    {1067, 1066, 37807, Read::Table, StartTable::EmergencyLine2},
    {1068, 1066, 37808, Read::Table, StartTable::EmergencyLine3},
    {1070, 1069, 37803, Read::Byte},
    {1071, 1069, 37804, Read::Bits},
    {1073, 1072, 37809, Read::TickedWhen1},
    {1074, 1072, 37811, Read::TickedWhen1},
    {1075, 1072, 37813, Read::TickedWhen1},
    {1076, 1072, 37812, Read::TickedWhen1},
    {1077, 1072, 37810, Read::TickedWhen1},
    {1079, 1078, 37800, Read::Byte},
    {1081, 1080, 245939, Read::Table, StartTable::QuiescentDisplay},
    {1082, 1080, 245940, Read::Table, StartTable::AlarmDisplay},
    {1084, 1083, 246135, Read::Name},
    {1085, 1083, 246133, Read::Version},
    {1087, 1086, 246149, Read::TickedWhen1},
    {1088, 1086, 246150, Read::TickedWhen1},
    {1090, 1089, 246907, Read::Loops, StartTable::BufferTimeF},
    {1091, 1089, 246908, Read::Loops, StartTable::WaitTimeG},
};

// This is the same offset as the Name row of kFields, so StartValuesProjectName and the window's
// field read the same at most 50 bytes.
constexpr uint32_t kProjectNameOffset = 246135;
constexpr int kProjectNameMax = 50;

// Copies the row's caption, frame and table into a StartField, then fills kind, number, text and
// validity by the row's read kind. Every byte goes through take, so offsets and raw list exactly
// the bytes looked at, in reading order.
StartField DecodeField(std::span<const uint8_t> image, const FieldRow& row) {
    StartField f;
    f.caption = row.caption;
    f.frame = row.frame;
    f.table = row.table;
    // take records the offset and its byte before returning the byte. A read beyond the image
    // still adds an entry, with byte 0.
    auto take = [&](uint32_t offset) {
        f.offsets.push_back(offset);
        f.raw.push_back(ByteAt(image, offset));
        return f.raw.back();
    };
    switch (row.read) {
        case Read::Byte:
            f.kind = StartFieldKind::Text;
            f.number = take(row.offset);
            f.text = std::to_string(f.number);
            break;
        case Read::Word: {
            f.kind = StartFieldKind::Text;
            const uint8_t hi = take(row.offset);
            const uint8_t lo = take(row.offset + 1);
            // Big-endian: the byte at the lower offset is the high one, so 0x01 followed by 0x2C
            // gives 300.
            f.number = 256L * hi + lo;
            f.text = std::to_string(f.number);
            break;
        }
        case Read::Table:
            f.kind = StartFieldKind::Choice;
            f.number = take(row.offset);
            f.text = StartValueText(row.table, static_cast<int>(f.number));
            f.textNumber = StartValueTextNumber(row.table, static_cast<int>(f.number));
            // A byte beyond the list, such as 13 for ChargeFailureC, gives no text and no text
            // number. That marks the field invalid, while number still holds the byte.
            f.valid = !f.text.empty() || f.textNumber != 0;
            break;
        case Read::TickedWhen0:
        case Read::TickedWhen1:
            f.kind = StartFieldKind::CheckBox;
            f.number = take(row.offset);
            // TickedWhen0 ticks only on 0 and TickedWhen1 only on 1, so any other byte, such as 2,
            // leaves the box unticked in both cases.
            f.ticked = f.number == (row.read == Read::TickedWhen0 ? 0 : 1);
            break;
        case Read::Bits:
            f.kind = StartFieldKind::BoxGroup;
            f.number = take(row.offset);
            for (int n = 1; n <= 8; ++n) {
                // Box n is bit 8 − n, so box 1 is the top bit. Byte 0xA0 ticks boxes 1 and 3 and
                // gives the text "10100000".
                f.boxes[n - 1] = ((f.number >> (8 - n)) & 1) != 0;
                f.text += f.boxes[n - 1] ? '1' : '0';
            }
            break;
        case Read::PlusOneSec:
            f.kind = StartFieldKind::Text;
            f.number = take(row.offset);
            // number is a long, so byte 255 shows as "256 sec" without wrapping.
            f.text = std::to_string(f.number + 1) + " sec";
            break;
        case Read::Name: {
            f.kind = StartFieldKind::Text;
            std::string bytes;
            for (int i = 0; i < kProjectNameMax; ++i) {
                // The terminating zero is taken before the break, so offsets and raw include it. A
                // name filling all 50 bytes has no terminator recorded.
                const uint8_t b = take(row.offset + i);
                if (b == 0) break;
                bytes += static_cast<char>(b);
            }
            f.text = OemToUtf8(bytes);
            break;
        }
        case Read::Version: {
            f.kind = StartFieldKind::Text;
            const uint8_t major = take(row.offset);
            const uint8_t minor = take(row.offset + 1);
            f.text = std::to_string(major) + "." + std::to_string(minor);
            break;
        }
        // number stays −1 here. The four bytes sit two apart, so the F row reads 246907, 246909,
        // 246911 and 246913, and the G row reads one byte after each.
        case Read::Loops:
            f.kind = StartFieldKind::LoopChoices;
            for (uint32_t loop = 0; loop < 4; ++loop) {
                const uint8_t b = take(row.offset + 2 * loop);
                std::string text = StartValueText(row.table, b);
                // One loop without an entry marks the whole field invalid. Its empty text still
                // takes its place, so loops always holds four entries.
                if (text.empty()) f.valid = false;
                f.loops.push_back(std::move(text));
            }
            break;
    }
    return f;
}

}  // namespace

// Country indices 0 to 11 map to texts 1097 to 1108. The other lists name only the indices written
// out, and lists without a case have no numbered entries. Index 0 of DelayA and index 2 of
// SzkPriority share text 1095.
int StartValueTextNumber(StartTable table, int index) {
    switch (table) {
        case StartTable::Country:
            return index >= 0 && index <= 11 ? 1097 + index : 0;
        case StartTable::SzkPriority:
            return index == 0 ? 1109 : index == 1 ? 1110 : index == 2 ? 1095 : 0;
        case StartTable::DelayA:
            return index == 0 ? 1095 : 0;
        case StartTable::ExplorationB:
            return index == 0 ? 1096 : 0;
        case StartTable::EmergencyLine2:
            return index == 0 ? 1111 : index == 1 ? 1112 : 0;
        case StartTable::EmergencyLine3:
            return index == 0 ? 1111 : index == 1 ? 1113 : index == 2 ? 1114 : 0;
        case StartTable::QuiescentDisplay:
            return index == 0 ? 1115 : index == 1 ? 1116 : 0;
        case StartTable::AlarmDisplay:
            return index == 0 ? 1117 : index == 1 ? 1118 : 0;
        default:
            return 0;
    }
}

std::string StartValueText(StartTable table, int index) {
    if (index < 0) return {};
    // A numbered text wins over any computed label, which is why DelayA and ExplorationB never see
    // index 0.
    if (const int n = StartValueTextNumber(table, index); n != 0) return LangText(n);
    switch (table) {
        case StartTable::Country:
            // Country indices 12 to 19 are labelled with index + 1, so 12 gives "Land 13". From 20
            // up the plain number is shown.
            if (index >= 12 && index <= 19) return "Land " + std::to_string(index + 1);
            return std::to_string(index);
        case StartTable::EmergencyLine2:
            return std::to_string(index);
        case StartTable::DelayA:
            return DelayA(index);
        case StartTable::ExplorationB:
            return ExplorationB(index);
        case StartTable::ChargeFailureC:
            // C steps by 5 minutes from 0 (index 12 is "60 min"), and D steps by one minute from 1
            // (index 13 is "14 min"). Beyond those ranges the text is empty.
            return index <= 12 ? std::to_string(5 * index) + " min" : std::string();
        case StartTable::BatteryTestD:
            return index <= 13 ? std::to_string(index + 1) + " min" : std::string();
        case StartTable::AlarmResetE:
            return AlarmResetE(index);
        case StartTable::BufferTimeF:
            // The size checks keep the array index in range; negative indices were already turned
            // away at the top.
            return index < static_cast<int>(kBufferTimesF.size()) ? kBufferTimesF[index] : "";
        case StartTable::WaitTimeG:
            return index < static_cast<int>(kWaitTimesG.size()) ? kWaitTimesG[index] : "";
        // Lists whose entries are all numbered, such as SzkPriority or AlarmDisplay, end here for
        // any unnumbered index and give an empty text.
        default:
            return {};
    }
}

// Entry i is the label for stored byte i, and the list is TableSize entries long. So Country gets
// 20 entries and EmergencyLine2 two, although their fields accept higher bytes.
std::vector<std::string> StartValueTable(StartTable table) {
    std::vector<std::string> entries;
    const int size = TableSize(table);
    entries.reserve(size);
    for (int i = 0; i < size; ++i) entries.push_back(StartValueText(table, i));
    return entries;
}

std::vector<StartField> DecodeStartValues(std::span<const uint8_t> image) {
    std::vector<StartField> fields;
    fields.reserve(std::size(kFields));
    // One field per kFields row, in row order, which is also the dump's key order.
    for (const FieldRow& row : kFields) fields.push_back(DecodeField(image, row));
    return fields;
}

const StartField* FindStartField(const std::vector<StartField>& fields, int caption) {
    auto it = std::find_if(fields.begin(), fields.end(),
                           [caption](const StartField& f) { return f.caption == caption; });
    // Captions in kFields are distinct, so at most one field matches. The pointer refers into
    // fields and is only good while that vector lives unchanged.
    return it == fields.end() ? nullptr : &*it;
}

// Reads the Country field's byte directly, without decoding the whole window.
uint8_t XmlLanguageIndex(std::span<const uint8_t> image) { return ByteAt(image, 37802); }

// Reads the byte of the first plain Byte field (caption 1053).
uint8_t PanelNumber(std::span<const uint8_t> image) { return ByteAt(image, 37799); }

// Returns the two bytes the Version field reads, major part first.
std::pair<uint8_t, uint8_t> ProjectVersion(std::span<const uint8_t> image) {
    return {ByteAt(image, 246133), ByteAt(image, 246134)};
}

std::string ProjectVersionText(std::span<const uint8_t> image) {
    const auto [major, minor] = ProjectVersion(image);
    return std::to_string(major) + "." + std::to_string(minor);
}

// Runs the same loop as the Name read in DecodeField, without recording offsets or bytes.
std::string StartValuesProjectName(std::span<const uint8_t> image) {
    std::string bytes;
    for (int i = 0; i < kProjectNameMax; ++i) {
        const uint8_t b = ByteAt(image, kProjectNameOffset + i);
        if (b == 0) break;
        bytes += static_cast<char>(b);
    }
    return OemToUtf8(bytes);
}

std::vector<std::pair<std::string, StartValueJson>> StartValuesDump(
    std::span<const uint8_t> image) {
    std::vector<std::pair<std::string, StartValueJson>> out;
    // Each field becomes one pair keyed by its caption, such as "1048". Choice, BoxGroup and the
    // text kinds all fall to the text, so an eight-box group appears as its "0"/"1" string and an
    // invalid choice as an empty string.
    for (const StartField& f : DecodeStartValues(image)) {
        StartValueJson value;
        switch (f.kind) {
            case StartFieldKind::CheckBox:
                value = f.ticked;
                break;
            case StartFieldKind::LoopChoices:
                value = f.loops;
                break;
            default:
                value = f.text;
                break;
        }
        out.emplace_back(std::to_string(f.caption), std::move(value));
    }
    return out;
}

}  // namespace merlux
