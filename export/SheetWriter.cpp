#include "export/SheetWriter.h"

#include "base/CodePage.h"

namespace merlux {

void SheetWriter::Keep(int result) {
    if (result != kExcelOk && firstError_.empty()) firstError_ = excel_.LastError();
}

void SheetWriter::Begin() {
    firstError_.clear();
    xlsx_ = !toSink_ && IsXlsxPath(path_);
    if (xlsx_) {
        workbook_ = XlsxSheet();
        return;
    }
    Keep(excel_.CreateFile(path_));
    Keep(excel_.SetCodePage(1252));
    Keep(excel_.SetFont("Arial", 10, 0));
    Keep(excel_.SetFont("Arial", 10, kFontBold));
}

void SheetWriter::WriteCell(int kind, int formatA, int formatB, int row, int column,
                            std::string_view text) {
    // A cell holds at most 255 characters; a longer grid text keeps its first 255 rather
    // than losing the cell or the whole sheet.
    std::u32string chars = DecodeUtf8(text);
    if (chars.size() > 255) chars.resize(255);
    if (xlsx_) {
        // Only text cells are written, as in the worksheet.
        if (kind == kExcelText)
            workbook_.SetCell(row, column, EncodeUtf8(chars), formatB == 64, formatA & 7);
        return;
    }
    Keep(excel_.WriteValue(kind, formatB, formatA, kCellNormal, row, column,
                           ExcelValue(EncodeUtf8(chars))));
}

void SheetWriter::SetOption(bool yes) {
    if (xlsx_) return workbook_.SetGridLines(yes);
    Keep(excel_.SetPrintGridLines(yes));
}

void SheetWriter::SetColumnWidth(int firstColumn, int lastColumn, int width) {
    if (xlsx_) return workbook_.SetColumnWidth(firstColumn, lastColumn, width);
    Keep(excel_.SetColumnWidth(firstColumn, lastColumn, width));
}

std::string SheetWriter::Finish() {
    if (xlsx_) return workbook_.Write(path_);
    if (!firstError_.empty()) {
        // Drop the sheet: a file missing cells would look complete to the user.
        excel_.Discard();
        return firstError_;
    }
    if (excel_.CloseFile() != kExcelOk) return excel_.LastError();
    return {};
}

void SheetWriter::Present() const {
    if (presenter_) presenter_(path_);
}

}  // namespace merlux
