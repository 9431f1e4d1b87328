/*
 * Writes grid tables and the detector list to sheet files through SheetWriter: a title cell in row
 * 1, then one row per table row, calling the context's optional progress and event-pump callbacks
 * as rows go out. ExportTableSheet copies a fixed number of columns from each row, starting at a
 * source column that depends on the table. ExportDetectorSheet writes its own header row and four
 * derived columns, and can skip rows whose quiescent value counts as normal. Both return the count
 * of rows written, with the writer's Finish result as the error.
 */
#include "export/SheetExport.h"

#include <memory>

#include "base/LangText.h"
#include "base/Text.h"
#include "export/SheetWriter.h"

namespace merlux {

namespace {

constexpr int kText = 2;
constexpr int kTitleA = 0, kTitleB = 64;
constexpr int kCellA = 1, kCellB = 0;
constexpr int kWidth = 20;

// Rows shorter than the requested column give an empty string; the static keeps the returned
// reference valid.
const std::string& Cell(const std::vector<std::string>& row, size_t column) {
    static const std::string kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

std::unique_ptr<SheetWriter> MakeWriter(const std::filesystem::path& path,
                                        const SheetExportContext& c) {
    // When the context has a sink, the writer sends its output there; otherwise the writer is
    // built by its default constructor.
    auto w = c.sink ? std::make_unique<SheetWriter>(*c.sink) : std::make_unique<SheetWriter>();
    w->SetFileName(path);
    return w;
}

void WriteTitle(SheetWriter& w, const std::string& word, const SheetExportContext& c) {
    w.Begin();
    // The title joins the word, the installation name and the date with blanks, using today's date
    // when the context gives none.
    const std::string date = c.dateText.empty() ? TodayText() : c.dateText;
    w.WriteCell(kText, kTitleA, kTitleB, 1, 1, word + " " + c.installationName + " " + date);
    w.SetOption(false);
}

// Both callbacks are optional, and an unset one is skipped.
void Progress(const SheetExportContext& c, int value, int maximum) {
    if (c.progress) c.progress(value, maximum);
}

void Pump(const SheetExportContext& c) {
    if (c.pumpEvents) c.pumpEvents();
}

}  // namespace

std::string SheetTitleWord(SheetTable table) {
    switch (table) {
        case SheetTable::AlarmCounters:
            return "Alarmzähler_";
        case SheetTable::DetectorGroups:
            return "Meldergruppen_";
        case SheetTable::ControlLinks:
            return "Steuerverknüpfungen_";
        case SheetTable::Outputs:
            return "Ausgänge_";
    }
    // A value outside the four cases yields an empty word.
    return {};
}

int SheetFirstSourceColumn(SheetTable table) {
    // The group grid's column 0 is hidden and is not exported.
    return table == SheetTable::DetectorGroups ? 1 : 0;
}

int SheetColumnCount(SheetTable table) {
    switch (table) {
        case SheetTable::AlarmCounters:
            return 4;
        case SheetTable::DetectorGroups:
            return 10;
        case SheetTable::ControlLinks:
            return 10;
        case SheetTable::Outputs:
            return 15;
    }
    // A value outside the four cases gives 0, so no cells are written for it.
    return 0;
}

SheetExportResult ExportTableSheet(SheetTable table, const std::filesystem::path& path,
                                   const SheetRows& rows, const SheetExportContext& context) {
    auto w = MakeWriter(path, context);
    WriteTitle(*w, SheetTitleWord(table), context);
    const bool withProgress = table != SheetTable::AlarmCounters;
    // Grid tables hand in the header row too; the alarm list has none.
    const int n = static_cast<int>(rows.size()) - (withProgress ? 1 : 0);
    // Progress runs from 0 to n + 2, and each row reports its sheet row: an Outputs table of 11
    // rows with its header gives n = 10 and reports 2 to 12.
    if (withProgress) Progress(context, 0, n + 2);
    const int first = SheetFirstSourceColumn(table);
    const int columns = SheetColumnCount(table);
    SheetExportResult result;
    for (size_t r = 0; r < rows.size(); ++r) {
        Pump(context);
        const int sheetRow = static_cast<int>(r) + 2;
        for (int col = 1; col <= columns; ++col) {
            // Sheet column col takes source column first + col - 1, so the group table's sheet
            // column 1 is its source column 1; columns past a row's end come out empty.
            w->WriteCell(kText, kCellA, kCellB, sheetRow, col,
                         Cell(rows[r], static_cast<size_t>(first + col - 1)));
        }
        ++result.sheetRowsWritten;
        if (withProgress) Progress(context, sheetRow, n + 2);
    }
    w->SetColumnWidth(1, 4, kWidth);
    result.error = w->Finish();
    return result;
}

bool QuiescentValueIsNormal(const std::string& text) {
    // Empty, "0", a value ending in 'C' and a value ending in "/0" all count as normal: "12/0" is
    // normal, "12/3" is not.
    if (text.empty() || text == "0") return true;
    if (text.back() == 'C') return true;
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "/0") == 0;
}

SheetExportResult ExportDetectorSheet(const std::filesystem::path& path, const SheetRows& table,
                                      const std::vector<std::string>& quiescentTexts,
                                      bool deviatingOnly, const SheetExportContext& context) {
    auto w = MakeWriter(path, context);
    // Without a language library the title still says what the sheet holds.
    std::string word =
        context.detectorTitleWord.empty() ? LangText(1183) : context.detectorTitleWord;
    if (word.empty()) word = "Melder";
    WriteTitle(*w, word, context);
    // n counts the table rows with the header; the rows written are 1 to n - 1.
    const int n = static_cast<int>(table.size());
    Progress(context, 0, n + 2);
    static const char* const kHeaders[] = {"Melder", "Typ", "Kundentext", "Ruhewert"};
    for (int col = 1; col <= 4; ++col)
        w->WriteCell(kText, kCellA, kCellB, 2, col, kHeaders[col - 1]);

    SheetExportResult result;
    int sheetRow = 3;
    // Table row 0 is the header and is replaced by the fixed headers in sheet row 2; data rows are
    // packed from sheet row 3 on, with no gaps for skipped rows.
    for (int r = 1; r < n; ++r) {
        Pump(context);
        const auto& row = table[static_cast<size_t>(r)];
        if (deviatingOnly) {
            const size_t q = static_cast<size_t>(r - 1);
            // The quiescent value comes from quiescentTexts, indexed from 0 for table row 1, and
            // falls back to the row's column 5 when the list is shorter.
            const std::string& quiescent =
                q < quiescentTexts.size() ? quiescentTexts[q] : Cell(row, 5);
            if (QuiescentValueIsNormal(quiescent)) {
                Progress(context, r + 2, n + 2);
                continue;
            }
        }
        // The first sheet column joins table columns 1 and 2 with a slash; the other three copy
        // columns 3 to 5.
        const std::string cells[4] = {Cell(row, 1) + "/" + Cell(row, 2), Cell(row, 3), Cell(row, 4),
                                      Cell(row, 5)};
        for (int col = 1; col <= 4; ++col) {
            w->WriteCell(kText, kCellA, kCellB, sheetRow, col, cells[col - 1]);
        }
        ++sheetRow;
        ++result.sheetRowsWritten;
        // Skipped rows, and rows written in deviation mode, report r + 2; otherwise written rows
        // report r.
        Progress(context, deviatingOnly ? r + 2 : r, n + 2);
    }
    w->SetColumnWidth(1, 4, kWidth);
    result.error = w->Finish();
    return result;
}

}  // namespace merlux
