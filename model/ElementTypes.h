// The element type table and the small name tables of places, lines and parameters that
// every view, printout and export shares.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace merlux {

constexpr int kTypeClassCount = 18;  // statistics classes of the overview

struct ElementTypeInfo {
    int code = 0;
    std::string_view shortName;  // lists, printouts, spreadsheet export ("WM", "OM", ...)
    int textNumber = 0;          // long name (LangText)
    int statClass = 0;           // 1 to 18, 0 = counted in no class
    std::string_view device;     // device designation of the project export
    std::string_view code2;      // two-digit device code of the XML export
};

// The row of a type code, or nullptr for 0, 21 and codes above 24.
const ElementTypeInfo* FindElementType(int code);
// Long name (LangText); "" for codes without a row.
std::string ElementTypeName(int code);
// Short name; "" for codes without a row.
std::string ShortTypeName(int code);
// Codes 5 and 8 to 13: elements that drive outputs (listed under the element).
bool DrivesOutputs(int code);
bool IsMultisensorType(int code);  // code 24

// The type code of statistics class c (1 to 18), in the overview's order.
int TypeOfClass(int statClass);
// Statistics frame: the icon tooltip of class c, and the filter text its icon applies
// (LangText number, 0 = the icon filters nothing).
std::string_view ClassTooltip(int statClass);
// The language text of that tooltip (0 for no class); the German one stands in for it.
int ClassTooltipText(int statClass);
int ClassFilterText(int statClass);

// Parameter names: text 359 + A (0 to 42), text 402 + B (0 to 31), "" otherwise.
std::string ParamAName(int value);
std::string ParamBName(int value);

// Line kind names. The print and export selections: 0 -> 317, 1 and 2 -> 318, 3 -> 319,
// 4 -> 320. The installation tree: 0 -> 317, 1 -> 333, 2 -> 334, 3 -> 319, 4 -> 320.
// Other codes give "".
std::string LineKindListName(int kind);
std::string LineKindTreeName(int kind);
int LineKindTreeImage(int kind);  // 31, 31, 32, 31, 29; 31 for other codes

// Module name of a place type: 0 to 5 -> texts 311 to 316, "" otherwise.
std::string ModuleName(int placeType);
int PlaceTypeImage(int placeType);  // 30, 27, 29, 26, 28, 27 for 0 to 5; 30 otherwise

}  // namespace merlux
