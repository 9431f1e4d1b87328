// Plain text as an RTF document, the format the event memory, the captures and the logs are
// saved in. The writer returns the bytes; one place writes the file (CommitFile), so tests
// compare bytes without a disk.
#pragma once

#include <string>
#include <string_view>

namespace merlux {

struct RtfOptions {
    std::string fontName = "Arial";
    int fontHalfPoints = 20;  // 10 point
};

// `utf8`: the text; CR LF, a lone LF and a lone CR each end a paragraph, a tab stays a
// tab. Characters are written as Windows-1252, others as \u escapes with "?" for readers
// that do not know them.
std::string RtfDocument(std::string_view utf8, const RtfOptions& options = {});

}  // namespace merlux
