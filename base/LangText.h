// The language text table: numbered texts, filled once at start-up from a language
// library. The library is read as plain bytes, never loaded as code: the loader only
// relies on how its string table lies in the file (see LangText.cpp).
// Texts 0 to 1400 are the classic table; 1401 onward number captions it left in fixed
// German. A library without them leaves those entries empty, and the windows then show
// the German wording (TextOr).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace merlux {

constexpr int kLangTextCount = 1601;     // entries 0 to 1600
constexpr int kReadLanguageLimit = 800;  // ReadLanguageText looks at texts 0 to 800

class LangTable {
  public:
    // Entry n, or an empty text when n is out of range or was not supplied.
    const std::string& operator[](int n) const;
    void Set(int n, std::string text);
    void Clear();

  private:
    std::array<std::string, kLangTextCount> texts_;
};

// The program's one table, read-only once start-up has filled it.
LangTable& LangTexts();
// Text n of the program's table (UTF-8).
const std::string& LangText(int n);
// Text n, or `fallback` when the table has no text n (a language file that lacks it).
std::string LangTextOr(int n, std::string_view fallback);

// Offset of the first string count, or -1 when the bytes hold no string table.
long FindLanguageStart(std::span<const uint8_t> data);

// Walks the string table from entry 0 up to `lastIndex` and returns the texts (UTF-8).
// `stopAtZeroCount` adds the stop of ReadLanguageText (low byte of the next count is 0).
// Never reads past the data: a truncated table ends at its last whole text. Returns
// nothing when no start is found.
std::optional<std::vector<std::string>> ParseLanguageTable(std::span<const uint8_t> data,
                                                           int lastIndex,
                                                           bool stopAtZeroCount = false);

// Fills `into` from the library `fileName` in `langFolder`. A missing, unreadable or
// startless file leaves `into` untouched and returns false.
bool LoadLanguageFile(const std::filesystem::path& langFolder, const std::string& fileName,
                      LangTable& into = LangTexts());

// Text n (0 to 800) of a library without touching the program's table; "" when the
// library has fewer texts or cannot be read.
std::string ReadLanguageText(int n, const std::filesystem::path& langFolder,
                             const std::string& fileName);

}  // namespace merlux
