// The two reference windows that need neither a panel nor a programming file: the element
// identifiers a line reports (with symbol and meaning) and the catalogue of the panel's
// error codes (what the two "Spezifizierung" values and the code itself mean).
#pragma once

#include <string>
#include <vector>

#include "shell/GridData.h"

namespace merlux::shell {

struct IdentifierRow {
    const char* identifier;  // cell text as the window writes it ("00H", "0Ch", ...)
    int symbol;              // picture index in the trees' image list
    int meaningText;         // LangText number
};
// The 22 identifiers in the window's order.
const std::vector<IdentifierRow>& IdentifierTable();
// "Elementkennungen": an empty fixed column, symbol (its picture index as text), identifier
// and meaning; every row 500 twips high, the visible columns centred.
GridData IdentifierGrid();

struct CatalogueCode {
    bool heading = false;  // a yellow band across the row holding `description`
    std::string code;      // five digits
    std::string spec1;     // "0" when the code does not use it; lines joined by "\n"
    std::string spec2;
    std::string description;
    int heightTwips = 500;
};
// The catalogue: 7 heading rows and 111 codes in the window's order.
const std::vector<CatalogueCode>& ErrorCodeCatalogue();
// The code row of `code` ("00209"), or nullptr.
const CatalogueCode* FindCatalogueCode(const std::string& code);
// "Errorlisting Codes": a narrow empty column 0, then code, "Spezifizierung" 1 and 2 and
// description; heading rows are yellow bands.
GridData ErrorCodeGrid();
inline constexpr uint32_t kErrorHeadingYellow = kNodeYellow;

}  // namespace merlux::shell
