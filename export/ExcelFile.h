// ExcelFile: a BIFF2 worksheet written record by record. Each record is a 16-bit code, a
// 16-bit data length and the data, little-endian; texts are one Windows-1252 byte per
// character. Rows and columns are passed 1-based and stored 0-based.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "export/ByteSink.h"

namespace merlux {

// Error numbers of the operations (0 = success).
enum ExcelError : int {
    kExcelOk = 0,
    kExcelNotOpen = 1,      // no CreateFile before, or after CloseFile
    kExcelTextTooLong = 2,  // more than 255 characters after conversion
    kExcelOutOfRange = 3,   // row, column, width, code or value does not fit its field
    kExcelBadValue = 4,     // the value cannot be read as the kind asked for
    kExcelWriteFailed = 5,  // the file could not be written (see LastError())
};

// Value kinds of WriteValue.
enum ExcelValueKind : int { kExcelInteger = 0, kExcelNumber = 1, kExcelText = 2 };

// Margin codes of SetMargin (they are the record codes).
enum ExcelMargin : int { kMarginLeft = 38, kMarginRight = 39, kMarginTop = 40, kMarginBottom = 41 };

// Cell attribute codes.
enum ExcelHidden : int { kCellNormal = 0, kCellLocked = 64, kCellHidden = 128 };
enum ExcelFontCode : int { kFont0 = 0, kFont1 = 64, kFont2 = 128, kFont3 = 192 };
enum ExcelAlign : int {
    kAlignGeneral = 0,
    kAlignLeft = 1,
    kAlignCentre = 2,
    kAlignRight = 3,
    kAlignFill = 4,
    kBorderLeft = 8,
    kBorderRight = 16,
    kBorderTop = 32,
    kBorderBottom = 64,
    kShaded = 128,
};
// Format byte of SetFont.
enum ExcelFontFormat : int { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStruck = 8 };

using ExcelValue = std::variant<int64_t, double, std::string>;

class ExcelFile {
  public:
    // The records go to a file: CreateFile names it, CloseFile writes it in one go.
    ExcelFile() = default;
    // The records go to `sink` (tests, other containers); CloseFile writes no file.
    explicit ExcelFile(ByteSink& sink) : external_(&sink) {}
    // Releasing a writer whose file is still open closes it (EOF record).
    ~ExcelFile();
    ExcelFile(const ExcelFile&) = delete;
    ExcelFile& operator=(const ExcelFile&) = delete;

    // Starts a worksheet (BOF: version 2, worksheet type 0x0010). An existing file of that name is
    // replaced when the sheet is closed, never before, so a failed export keeps the old file.
    int CreateFile(const std::filesystem::path& path);
    // Kinds 0 (16-bit integer), 1 (double) and 2 (text, UTF-8 in); another kind writes
    // nothing and succeeds.
    int WriteValue(int kind, int fontCode, int alignCode, int hiddenCode, int row, int column,
                   const ExcelValue& value);
    int SetColumnWidth(int firstColumn, int lastColumn, int width);
    int SetMargin(int marginCode, double value);
    int SetFont(std::string_view name, int height, int format);
    int SetHeader(std::string_view text);
    int SetFooter(std::string_view text);
    // CODEPAGE record (66): tells readers which code page the texts use (1252 here);
    // without it some readers take the texts as ASCII.
    int SetCodePage(int codePage);
    int SetPrintGridLines(bool yes);
    bool PrintGridLines() const { return printGridLines_; }
    int SetProtectSpreadsheet(bool yes);
    bool ProtectSpreadsheet() const { return protect_; }
    // Writes EOF and, for a file, the whole file.
    int CloseFile();
    // Ends the sheet without writing anything more and without creating the file.
    void Discard();

    bool IsOpen() const { return open_; }
    // A readable reason for the last failure ("" after a success).
    const std::string& LastError() const { return lastError_; }

  private:
    int Fail(int error, std::string message);
    int Record(uint16_t code, std::string_view data);
    int TextRecord(uint16_t code, std::string_view utf8);

    ByteSink* external_ = nullptr;
    std::unique_ptr<FileSink> file_;
    bool open_ = false;
    bool printGridLines_ = false;
    bool protect_ = false;
    std::string lastError_;
};

}  // namespace merlux
