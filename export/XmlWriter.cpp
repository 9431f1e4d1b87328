/*
 * Serialises XML in the order it is written. Start pushes the name on open_ and leaves the start
 * tag open so that Attribute can extend it. The next Start, TextElement or End closes that tag,
 * and End self-closes an element that received no content. Indentation is two spaces per open
 * element, and Escape drops characters outside XML 1.0.
 */
#include "export/XmlWriter.h"

#include "base/CodePage.h"

namespace merlux {

namespace {

// This is the XML 1.0 Char range. Surrogates, U+FFFE, U+FFFF and most control characters fail it
// and are dropped.
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string Escape(std::string_view utf8, bool attribute) {
    std::string out;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (!XmlChar(c)) continue;
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                // Quotes need escaping only inside the double-quoted attribute values this writer
                // produces.
                out += attribute ? "&quot;" : "\"";
                break;
            // Inside attributes line breaks and tabs would be normalised to blanks.
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\r':
                // Carriage returns are escaped in text too, because a parser turns a raw CR into a
                // line feed.
                out += "&#13;";
                break;
            default:
                AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace

std::string XmlWriter::EscapeText(std::string_view utf8) { return Escape(utf8, false); }
std::string XmlWriter::EscapeAttribute(std::string_view utf8) { return Escape(utf8, true); }

XmlWriter::XmlWriter() { out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"; }

void XmlWriter::CloseStartTag() {
    if (startTagOpen_) {
        out_ += ">\n";
        startTagOpen_ = false;
    }
}

void XmlWriter::Start(std::string_view name) {
    CloseStartTag();
    out_ += std::string(2 * open_.size(), ' ') + "<" + std::string(name);
    open_.emplace_back(name);
    startTagOpen_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
    // Once the start tag is closed, the call adds nothing rather than placing the attribute inside
    // content.
    if (!startTagOpen_) return;
    out_ += " " + std::string(name) + "=\"" + EscapeAttribute(value) + "\"";
}

void XmlWriter::TextElement(std::string_view name, std::string_view text) {
    CloseStartTag();
    const std::string indent(2 * open_.size(), ' ');
    if (text.empty()) {
        out_ += indent + "<" + std::string(name) + "/>\n";
    } else {
        out_ += indent + "<" + std::string(name) + ">" + EscapeText(text) + "</" +
                std::string(name) + ">\n";
    }
}

void XmlWriter::End() {
    if (open_.empty()) return;
    if (startTagOpen_) {
        out_ += "/>\n";
        startTagOpen_ = false;
    } else {
        // The closing tag is indented one level less than the current depth, matching its start
        // tag.
        out_ += std::string(2 * (open_.size() - 1), ' ') + "</" + open_.back() + ">\n";
    }
    open_.pop_back();
}

const std::string& XmlWriter::Finish() {
    while (!open_.empty()) End();
    return out_;
}

}  // namespace merlux
