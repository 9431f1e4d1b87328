// SheetWriter: the spreadsheet operations the table exports call (file name, begin, write
// cell, option, column width, finish, present), carried out by an ExcelFile. The first
// failure is kept and reported by Finish(); a failed sheet writes no file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "export/ExcelFile.h"
#include "export/XlsxSheet.h"

namespace merlux {

class SheetWriter {
  public:
    SheetWriter() = default;
    // Records go to `sink` instead of a file (tests).
    explicit SheetWriter(ByteSink& sink) : excel_(sink), toSink_(true) {}

    // A name ending in ".xlsx" gives the same sheet as a workbook of today's format.
    void SetFileName(std::filesystem::path path) { path_ = std::move(path); }
    const std::filesystem::path& FileName() const { return path_; }
    // Starts an empty sheet: code page 1252 and two fonts, 0 plain and 1 bold (format
    // code B 64).
    void Begin();
    // Value kind 2 writes `text`; format code A is the cell's alignment code and format
    // code B its font code (0 plain, 64 bold).
    void WriteCell(int kind, int formatA, int formatB, int row, int column, std::string_view text);
    // The one yes/no option: whether the sheet prints its grid lines.
    void SetOption(bool yes);
    void SetColumnWidth(int firstColumn, int lastColumn, int width);
    // Completes the file on disk. Empty text on success, else why it failed (then no file
    // was written).
    std::string Finish();
    // Shows the written file through the host's presenter (no presenter: nothing happens).
    void Present() const;
    void SetPresenter(std::function<void(const std::filesystem::path&)> presenter) {
        presenter_ = std::move(presenter);
    }

  private:
    void Keep(int result);

    ExcelFile excel_;
    bool toSink_ = false;
    bool xlsx_ = false;  // this sheet goes to an .xlsx workbook instead
    XlsxSheet workbook_;
    std::filesystem::path path_;
    std::string firstError_;
    std::function<void(const std::filesystem::path&)> presenter_;
};

}  // namespace merlux
