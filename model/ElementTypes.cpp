// The element type table and the name tables of places, lines and parameters.
#include "model/ElementTypes.h"

#include "base/LangText.h"

namespace merlux {

namespace {

// Each row is {code, shortName, textNumber, statClass, device, code2}. Codes run 1 to 20, then 22
// to 24, so code 21 has no row and FindElementType(21) returns nullptr. Classes 1 to 18 each
// appear on exactly one row. Codes 7, 15, 20, 22 and 23 carry class 0.
constexpr std::array<ElementTypeInfo, 23> kTypes{{
    {1, "WM", 336, 1, "W3S1", "02"},          {2, "OM", 337, 2, "OR3S1", "04"},
    {3, "IM", 338, 3, "IR2S1", "08"},         {4, "HM", 339, 4, "HM3S1", "12"},
    {5, "HLA", 340, 5, "HLA", "15"},          {6, "ADK/UAK", 341, 6, "ADK/UAK", "16"},
    {7, "ADS", 342, 0, "ADS", "17"},          {8, "EANÜ", 343, 7, "EANÜ", "20"},
    {9, "EAÜ/ÜA", 344, 8, "EAÜ/ÜA", "21"},    {10, "EAÜ/ÜE", 345, 9, "EAÜ/ÜE", "22"},
    {11, "LAV 1", 346, 10, "LAV 1", "25"},    {12, "LAV 2", 347, 11, "LAV 2", "26"},
    {13, "ALANZ", 348, 12, "ALANZ", "28"},    {14, "E o. K", 349, 13, "E o. K", "00"},
    {15, "ADS-E.", 350, 0, "ADS-E.", "00"},   {16, "HM ZL", 351, 14, "HM ZL", "00"},
    {17, "AM ZL", 352, 15, "AM ZL", "00"},    {18, "HLA ZL", 353, 16, "HLA ZL", "00"},
    {19, "ADK ZL", 354, 17, "ADK ZL", "00"},  {20, "E ü. ZL", 355, 0, "E ü. ZL", "00"},
    {22, "A ü. ZL", 356, 0, "A ü. ZL", "00"}, {23, "A nü. ZL", 357, 0, "A nü. ZL", "00"},
    {24, "MS", 358, 18, "MS3S1", "01"},
}};

// One icon of the statistics frame: its tooltip and the LangText number of the filter it applies,
// where 0 means the icon filters nothing.
struct ClassRow {
    std::string_view tooltip;
    int filterText;
};

// Rows stand in the frame's tooltip order, not in class order, so they are reached only through
// kTooltipOfClass.
constexpr std::array<ClassRow, kTypeClassCount> kClasses{{
    {"Wärmemelder anzeigen", 336},
    {"Optische Melder anzeigen", 337},
    {"I-Melder anzeigen", 338},
    {"Handmelder anzeigen", 339},
    {"HLA anzeigen", 340},
    {"ADK/UAK anzeigen", 341},
    {"EANÜ anzeigen", 343},
    {"EAÜ überwachter Ausgang anzeigen", 344},
    {"EAÜ überwachter Eingang anzeigen", 345},
    {"LAV 1 anzeigen", 346},
    {"LAV 2 anzeigen", 347},
    {"ALANZ anzeigen", 348},
    {"Multisensor anzeigen", 358},
    {"Element ohne Kennung anzeigen", 0},
    {"Handmelder ZL anzeigen", 0},
    {"Automatischer Melder ZL anzeigen", 0},
    {"HLA ZL anzeigen", 0},
    {"ADK ZL anzeigen", 0},
}};

// Multisensor is class 18 but its icon sits after ALANZ in the frame's tooltip table.
constexpr std::array<int, kTypeClassCount> kTooltipOfClass{0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                           9, 10, 11, 13, 14, 15, 16, 17, 12};

}  // namespace

// Linear scan of the 23 rows. The returned pointer points into the static table, so it stays valid
// for the whole program.
const ElementTypeInfo* FindElementType(int code) {
    for (const auto& t : kTypes) {
        if (t.code == code) return &t;
    }
    return nullptr;
}

std::string ElementTypeName(int code) {
    const auto* t = FindElementType(code);
    return t ? LangText(t->textNumber) : std::string();
}

std::string ShortTypeName(int code) {
    const auto* t = FindElementType(code);
    return t ? std::string(t->shortName) : std::string();
}

bool DrivesOutputs(int code) { return code == 5 || (code >= 8 && code <= 13); }
bool IsMultisensorType(int code) { return code == 24; }

// The statClass != 0 guard keeps the class-0 rows from answering, so class 0 and any class outside
// 1 to 18 give 0. For example, class 7 gives code 8 and class 18 gives code 24.
int TypeOfClass(int statClass) {
    for (const auto& t : kTypes) {
        if (t.statClass == statClass && statClass != 0) return t.code;
    }
    return 0;
}

// The class is mapped to its table row first: class 12 reads row 11 (ALANZ), class 13 reads row 13
// ("Element ohne Kennung"), and class 18 reads row 12 (Multisensor).
std::string_view ClassTooltip(int statClass) {
    if (statClass < 1 || statClass > kTypeClassCount) return {};
    return kClasses[kTooltipOfClass[statClass - 1]].tooltip;
}

// Numbers follow the row order, not the class order: class 18 gives 1420 + 12 = 1432 and class 13
// gives 1433, so all values lie in 1420 to 1437.
int ClassTooltipText(int statClass) {
    constexpr int kFirstTooltipText = 1420;  // the tooltips in their table order
    if (statClass < 1 || statClass > kTypeClassCount) return 0;
    return kFirstTooltipText + kTooltipOfClass[statClass - 1];
}

// Classes 14 to 17 reach rows whose filterText is 0, and so does class 13; class 18 gives 358.
int ClassFilterText(int statClass) {
    if (statClass < 1 || statClass > kTypeClassCount) return 0;
    return kClasses[kTooltipOfClass[statClass - 1]].filterText;
}

// A values 0 to 42 give texts 359 to 401, which ends just below the B range that starts at 402.
std::string ParamAName(int value) {
    return value >= 0 && value <= 42 ? LangText(359 + value) : std::string();
}

std::string ParamBName(int value) {
    return value >= 0 && value <= 31 ? LangText(402 + value) : std::string();
}

// Kinds 1 and 2 share text 318 here; the tree version below tells them apart.
std::string LineKindListName(int kind) {
    static constexpr int kTexts[] = {317, 318, 318, 319, 320};
    return kind >= 0 && kind <= 4 ? LangText(kTexts[kind]) : std::string();
}

std::string LineKindTreeName(int kind) {
    static constexpr int kTexts[] = {317, 333, 334, 319, 320};
    return kind >= 0 && kind <= 4 ? LangText(kTexts[kind]) : std::string();
}

int LineKindTreeImage(int kind) {
    static constexpr int kImages[] = {31, 31, 32, 31, 29};
    return kind >= 0 && kind <= 4 ? kImages[kind] : 31;
}

// Out-of-range codes give "" here, while PlaceTypeImage below falls back to 30, the same image as
// type 0.
std::string ModuleName(int placeType) {
    return placeType >= 0 && placeType <= 5 ? LangText(311 + placeType) : std::string();
}

int PlaceTypeImage(int placeType) {
    static constexpr int kImages[] = {30, 27, 29, 26, 28, 27};
    return placeType >= 0 && placeType <= 5 ? kImages[placeType] : 30;
}

}  // namespace merlux
