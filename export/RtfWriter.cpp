/*
 * Turns a RichDocument into RTF text and writes it to a byte sink or a file. RtfEscape encodes
 * each run's text, and WriteRtf wraps the runs in a Windows-1252 header with a single font entry
 * named by the document.
 */
#include "export/RtfWriter.h"

#include <cstdio>

#include "base/CodePage.h"

namespace merlux {

std::string RichDocument::PlainText() const {
    std::string out;
    for (const auto& p : paragraphs) {
        // Run texts are joined as they are, so tabs and line feeds inside a run stay in the plain
        // text; every paragraph, including the last, ends with a line feed.
        for (const auto& r : p) out += r.text;
        out += '\n';
    }
    return out;
}

std::string RtfEscape(const std::string& utf8) {
    std::string out;
    char buf[16];
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp < 0x20 || cp == 0x7F) {
            continue;
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const auto b = UnicodeToCp1252(cp)) {
            std::snprintf(buf, sizeof buf, "\\'%02x", *b);
            out += buf;
        } else {
            auto unit = [&](unsigned u) {
                std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<int16_t>(u)));
                out += buf;
            };
            // U+1F600 gives v = 0xF600 and the pair 0xD83D, 0xDE00.
            if (cp > 0xFFFF) {
                const char32_t v = cp - 0x10000;
                unit(0xD800 + (v >> 10));
                unit(0xDC00 + (v & 0x3FF));
            } else {
                unit(cp);
            }
        }
    }
    return out;
}

void WriteRtf(const RichDocument& doc, ByteSink& sink) {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 " +
                      RtfEscape(doc.fontName) + ";}}\n\\uc1\\pard\\f0\\fs24\n";
    for (const auto& p : doc.paragraphs) {
        for (const auto& r : p) {
            out += r.bold ? "\\b" : "\\b0";
            // RTF sizes are in half points, so 12 points is \fs24. Each run restates bold and
            // size, so no run inherits them from the run before.
            out += "\\fs" + std::to_string(r.pointSize * 2) + ' ';
            out += RtfEscape(r.text);
        }
        out += "\\par\n";
    }
    out += "}\n";
    sink.Write(out);
}

std::string SaveRtf(const RichDocument& doc, const std::filesystem::path& path) {
    FileSink sink(path);
    WriteRtf(doc, sink);
    return sink.Commit();
}

}  // namespace merlux
