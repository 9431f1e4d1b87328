// The RTF writer.
#include "base/Rtf.h"

#include <cstdint>

#include "base/CodePage.h"

namespace merlux {

std::string RtfDocument(std::string_view utf8, const RtfOptions& options) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    for (char c : options.fontName) {
        if (c != ';' && c != '{' && c != '}' && c != '\\') out += c;
    }
    out += ";}}\n\\pard\\f0\\fs" + std::to_string(options.fontHalfPoints) + " ";
    const std::u32string text = DecodeUtf8(utf8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            out += "\\par\n";
        } else if (c == U'\n') {
            out += "\\par\n";
        } else if (c == U'\t') {
            out += "\\tab ";
        } else if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            continue;  // other control characters have no place in the text
        } else if (const auto b = UnicodeToCp1252(c); b && *b >= 0x80) {
            static const char* hex = "0123456789abcdef";
            out += "\\'";
            out += hex[*b >> 4];
            out += hex[*b & 15];
        } else {
            // RTF's \u takes a signed 16-bit number; beyond the BMP a "?" stands alone.
            if (c <= 0xFFFF) {
                out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(c))) + "?";
            } else {
                out += "?";
            }
        }
    }
    out += "\n}\n";
    return out;
}

}  // namespace merlux
