/*
 * Parses the text source of a language table: one line per text with its number, a tab and the
 * text, which may use the escapes \n and \\. Blank lines and lines starting with # are skipped.
 * ParseLangSource checks each line for number range, duplicate numbers, escapes (UnescapeText),
 * strict UTF-8 (DecodeStrictUtf8), storable characters and length, and it stops at the first
 * fault. The sequential, non-sparse form must also number its texts from 0 with no gaps and no
 * empty texts. BuiltinGermanTexts parses the embedded source once and keeps its texts as UTF-8.
 */
#include "base/LangSource.h"

#include <charconv>
#include <cstdio>

#include "base/CodePage.h"

namespace merlux {

// The German source as the build embeds it (BuiltinGermanSource.cpp, made from
// lang/lang_german.txt).
extern const std::string_view kBuiltinGermanSource;

namespace {

std::string Hex4(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Strict UTF-8 (no overlong forms, no surrogates); false on the first bad byte.
bool DecodeStrictUtf8(std::string_view s, std::u32string& out) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if (b0 >= 0xC2 && b0 <= 0xDF) {
            extra = 1, cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            extra = 2, cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            extra = 3, cp = b0 & 0x07;
        } else {
            return false;
        }
        // The whole sequence must lie inside s, so a lead byte too near the end fails.
        if (i + extra >= s.size() && extra > 0) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // The lead ranges alone still let E0 and F0 sequences be overlong and F4 sequences exceed
        // U+10FFFF, so the value is checked as well.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // out is appended to, not cleared, and keeps what was decoded before a failure.
        out.push_back(cp);
        i += 1 + extra;
    }
    return true;
}

}  // namespace

// On a bad escape the result is empty and error is set. An empty text is also a valid result, so
// callers test error. "a\nb" becomes a, a newline and b.
std::string UnescapeText(std::string_view escaped, std::string& error) {
    std::string out;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '\\') {
            out += escaped[i];
            continue;
        }
        if (i + 1 >= escaped.size()) {
            error = "a backslash ends the text (write \\\\ for a backslash)";
            return {};
        }
        const char e = escaped[++i];
        if (e == 'n') {
            out += '\n';
        } else if (e == '\\') {
            out += '\\';
        } else {
            error = std::string("unknown escape \\") + e + " (only \\n and \\\\ are known)";
            return {};
        }
    }
    return out;
}

SourceTable ParseLangSource(std::string_view bytes, bool sparse) {
    SourceTable table;
    // Every failure returns the table with no entries and "line: message" in error, so a caller
    // never sees a partly read table.
    auto fail = [&](int line, const std::string& message) {
        table.entries.clear();
        table.error = std::to_string(line) + ": " + message;
        return table;
    };
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // a BOM says nothing
    const int maxNumber = sparse ? kMaxSparseNumber : kMaxTableNumber;

    int lineNo = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        ++lineNo;
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        // CRLF line ends are accepted by dropping the trailing carriage return.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (line.front() == '#') continue;

        // Only the first tab separates the number from the text; later tabs belong to the text.
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return fail(lineNo, "expected NUMBER, a tab and the text");
        const std::string_view numberText = line.substr(0, tab);
        int number = -1;
        const auto [ptr, ec] =
            std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
        // The whole field must be digits. "12a" stops short of the tab, "" and " 12" fail to
        // parse, and "-1" parses but is refused as negative.
        if (numberText.empty() || ec != std::errc() ||
            ptr != numberText.data() + numberText.size() || number < 0)
            return fail(lineNo, "\"" + std::string(numberText) + "\" is not a text number");
        if (number > maxNumber)
            return fail(lineNo, "number " + std::to_string(number) + " is above " +
                                    std::to_string(maxNumber));
        if (const auto it = table.entries.find(number); it != table.entries.end())
            return fail(lineNo, "number " + std::to_string(number) + " already stands on line " +
                                    std::to_string(it->second.line));

        std::string escapeError;
        const std::string text = UnescapeText(line.substr(tab + 1), escapeError);
        if (!escapeError.empty()) return fail(lineNo, escapeError);
        std::u32string cps;
        if (!DecodeStrictUtf8(text, cps)) return fail(lineNo, "the text is not valid UTF-8");
        SourceEntry entry;
        entry.line = lineNo;
        // Each code point is checked after unescaping and decoding; the position in the message
        // counts code points from 1.
        for (size_t k = 0; k < cps.size(); ++k) {
            const char32_t cp = cps[k];
            // The sequential loader keeps the low byte of each unit as a Windows-1252
            // character: only characters that come back as themselves may stand in its
            // texts. Libraries read by id are decoded as UTF-16, so they take any character
            // of the basic plane (the Czech and Polish labels need it).
            const bool fits =
                sparse ? cp >= 0x01 && cp <= 0xFFFD && (cp < 0xD800 || cp > 0xDFFF)
                       : cp >= 0x01 && cp <= 0xFF &&
                             (cp < 0x80 || cp > 0x9F || Cp1252ToUnicode(uint8_t(cp)) == cp);
            if (!fits)
                return fail(lineNo, "character " + Hex4(cp) + " at position " +
                                        std::to_string(k + 1) + " cannot be stored (" +
                                        (sparse ? "only U+0001 to U+FFFD"
                                                : "only U+0001 to U+00FF without the control "
                                                  "characters U+0080 to U+009F") +
                                        ")");
            // fits caps cp at U+FFFD, so it always fits in one UTF-16 unit.
            entry.text.push_back(static_cast<char16_t>(cp));
        }
        if (entry.text.size() > kMaxTextLength)
            return fail(lineNo, "the text has " + std::to_string(entry.text.size()) +
                                    " characters, at most " + std::to_string(kMaxTextLength) +
                                    " are allowed");
        // Sparse tables may hold empty texts.
        if (entry.text.empty() && !sparse)
            return fail(lineNo, "text " + std::to_string(number) +
                                    " is empty, and an empty text would end the table");
        table.entries.emplace(number, std::move(entry));
    }

    if (table.entries.empty()) return fail(lineNo, "the source holds no text");
    if (!sparse) {
        // Numbers must run 0, 1, 2 and on without gaps: entries 0, 1 and 4 fail at 4, with texts 2
        // to 3 missing.
        int expected = 0;
        for (const auto& [number, entry] : table.entries) {
            if (number != expected)
                return fail(entry.line, "text " + std::to_string(expected) +
                                            (number - expected > 1
                                                 ? " to " + std::to_string(number - 1) + " are"
                                                 : " is") +
                                            " missing before " + std::to_string(number) +
                                            ", and a missing text would end the table");
            ++expected;
        }
    }
    return table;
}

const LangTable& BuiltinGermanTexts() {
    // The table is built on the first call and kept; C++ initialises a function-local static only
    // once, even when threads race.
    static const LangTable table = [] {
        LangTable t;
        // The build refuses a source langtool refuses, so this parse cannot fail here.
        for (const auto& [n, entry] : ParseLangSource(kBuiltinGermanSource, false).entries) {
            std::string utf8;
            // Each UTF-16 unit is a whole code point here, because parsed texts hold no
            // surrogates.
            for (char16_t u : entry.text) AppendUtf8(utf8, char32_t(u));
            t.Set(n, std::move(utf8));
        }
        return t;
    }();
    return table;
}

}  // namespace merlux
