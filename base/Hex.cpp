/*
 * Hexadecimal parsing and formatting. CharToHex relies on CodePage to decode the UTF-8 and to find
 * the character's Windows-1252 byte.
 */
#include "Hex.h"

#include "CodePage.h"

namespace merlux {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

int32_t HexToNumber(std::string_view text) {
    if (text.size() >= 2 && ((text[0] == '0' && (text[1] == 'X' || text[1] == 'x')) ||
                             (text[0] == '&' && (text[1] == 'H' || text[1] == 'h')))) {
        text.remove_prefix(2);
    }
    uint32_t value = 0;
    size_t digits = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        // "1FZ" stops at Z and gives 31.
        if (d < 0) break;
        // Leading zeros count as digits too: "000000001" has nine digits and gives 0.
        if (++digits > 8) return 0;  // overflow: the conversion fails
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    if (digits == 0) return 0;
    // The digit count, not the value, picks the width: "FFFF" gives -1 but "0FFFF" gives 65535.
    if (digits <= 4) return static_cast<int16_t>(static_cast<uint16_t>(value));
    return static_cast<int32_t>(value);
}

std::string CharToHex(std::string_view utf8) {
    if (utf8.empty()) return {};
    const std::u32string cps = DecodeUtf8(utf8);
    // Only the first code point counts: "é" is U+00E9, Windows-1252 byte E9, and gives "E9".
    const auto byte = UnicodeToCp1252(cps.front());
    return ByteToHex(byte ? *byte : static_cast<uint8_t>('?'));
}

std::string ByteToHex(uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 0x0F]};
}

std::string HexPairToDecimal(std::string_view pair, bool pad) {
    auto value = [&](size_t i) {
        if (i >= pair.size()) return 0;
        const char c = pair[i];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    const int first = value(0);
    const int second = value(1);
    // A leading "0" yields the second digit alone: "07" with pad gives "07" and "0A" gives "10";
    // otherwise "1A" gives 26.
    if (!pair.empty() && pair[0] == '0') {
        std::string s = std::to_string(second);
        return (pad && second < 10) ? "0" + s : s;
    }
    return std::to_string(16 * first + second);
}

}  // namespace merlux
