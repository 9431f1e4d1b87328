/*
 * Collects the worksheet's cells, column widths and grid-line flag in ordered maps while the sheet
 * writer runs, then writes them all at once in Write through libxlsxwriter. Formats are made only
 * for the bold and alignment pairs in use. The workbook is written to a ".part" file next to the
 * target and renamed into place only after libxlsxwriter has closed it without error.
 */
#include "export/XlsxSheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <system_error>

namespace merlux {

// The comparison lowercases the extension, so "Liste.XLSX" counts as an .xlsx path.
bool IsXlsxPath(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".xlsx";
}

void XlsxSheet::SetCell(int row, int column, std::string text, bool bold, int align) {
    // Positions below 1 are dropped silently; setting the same position again replaces the earlier
    // cell.
    if (row < 1 || column < 1) return;
    cells_[{row, column}] = Cell{std::move(text), bold, align};
}

void XlsxSheet::SetColumnWidth(int firstColumn, int lastColumn, int width) {
    // A first column below 1 is raised to 1; when first exceeds last no width is set.
    for (int c = std::max(firstColumn, 1); c <= lastColumn; ++c) widths_[c] = width;
}

std::string XlsxSheet::Write(const std::filesystem::path& path) const {
    std::filesystem::path temp = path;
    temp += ".part";
    // Cells go out row by row (the map is ordered so) as inline strings: no shared-string
    // table and no cell tree to build, about a quarter less work for a large sheet.
    lxw_workbook_options options{};
    // Constant-memory mode requires cells to arrive row by row, which the ordered (row, column)
    // map guarantees.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(temp.string().c_str(), &options);
    if (!book) return path.string() + ": the workbook cannot be started";
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // One format per font and alignment in use.
    std::map<std::pair<bool, int>, lxw_format*> formats;
    auto format = [&](bool bold, int align) -> lxw_format* {
        // Plain cells with general alignment take the default format; codes other than 1 to 3
        // leave the alignment unset.
        if (!bold && align == 0) return nullptr;
        lxw_format*& f = formats[{bold, align}];
        if (!f) {
            f = workbook_add_format(book);
            if (bold) format_set_bold(f);
            if (align == 1) format_set_align(f, LXW_ALIGN_LEFT);
            if (align == 2) format_set_align(f, LXW_ALIGN_CENTER);
            if (align == 3) format_set_align(f, LXW_ALIGN_RIGHT);
        }
        return f;
    };
    // Widths and cell positions are 1-based in the maps and 0-based in libxlsxwriter, hence the -
    // 1.
    for (const auto& [column, width] : widths_)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                             static_cast<lxw_col_t>(column - 1), width, nullptr);
    if (gridLines_) worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
    for (const auto& [at, cell] : cells_) {
        worksheet_write_string(sheet, static_cast<lxw_row_t>(at.first - 1),
                               static_cast<lxw_col_t>(at.second - 1), cell.text.c_str(),
                               format(cell.bold, cell.align));
    }
    const lxw_error error = workbook_close(book);
    std::error_code ec;
    if (error != LXW_NO_ERROR) {
        // On a failed close the partial ".part" file is removed, so no incomplete workbook is
        // left.
        std::filesystem::remove(temp, ec);
        return path.string() + ": " + lxw_strerror(error);
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is kept before the clean-up, because the remove call overwrites ec.
        const std::string why = ec.message();
        std::filesystem::remove(temp, ec);
        return path.string() + ": " + why;
    }
    return {};
}

}  // namespace merlux
