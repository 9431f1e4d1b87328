// Tables for code pages 850 and 1252 (upper halves; the lower halves are ASCII).
#include "CodePage.h"

#include <array>

namespace merlux {
namespace {

// Indexed by byte - 0x80: entry k is the code point of byte 0x80 + k.
constexpr std::array<char16_t, 128> kCp850High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// 0x80..0x9F; 0xA0..0xFF equal their Latin-1 code points.
constexpr std::array<char16_t, 32> kCp1252Controls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Inverts a byte-to-code-point function by trying every upper byte in turn. ASCII maps to itself,
// the lowest matching byte wins, and a code point that no byte yields gives nullopt.
template <typename ToUnicode>
std::optional<uint8_t> Reverse(char32_t cp, ToUnicode toUnicode) {
    if (cp < 0x80) return static_cast<uint8_t>(cp);
    for (int b = 0x80; b <= 0xFF; ++b) {
        if (toUnicode(static_cast<uint8_t>(b)) == cp) return static_cast<uint8_t>(b);
    }
    return std::nullopt;
}

}  // namespace

char32_t Cp850ToUnicode(uint8_t byte) {
    // byte - 0x80 lies in 0..127 for every upper byte, so the index stays inside the 128 entries.
    return byte < 0x80 ? char32_t{byte} : char32_t{kCp850High[byte - 0x80]};
}

char32_t Cp1252ToUnicode(uint8_t byte) {
    // Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
    if (byte >= 0x80 && byte < 0xA0) return kCp1252Controls[byte - 0x80];
    return byte;
}

std::optional<uint8_t> UnicodeToCp850(char32_t cp) { return Reverse(cp, Cp850ToUnicode); }

std::optional<uint8_t> UnicodeToCp1252(char32_t cp) {
    // U+00A0..U+00FF map straight to the byte of the same value, which spares the search.
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<uint8_t>(cp);
    return Reverse(cp, Cp1252ToUnicode);
}

std::string OemToUtf8(std::string_view oemBytes) {
    std::string out;
    // This leaves room for growth: upper bytes take two or three UTF-8 bytes, and the string grows
    // past the reserve as needed.
    out.reserve(oemBytes.size() + oemBytes.size() / 4);
    for (char c : oemBytes) AppendUtf8(out, Cp850ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToOem(std::string_view utf8, char fallback) {
    std::string out;
    // Each code point consumes at least one input byte and yields one output byte, so the result
    // is never longer than the input.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = UnicodeToCp850(NextUtf8(utf8, i));
        out.push_back(b ? static_cast<char>(*b) : fallback);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char fallback) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto b = UnicodeToCp1252(NextUtf8(utf8, i));
        out.push_back(b ? static_cast<char>(*b) : fallback);
    }
    return out;
}

char32_t NextUtf8(std::string_view s, size_t& i) {
    // Precondition: i < s.size(); the callers loop while that holds.
    const auto b0 = static_cast<uint8_t>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and its payload bits. A continuation byte (10xxxxxx) or
    // 0xF8..0xFF leaves len at 0 and is malformed.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    }
    // A sequence cut off by the end of the text also fails.
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) ok = false;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
        // U+00E9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are as malformed as a stray continuation byte.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
               (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))) {
        ok = false;
    }
    if (!ok) {
        // Only one byte is skipped, so each byte of a bad sequence becomes its own U+FFFD; C0 80
        // yields two.
        ++i;
        return 0xFFFD;
    }
    i += len;
    return cp;
}

// Each step takes at least one byte, so there are at most s.size() code points.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(NextUtf8(s, i));
    return out;
}

// The code point's range picks the length, and the lead byte carries the top bits: U+20AC gives
// E2, 82, AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

}  // namespace merlux
