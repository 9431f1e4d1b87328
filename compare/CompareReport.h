// The comparison as a report: one list of lines that the text output, the PDF report and
// the compare window all show, so they never disagree.
#pragma once

#include <string>
#include <vector>

#include "compare/FileCompare.h"
#include "pdf/clsPDFCreator.h"

namespace merlux::compare {

struct ReportLine {
    enum class Kind { Section, Group, Change };
    Kind kind = Kind::Change;
    std::string heading;  // Section, Group
    // Change: where ("Pos. 3" for an element), the item ("001/003"), what happened
    // ("Typ geändert", or the field's caption for a changed value) and the two values.
    std::string where, item, what, before, after;
    const Change* change = nullptr;
};

std::vector<ReportLine> ReportLines(const Comparison& c);

// The comparison as readable text (UTF-8), one change a line, grouped by section and, for
// the elements, by line. `nameA` and `nameB` name the two files.
std::string CompareText(const Comparison& c, const std::string& nameA, const std::string& nameB);

struct ComparePdfOptions {
    std::string nameA, nameB;
    std::string VersionText;  // "major.minor.revision"
    std::string DateText;     // today as the user reads it
};

// Lays out the report into a fresh document of `pdf` (A4 portrait) and closes it: with an
// empty path the document stays in memory, otherwise it is written to path. Returns false,
// with pdf.LastError(), when the file could not be written.
bool WriteComparePdf(pdf::clsPDFCreator& pdf, const std::string& path, const Comparison& c,
                     const ComparePdfOptions& options);

}  // namespace merlux::compare
