/*
 * Small text conversions used across the program: fixed-width number padding, strict whole-number
 * parsing, UTF-8 filtering and upper-casing, JSON string quoting and local dates. Text is decoded
 * to code points with DecodeUtf8 and written back with AppendUtf8. One case rule, FoldCase, serves
 * both the case-blind FilterChars and ToUpperLatin1.
 */
#include "Text.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "CodePage.h"

namespace merlux {
namespace {

// Upper-cases within ASCII and Latin-1. a to z and U+00E0 to U+00FE lose 32, except U+00F7, and
// U+00FF becomes U+0178. ß (U+00DF) lies below the range and stays; é (U+00E9), for example, gives
// U+00C9.
char32_t FoldCase(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

}  // namespace

std::string Pad3(long number) {
    // The common case, 0 to 999, without building the digits apart first.
    if (number >= 0 && number <= 999) {
        const char d[3] = {static_cast<char>('0' + number / 100),
                           static_cast<char>('0' + number / 10 % 10),
                           static_cast<char>('0' + number % 10)};
        return std::string(d, 3);
    }
    const std::string digits = std::to_string(number);
    if (number < 10) return "00" + digits;
    if (number < 100) return "0" + digits;
    return digits;
}

std::optional<int> WholeNumber(std::string_view text) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    // from_chars takes an optional minus but no plus sign or blanks. It reports out of range
    // beyond int, and a stop before the end means trailing characters; each of these cases gives
    // nothing.
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return v;
}

std::string Pad3Text(std::string_view typed) {
    // At most nine digits keep the value below 10^9, so stol cannot overflow even a 32-bit long.
    // Longer text, or text with any non-digit, is returned unchanged.
    if (typed.empty() || typed.size() > 9) return std::string(typed);
    for (char c : typed) {
        if (c < '0' || c > '9') return std::string(typed);
    }
    return Pad3(std::stol(std::string(typed)));
}

std::string Pad2(long number) {
    const std::string digits = std::to_string(number);
    return number >= 0 && number < 10 ? "0" + digits : digits;
}

std::string AddressText(long group, long element) {
    // "GGG/EEE" in place for the usual numbers: every element of a file gets one.
    if (group >= 0 && group <= 999 && element >= 0 && element <= 999) {
        const char a[7] = {
            static_cast<char>('0' + group / 100),   static_cast<char>('0' + group / 10 % 10),
            static_cast<char>('0' + group % 10),    '/',
            static_cast<char>('0' + element / 100), static_cast<char>('0' + element / 10 % 10),
            static_cast<char>('0' + element % 10)};
        return std::string(a, 7);
    }
    return Pad3(group) + "/" + Pad3(element);
}

std::string FilterChars(std::string_view text, std::string_view set, bool keep, CompareMode mode) {
    // In Text mode the set is folded once here, and each character of the text is folded before
    // the lookup. The original character is the one kept: "aBc" with set "b" and keep gives "B".
    std::u32string chars = DecodeUtf8(set);
    if (mode == CompareMode::Text) {
        std::transform(chars.begin(), chars.end(), chars.begin(), FoldCase);
    }
    std::string out;
    for (char32_t c : DecodeUtf8(text)) {
        const char32_t probe = mode == CompareMode::Text ? FoldCase(c) : c;
        const bool inSet = chars.find(probe) != std::u32string::npos;
        if (inSet == keep) AppendUtf8(out, c);
    }
    return out;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char32_t c : DecodeUtf8(utf8)) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    AppendUtf8(out, c);
                }
        }
    }
    return out + "\"";
}

std::string LocalTimeText(const char* strftimeFormat) {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64];
    // localtime_r fills this local tm rather than a shared one. strftime returns 0 when the result
    // does not fit into the 64 bytes, so an oversized format gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, strftimeFormat, &tm);
    return std::string(buf, n);
}

std::string TodayText() { return LocalTimeText("%d.%m.%Y"); }

std::string ToUpperLatin1(std::string_view utf8) {
    std::string out;
    for (char32_t c : DecodeUtf8(utf8)) AppendUtf8(out, FoldCase(c));
    return out;
}

}  // namespace merlux
