// A small RTF writer for the saved texts (detector overview, event log, event memory,
// error listing, read-outs): paragraphs of runs, each bold or not in a point size. Text is
// UTF-8 inside; the file carries Windows-1252 with \'hh escapes and \uN? for the rest.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "export/ByteSink.h"

namespace merlux {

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
// above 127 as \'hh; others as \uN? (N the signed 16-bit UTF-16 unit, pairs for the
// characters beyond the basic plane); tab as \tab, line feed as \line; other control
// characters dropped.
std::string RtfEscape(const std::string& utf8);

void WriteRtf(const RichDocument& doc, ByteSink& sink);
// Writes the document to `path` through the file sink; "" on success, else the reason.
std::string SaveRtf(const RichDocument& doc, const std::filesystem::path& path);

}  // namespace merlux
