// Text-table sources of the language libraries: one "NUMBER<TAB>text" entry a line, read
// and checked against everything the sequential loader relies on before any byte is built.
// langtool builds the libraries from them; the program keeps the German source built in as
// the table it falls back on when no library can be loaded.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/LangText.h"

namespace merlux {

constexpr int kMaxTableNumber = kLangTextCount - 1;  // the loader fills entries 0 to that
constexpr int kMaxSparseNumber = 65535;              // largest string id a resource table can hold
constexpr size_t kMaxTextLength = 255;               // the loader reads only the count's low byte

struct SourceEntry {
    std::u16string
        text;      // one UTF-16 unit per character: 0x01..0xFF, or the basic plane when sparse
    int line = 0;  // source line, for messages
};

struct SourceTable {
    std::map<int, SourceEntry> entries;  // by number
    std::string error;                   // "LINE: message" on refusal, else empty
};

// `sparse` allows gaps between numbers and empty texts: for libraries that are read by
// string id rather than walked from text 0.
SourceTable ParseLangSource(std::string_view bytes, bool sparse);

// The German texts built into the program (lang/lang_german.txt, parsed once): what the
// program shows when no language library can be loaded.
const LangTable& BuiltinGermanTexts();

// Undoes the two escapes of a source text ("\n", "\\"); "" with `error` set otherwise.
std::string UnescapeText(std::string_view escaped, std::string& error);

}  // namespace merlux
