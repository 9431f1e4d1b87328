// The same worksheet as an Office Open XML workbook (.xlsx), for spreadsheet programs that
// block or warn on the old BIFF2 files: the cells, fonts, alignments and column widths the
// sheet writer is given, written through libxlsxwriter in one go at the end.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace merlux {

// True when `path` ends in ".xlsx" (any case).
bool IsXlsxPath(const std::filesystem::path& path);

class XlsxSheet {
  public:
    // Row and column are 1-based as in the sheet writer; `bold` as its font 1, `align` its
    // alignment code (0 general, 1 left, 2 centre, 3 right).
    void SetCell(int row, int column, std::string text, bool bold, int align);
    void SetColumnWidth(int firstColumn, int lastColumn, int width);
    void SetGridLines(bool print) { gridLines_ = print; }
    // Writes the workbook to `path` through a file beside it, renamed into place when
    // complete: "" on success, else why (nothing is left behind).
    std::string Write(const std::filesystem::path& path) const;

  private:
    struct Cell {
        std::string text;
        bool bold = false;
        int align = 0;
    };
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, int> widths_;  // column -> width in characters
    bool gridLines_ = false;
};

}  // namespace merlux
