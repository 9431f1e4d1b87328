// The PDF documentation of an installation: cover page with the cover picture, logo and
// watermark, then the detector-group pages, every page numbered "Seite n" and "von N".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Installation.h"
#include "pdf/clsPDFCreator.h"

namespace merlux::doc {

struct PdfDocumentationOptions {
    std::vector<uint8_t> LogoBmp;  // the logo as a Windows bitmap; empty: no logo
    std::string VersionText;       // "major.minor.revision"
    std::string DateText;          // today's date as the user reads it
    // Called with the detector rows written so far and their total.
    std::function<void(int done, int total)> Progress;
};

// Writes the documentation of `m` into a fresh document of `pdf` and closes it; with an
// empty path the document stays in memory (pdf.Output()). Returns false, with
// pdf.LastError(), when the file could not be written (the caller shows text 1135).
bool WritePdfDocumentation(pdf::clsPDFCreator& pdf, const Installation& m, const std::string& path,
                           const PdfDocumentationOptions& options);

// The detector-group pages, into the open document (fonts "Fnt1", "Fnt2", image "Img2"
// when `logoLoaded`, objects "Item1" and "Footers" as WritePdfDocumentation sets them up).
void WritePdfDetectorList(pdf::clsPDFCreator& pdf, const Installation& m, bool logoLoaded,
                          const PdfDocumentationOptions& options);

}  // namespace merlux::doc
