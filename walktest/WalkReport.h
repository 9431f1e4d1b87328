// The walk-test report for the operator's log book: as PDF through the program's own writer
// (a summary page with the coverage, the year's visits and what is due next, then a page per
// group listing its tested and untested detectors with their times) and as a spreadsheet
// (.xlsx, one row a detector). The window and `merlux-cli walktest report` write it.
#pragma once

#include <string>

#include "pdf/clsPDFCreator.h"
#include "walktest/Coverage.h"

namespace merlux::walktest {

struct ReportOptions {
    Identity installation;
    std::string VersionText;  // "major.minor.revision"
    std::string DateText;     // today as the user reads it
};

// "YYYY-MM-DD HH:MM:SS" as the user reads it: "12.12.2026 14:03".
std::string ShownTime(const std::string& stamp);

// Lays out the report into a fresh document of `pdf` and closes it: with an empty path the
// document stays in memory, otherwise it is written to path. False, with pdf.LastError(),
// when the file could not be written.
bool WriteReportPdf(pdf::clsPDFCreator& pdf, const std::string& path, const Coverage& c,
                    const ReportOptions& options);

// The same as a workbook: "" on success, else why (no file is left behind).
std::string WriteReportXlsx(const std::string& path, const Coverage& c,
                            const ReportOptions& options);

}  // namespace merlux::walktest
