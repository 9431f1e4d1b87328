// How a language library holds its texts, as far as the loader relies on it: the resource
// data entries (16 bytes each, code page 1252 stored as E4 04 in their bytes 8 and 9) stand
// back to back; the string data begins right after the last entry; each string is a 16-bit
// count and that many UTF-16LE units; "PA" may pad between blocks; a count of 0 ends it.
#include "LangText.h"

#include <optional>

#include "CodePage.h"
#include "Files.h"

namespace merlux {

const std::string& LangTable::operator[](int n) const {
    static const std::string kEmpty;
    if (n < 0 || n >= kLangTextCount) return kEmpty;
    return texts_[static_cast<size_t>(n)];
}

void LangTable::Set(int n, std::string text) {
    if (n >= 0 && n < kLangTextCount) texts_[static_cast<size_t>(n)] = std::move(text);
}

void LangTable::Clear() {
    for (auto& t : texts_) t.clear();
}

LangTable& LangTexts() {
    static LangTable table;
    return table;
}

const std::string& LangText(int n) { return LangTexts()[n]; }

std::string LangTextOr(int n, std::string_view fallback) {
    const std::string& t = LangText(n);
    return t.empty() ? std::string(fallback) : t;
}

long FindLanguageStart(std::span<const uint8_t> data) {
    const size_t size = data.size();
    for (size_t k = 0; k + 1 < size; ++k) {
        if (data[k] != 0xE4 || data[k + 1] != 0x04) continue;
        // Another entry follows 16 bytes on while the table goes on; a byte beyond the
        // end counts as "not another entry".
        const bool nextEntry = k + 16 < size && data[k + 16] == 0xE4;
        if (!nextEntry) return static_cast<long>(k + 8);
    }
    return -1;
}

std::optional<std::vector<std::string>> ParseLanguageTable(std::span<const uint8_t> data,
                                                           int lastIndex, bool stopAtZeroCount) {
    const long start = FindLanguageStart(data);
    if (start < 0) return std::nullopt;
    const size_t size = data.size();
    size_t s = static_cast<size_t>(start);
    std::vector<std::string> texts;
    for (int n = 0; n <= lastIndex; ++n) {
        if (s >= size) break;
        const size_t count = data[s];
        // The count's high byte and each unit's bytes lie in s+1 .. s+2L; the walk takes
        // every non-zero byte there as one 1252 character.
        if (s + 2 * count >= size) break;  // the text runs past the end
        std::string text;
        for (size_t i = s + 1; i <= s + 2 * count; ++i) {
            if (data[i] != 0) AppendUtf8(text, Cp1252ToUnicode(data[i]));
        }
        s += 2 * count + 2;
        if (s + 1 < size && data[s] == 'P' && data[s + 1] == 'A') s += 2;
        texts.push_back(std::move(text));
        if (s >= size) break;
        if (s + 1 >= size || (data[s] == 0 && data[s + 1] == 0)) break;
        if (stopAtZeroCount && data[s] == 0) break;
    }
    return texts;
}

bool LoadLanguageFile(const std::filesystem::path& langFolder, const std::string& fileName,
                      LangTable& into) {
    const auto bytes = ReadWholeFile(langFolder / fileName);
    if (!bytes) return false;
    const auto texts = ParseLanguageTable(*bytes, kLangTextCount - 1);
    if (!texts) return false;
    for (size_t n = 0; n < texts->size(); ++n) into.Set(static_cast<int>(n), (*texts)[n]);
    return true;
}

std::string ReadLanguageText(int n, const std::filesystem::path& langFolder,
                             const std::string& fileName) {
    if (n < 0 || n > kReadLanguageLimit) return {};
    const auto bytes = ReadWholeFile(langFolder / fileName);
    if (!bytes) return {};
    const auto texts = ParseLanguageTable(*bytes, kReadLanguageLimit, true);
    if (!texts || static_cast<size_t>(n) >= texts->size()) return {};
    return (*texts)[static_cast<size_t>(n)];
}

}  // namespace merlux
