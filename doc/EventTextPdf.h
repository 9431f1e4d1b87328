// The PDF layout of an event-memory text (the event-memory window and the expert
// capture save their text with it): A4 portrait in millimetres, a page head with logo,
// program version and date, one Arial line per text line, page number and page count.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pdf/clsPDFCreator.h"

namespace merlux::doc {

struct EventTextPdfOptions {
    std::string VersionText;        // "major.minor.revision"
    std::string DateText;           // today's date as the user reads it
    std::vector<uint8_t> LogoBmp;   // the logo as a Windows bitmap; empty: no logo
    bool SplitAtLineFeeds = false;  // the expert capture ends its lines with LF alone
};

// Lays out `text` (UTF-8) into a fresh document of `pdf` and closes it. With an empty
// path the document stays in memory (pdf.Output()); otherwise it is written to path.
// Returns false, with pdf.LastError(), when the file could not be written. A logo that
// is no readable bitmap is left out.
bool WriteEventTextPdf(pdf::clsPDFCreator& pdf, const std::string& path, const std::string& text,
                       const EventTextPdfOptions& options);

}  // namespace merlux::doc
