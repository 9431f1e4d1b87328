// The RTF writers.
#include "base/Rtf.h"

#include <cstdint>

#include "base/CodePage.h"
#include "base/Files.h"

namespace merlux {
namespace {

std::string Header(const std::string& fontName, int halfPoints) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil\\fcharset0 ";
    for (char c : fontName) {
        if (c != ';' && c != '{' && c != '}' && c != '\\') out += c;
    }
    return out + ";}}\n\\pard\\f0\\fs" + std::to_string(halfPoints) + " ";
}

}  // namespace

std::string RtfEscape(std::string_view utf8) {
    std::string out;
    static const char* hex = "0123456789abcdef";
    auto unit = [&out](unsigned u) {
        // RTF's \u takes a signed 16-bit number.
        out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(u))) + "?";
    };
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\t') {
            out += "\\tab ";
        } else if (c == U'\n') {
            out += "\\line ";
        } else if (c == U'\\' || c == U'{' || c == U'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            continue;  // other control characters have no place in the text
        } else if (const auto b = UnicodeToCp1252(c); b && *b >= 0x80) {
            out += "\\'";
            out += hex[*b >> 4];
            out += hex[*b & 15];
        } else if (c <= 0xFFFF) {
            unit(c);
        } else {
            const char32_t v = c - 0x10000;
            unit(0xD800 + (v >> 10));
            unit(0xDC00 + (v & 0x3FF));
        }
    }
    return out;
}

std::string RtfDocument(std::string_view utf8, const RtfOptions& options) {
    std::string out = Header(options.fontName, options.fontHalfPoints);
    size_t from = 0;
    // Runs on an empty text too, giving just the header and the closing brace. Example: "a\r\nb"
    // gives "a\par\nb", because CR LF moves from on by 2 and a lone CR or LF by 1.
    while (from <= utf8.size()) {
        const size_t end = utf8.find_first_of("\r\n", from);
        out += RtfEscape(utf8.substr(from, end == std::string_view::npos ? utf8.npos : end - from));
        if (end == std::string_view::npos) break;
        out += "\\par\n";
        from = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
    }
    out += "\n}\n";
    return out;
}

std::string RichDocument::PlainText() const {
    std::string out;
    for (const auto& p : paragraphs) {
        for (const auto& r : p) out += r.text;
        out += '\n';
    }
    return out;
}

std::string RtfRichDocument(const RichDocument& doc) {
    // The header sets 12 points. Each run then sets its own bold state and size, with \fs in half
    // points, so no run inherits from the run before.
    std::string out = Header(doc.fontName, 24) + "\n";
    for (const auto& p : doc.paragraphs) {
        for (const auto& r : p) {
            out += r.bold ? "\\b" : "\\b0";
            out += "\\fs" + std::to_string(r.pointSize * 2) + ' ';
            out += RtfEscape(r.text);
        }
        out += "\\par\n";
    }
    return out + "}\n";
}

std::string SaveRtf(const RichDocument& doc, const std::filesystem::path& path) {
    return WriteFileAtomically(path, RtfRichDocument(doc));
}

}  // namespace merlux
