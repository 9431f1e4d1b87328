// The installation model: everything the loader decodes from one programming file. It is
// a value: a load builds a new Installation that replaces the previous one whole, so a
// window never sees half of one file and half of another.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/ElementTypes.h"
#include "model/ProgImage.h"

namespace merlux {

constexpr int kPlaceCount = 12;
constexpr int kLinesPerPlace = 4;
constexpr int kLineCount = 48;
constexpr int kMaxLineCount = 128;  // element table positions per line
constexpr int kGroupCount = 255;
constexpr int kControlCount = 255;
constexpr int kAlarmCount = 255;
constexpr int kLinkCount = 2000;
constexpr int kMaxOutputs = 801;
constexpr int kMaxElementOutputs = 400;
constexpr int kManualAlarmCount = 16;
constexpr int kInfoTextCount = 8;
constexpr int kMaxTimeEntries = 128;

inline constexpr const char* kVolmar3000 = "Volmar 3000";
inline constexpr const char* kVolmar1000 = "Volmar 1000";

// Header values of the open file.
struct HeaderValues {
    int fileVersion = 0;        // byte 2
    uint8_t panelTypeByte = 0;  // byte 245898
    std::string panelType;      // "Volmar 3000", "Volmar 1000" or as before (see loader)
    long groupBase = 0;         // group index g is shown as groupBase + g - 1
    long controlBase = 0;       // control index c is shown as controlBase + c
    long alarmBase = 0;         // alarm device index a is shown as alarmBase + a
    std::string installationName;
    uint8_t xmlLanguageIndex = 0;  // offset 37802

    bool IsVolmar1000() const { return panelType == kVolmar1000; }
    int PlacesRead() const { return IsVolmar1000() ? 4 : 12; }
    long GroupNumber(int index) const { return groupBase + index - 1; }
    long ControlNumber(int index) const { return controlBase + index; }
    long AlarmNumber(int index) const { return alarmBase + index; }
};

struct Place {
    int place = 0;           // 1 to 12
    uint8_t type = 0;        // `PlaceType`
    std::string moduleName;  // texts 311 to 316, "" for other codes
};

struct Line {
    int line = 0;  // 1 to 48 = 4 * (place - 1) + lineInPlace
    int place = 0;
    int lineInPlace = 0;   // 1 to 4
    int count = 0;         // `LineCount`
    int kind = 0;          // `LineKind` (4 on every line of a module of type 2)
    std::string kindName;  // print and export name (LineKindListName)
};

struct Element {
    int line = 0;  // 1 to 48
    int pos = 0;   // 1 to 127 (128) in line order
    int place = 0;
    int lineInPlace = 0;
    int sequence = 0;      // 0-based number in the file's element sequence
    uint8_t type = 0;      // `ElemType`
    std::string text;      // `ElemText`: 40 bytes, OEM converted, nothing trimmed
    uint8_t groupRaw = 0;  // `ElemGroupRaw`: group index, 0 = no group
    uint8_t number = 0;    // `ElemNumber`
    uint8_t paramA = 0;
    uint8_t paramB = 0;
    long groupNumber = 0;  // groupBase + groupRaw - 1, 0 when groupRaw is 0
    std::string addr;      // `ElemAddr` "GGG/EEE"

    std::string TypeName() const { return ElementTypeName(type); }
    std::string ShortName() const { return ShortTypeName(type); }
};

// One of 255 group rows: the raw record of index g and the decoded row g (which a
// record t naming another index fills).
struct GroupRow {
    int index = 0;                        // g, 1 to 255
    std::array<int, 9> raw{};             // `GroupRaw` columns 1 to 9: the record's bytes
    std::string rawText;                  // `GroupRaw` column 10
    std::array<std::string, 10> columns;  // `GroupTable` columns 1 to 10
    bool Used() const { return columns[0] != "0"; }
};

// `ControlTable` / `AlarmTable` row.
struct ControlRow {
    int index = 0;        // 1 to 255
    long number = 0;      // column 1
    std::string text;     // column 2
    int kind = 0;         // column 3 as a number, 0 = empty (no output names the row)
    std::string outputs;  // column 4: "name,name,Rel. 3..."
    std::string KindText() const { return kind == 0 ? std::string() : std::to_string(kind); }
};

struct ControlLink {
    int number = 0;                       // i, 1 to 2000
    std::array<uint8_t, 10> bytes{};      // bytes 0 to 9 as stored
    std::array<long, 10> raw{};           // model values after the number rules of bytes 4 and 7
    std::array<std::string, 10> columns;  // display columns 1 to 10
    bool InUse() const { return bytes[0] != 0; }
};

struct OutputRecord {
    int number = 0;                    // record number i, 1 to 801
    std::array<uint8_t, 32> r{};       // R1 to R32 = r[0] to r[31]
    std::array<std::string, 13> view;  // V1 to V13
    std::string name;                  // V33
    uint8_t R(int field) const { return r[field - 1]; }
};

// `ElementOutputs` entry: fields 1 to 6 (text 881, source kind name, source number,
// element position, place, line-in-place).
using ElementOutput = std::array<std::string, 6>;

struct ManualAlarm {
    int index = 0;       // 1 to 16
    uint8_t number = 0;  // 0 = unused
    std::string text;    // 40 bytes as Windows-1252, nothing trimmed
    bool Used() const { return number != 0; }
};

struct TimeEntry {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t day = 0;               // weekday code 0 to 8
    std::string TimeText() const;  // "HH:MM"
    std::string DayText() const;   // "Mo" ... "Mo-Fr"; "" beyond the list
};

struct TimeProgram {
    std::vector<TimeEntry> entries;
    bool complete = false;  // a 255 ended the entries within 128
};

// `DetectorList` row (quiescent value empty until read from a panel).
struct DetectorRow {
    int group = 0;    // stored group index 1 to 255
    int element = 0;  // element number within the group 1 to 128
    std::string text;
    std::string quiescent;
};

struct Installation {
    std::filesystem::path path;              // the file it was read from ("" for an image)
    std::shared_ptr<const ProgImage> image;  // the bytes it was decoded from
    HeaderValues header;

    std::vector<Place> places;             // the places read: 12, or 4 for Volmar 1000
    std::array<Line, kLineCount> lines{};  // all 48 (unread lines count 0)
    std::vector<Element> elements;         // line order
    std::array<int, kTypeClassCount> typeCounts{};
    int elementTotal = 0;  // sum of the 18 counters
    int ungrouped = 0;     // `CountUngrouped`: elements whose address is "000/000"

    std::array<GroupRow, kGroupCount> groups{};  // index g at [g - 1]
    std::vector<long> freeGroups;
    int usedGroups = 0;

    std::vector<ControlLink> links;     // all 2000, in use or not
    int linkCount = 0;                  // links in use
    std::vector<OutputRecord> outputs;  // the records read
    std::vector<ElementOutput> elementOutputs;
    std::array<ControlRow, kControlCount> controls{};  // index c at [c - 1]
    std::array<ControlRow, kAlarmCount> alarms{};

    std::array<ManualAlarm, kManualAlarmCount> manualAlarms{};
    std::array<std::string, kInfoTextCount> infoTexts;
    TimeProgram timeProgram;
    std::vector<DetectorRow> detectorList;

    bool Loaded() const { return image != nullptr; }
    const Line& LineAt(int line) const { return lines.at(line - 1); }
    // Elements of line L (1 to 48), in position order; empty for other numbers.
    std::span<const Element> ElementsOfLine(int line) const;
    // The element at line L, position k, or nullptr.
    const Element* ElementAt(int line, int pos) const;
    const GroupRow& Group(int index) const { return groups.at(index - 1); }

    // An empty model: no file open.
    static Installation Empty();

    // Line order index: elements of line L are elements[lineStart[L-1] .. lineStart[L]).
    std::array<int, kLineCount + 1> lineStart{};
};

// Address look-ups (first match in line and position order). With `pad` set both numbers
// are padded to three digits first; the address compared is group + "/" + element.
const Element* FindElementByAddress(const Installation& m, std::string_view group,
                                    std::string_view element, bool pad);
std::string ShortTypeByAddress(const Installation& m, std::string_view group,
                               std::string_view element, bool pad);
std::string XmlCodeByAddress(const Installation& m, std::string_view group,
                             std::string_view element, bool pad);
bool IsMultisensor(const Installation& m, std::string_view group, std::string_view element);
int CountUngrouped(const Installation& m);

// The group row of a shown group number (index = number - groupBase + 1), or nullptr.
const GroupRow* GroupByNumber(const Installation& m, long groupNumber);
// The entries among the first 300 of `elementOutputs` that hang on the element at place p,
// line-in-place j, position k (listed under elements of types 5 and 8 to 13).
std::vector<const ElementOutput*> ElementOutputsOf(const Installation& m, int place,
                                                   int lineInPlace, int pos);

// Info text captions in order ("Feuer", ..., "Meldung").
std::string_view InfoTextCaption(int k);  // k = 1 to 8

}  // namespace merlux
