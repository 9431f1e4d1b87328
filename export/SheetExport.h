// The spreadsheet exports of the table views (alarm counters, detector groups, control
// links, outputs) and of the detector table with its quiescent values. They work on the
// rows a view hands in, so the windows and merlux-cli share them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/ByteSink.h"

namespace merlux {

enum class SheetTable { AlarmCounters, DetectorGroups, ControlLinks, Outputs };

// Rows of a view, each its cells from column 0 on (a short row has empty cells).
using SheetRows = std::vector<std::vector<std::string>>;

struct SheetExportContext {
    std::string installationName;
    // The system's short date; empty gives today as dd.mm.yyyy.
    std::string dateText;
    // Title word of the detector export (text 1183); empty takes LangText(1183).
    std::string detectorTitleWord;
    // Progress display (value, maximum); not called for the alarm counters.
    std::function<void(int value, int maximum)> progress;
    // Lets pending events run; called once per row.
    std::function<void()> pumpEvents;
    // When set, the records go here and no file is written (tests).
    ByteSink* sink = nullptr;
};

struct SheetExportResult {
    std::string error;         // empty on success; then the file is complete
    int sheetRowsWritten = 0;  // rows below the title
    bool Ok() const { return error.empty(); }
};

// Title word of a table export ("Meldergruppen_", ...).
std::string SheetTitleWord(SheetTable table);
// Columns of a table export: first source column and count.
int SheetFirstSourceColumn(SheetTable table);
int SheetColumnCount(SheetTable table);

// Alarm counters: `rows` are the list rows 1..n (row text and sub-items 1 to 3) and go
// to sheet rows 2..n+1. Grid tables: `rows` are grid rows 0 (headers) to n and go to sheet
// rows 2..n+2.
SheetExportResult ExportTableSheet(SheetTable table, const std::filesystem::path& path,
                                   const SheetRows& rows, const SheetExportContext& context);

// The deviating-only export leaves out a detector whose quiescent value is "0" or empty,
// ends in "C" or ends in "/0".
bool QuiescentValueIsNormal(const std::string& text);

// `table`: the detector table, row 0 headers, rows 1.. with columns 0 to 5 (row number,
// group, element, type, text, quiescent value). `quiescentTexts[r - 1]`: the quiescent
// text of table row r in the detector list (missing entries fall back to column 5).
SheetExportResult ExportDetectorSheet(const std::filesystem::path& path, const SheetRows& table,
                                      const std::vector<std::string>& quiescentTexts,
                                      bool deviatingOnly, const SheetExportContext& context);

}  // namespace merlux
