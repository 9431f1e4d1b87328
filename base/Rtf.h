// Texts as RTF documents, the format the event memory, the captures, the logs and the
// detector overview are saved in: plain text, or paragraphs of bold or plain runs in a
// point size. The writers return the bytes; one place writes the file, so tests compare
// bytes without a disk.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace merlux {

struct RtfOptions {
    std::string fontName = "Arial";
    int fontHalfPoints = 20;  // 10 point
};

// `utf8`: the text; CR LF, a lone LF and a lone CR each end a paragraph, a tab stays a
// tab. Characters are written as Windows-1252, others as \u escapes with "?" for readers
// that do not know them.
std::string RtfDocument(std::string_view utf8, const RtfOptions& options = {});

struct RichRun {
    std::string text;  // UTF-8; '\t' is a tab, a line feed a line break within the paragraph
    bool bold = false;
    int pointSize = 12;
};

using RichParagraph = std::vector<RichRun>;  // an empty paragraph is an empty line

struct RichDocument {
    std::string fontName = "Arial";
    std::vector<RichParagraph> paragraphs;
    // The document's text as a reader shows it: runs joined, one line per paragraph.
    std::string PlainText() const;
};

// The text escaped for an RTF body: "\\", "{", "}" escaped; characters of Windows-1252
// above 127 as \'hh; others as \uN? (N the signed 16-bit UTF-16 unit, a surrogate pair for
// characters beyond the basic plane); tab as \tab, line feed as \line; carriage returns and
// other control characters (a text field's 0 padding) left out.
std::string RtfEscape(std::string_view utf8);

std::string RtfRichDocument(const RichDocument& doc);
// Writes the document to `path` without ever leaving half a file; "" on success, else the
// reason.
std::string SaveRtf(const RichDocument& doc, const std::filesystem::path& path);

}  // namespace merlux
