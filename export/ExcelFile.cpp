/*
 * Builds a BIFF2 worksheet as a stream of records that all pass through Record. Record checks that
 * the sheet is open, frames the record's code and length, and writes it to either the caller's
 * sink or an internal FileSink. CreateFile must come first and writes BOF. Each setter and
 * WriteValue then appends one record, and CloseFile appends EOF and, for a file, commits the
 * buffered bytes at once. Every operation returns an ExcelError number and leaves its reason in
 * lastError_. Discard ends a file sheet without creating the file.
 */
#include "export/ExcelFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/CodePage.h"

namespace merlux {

namespace {

constexpr uint16_t kBof = 9;
constexpr uint16_t kEof = 10;
constexpr uint16_t kWorksheet = 0x0010;
constexpr uint16_t kInteger = 2;
constexpr uint16_t kNumber = 3;
constexpr uint16_t kLabel = 4;
constexpr uint16_t kColWidth = 36;
constexpr uint16_t kFont = 49;
constexpr uint16_t kHeader = 20;
constexpr uint16_t kFooter = 21;
constexpr uint16_t kPrintGrid = 43;
constexpr uint16_t kProtect = 18;
constexpr uint16_t kCodePage = 66;

// Low byte first, as BIFF stores integers; only the low 16 bits of v are kept.
void Put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The double's IEEE 754 bits, least significant byte first.
void PutDouble(std::string& out, double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

bool ByteCode(int v) { return v >= 0 && v <= 255; }

// Turns any value into a double for the numeric kinds. A string must be a whole number text with
// nothing around it: "12", "-3.5" and "1e3" pass, while "", " 12" and "12a" give nullopt.
std::optional<double> AsNumber(const ExcelValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    const auto& s = std::get<std::string>(value);
    double d = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return d;
}

}  // namespace

// Closing here writes EOF and, for a file, commits the buffered bytes.
ExcelFile::~ExcelFile() {
    if (open_) CloseFile();
}

int ExcelFile::Fail(int error, std::string message) {
    lastError_ = std::move(message);
    return error;
}

// Framing example: a BOF with 4 data bytes goes out as 09 00 04 00 followed by those 4 bytes.
int ExcelFile::Record(uint16_t code, std::string_view data) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    std::string rec;
    Put16(rec, code);
    Put16(rec, static_cast<unsigned>(data.size()));
    rec.append(data);
    (external_ ? static_cast<ByteSink&>(*external_) : *file_).Write(rec);
    // Clearing here makes LastError empty after any successful record.
    lastError_.clear();
    return kExcelOk;
}

int ExcelFile::CreateFile(const std::filesystem::path& path) {
    // Opening again first closes the previous sheet, which commits it.
    if (open_) CloseFile();
    // With an external sink the path is not used at all.
    if (!external_) {
        if (path.empty()) return Fail(kExcelWriteFailed, "no target file given");
        file_ = std::make_unique<FileSink>(path);
    }
    open_ = true;
    // Version 2 and sheet type 0x0010 (worksheet). Type 10 (0x000A), once written here,
    // is no sheet type at all and strict readers refuse the file.
    std::string data;
    Put16(data, 2);
    Put16(data, kWorksheet);
    return Record(kBof, data);
}

int ExcelFile::WriteValue(int kind, int fontCode, int alignCode, int hiddenCode, int row,
                          int column, const ExcelValue& value) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    // Checked before the range checks, so an unknown kind with a bad position still returns
    // kExcelOk.
    if (kind < 0 || kind > 2) return kExcelOk;
    // The 1-based limit of 65536 still fits the 16-bit field, since row 65536 is stored as 0xFFFF.
    if (row < 1 || row > 65536 || column < 1 || column > 65536 || !ByteCode(fontCode) ||
        !ByteCode(alignCode) || !ByteCode(hiddenCode)) {
        return Fail(kExcelOutOfRange, "cell position or format code out of range");
    }
    std::string data;
    Put16(data, static_cast<unsigned>(row - 1));
    Put16(data, static_cast<unsigned>(column - 1));
    // The three attribute bytes go in this order: hidden or locked, then font, then alignment.
    data.push_back(static_cast<char>(hiddenCode));
    data.push_back(static_cast<char>(fontCode));
    data.push_back(static_cast<char>(alignCode));
    // The text kind accepts any variant. Integers become decimal text, and doubles use to_chars's
    // shortest form, so 0.1 writes "0.1".
    if (kind == kExcelText) {
        std::string text;
        if (const auto* s = std::get_if<std::string>(&value)) {
            text = Utf8ToCp1252(*s);
        } else if (const auto* i = std::get_if<int64_t>(&value)) {
            text = std::to_string(*i);
        } else {
            char buf[32];
            const auto r = std::to_chars(buf, buf + sizeof buf, std::get<double>(value));
            text.assign(buf, r.ptr);
        }
        // The limit counts bytes after conversion to Windows-1252, because the length is stored in
        // a single byte.
        if (text.size() > 255) return Fail(kExcelTextTooLong, "text longer than 255 characters");
        data.push_back(static_cast<char>(text.size()));
        data.append(text);
        return Record(kLabel, data);
    }
    const auto number = AsNumber(value);
    if (!number) return Fail(kExcelBadValue, "value is not a number");
    if (kind == kExcelInteger) {
        // std::round rounds halves away from zero, so 2.5 gives 3. Also, -0.4 rounds to -0.0,
        // which passes as 0. NaN fails the test because any comparison with it is false.
        const double r = std::round(*number);
        if (!(r >= 0 && r <= 65535)) return Fail(kExcelOutOfRange, "integer outside 0 to 65535");
        Put16(data, static_cast<unsigned>(r));
        return Record(kInteger, data);
    }
    PutDouble(data, *number);
    return Record(kNumber, data);
}

int ExcelFile::SetColumnWidth(int firstColumn, int lastColumn, int width) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    if (firstColumn < 1 || firstColumn > 256 || lastColumn < firstColumn || lastColumn > 256 ||
        width < 0 || width > 255) {
        return Fail(kExcelOutOfRange, "column or width out of range");
    }
    std::string data;
    data.push_back(static_cast<char>(firstColumn - 1));
    data.push_back(static_cast<char>(lastColumn - 1));
    // Width is given in characters and stored in 1/256ths, so a width of 12 is stored as 3072.
    Put16(data, static_cast<unsigned>(width * 256));
    return Record(kColWidth, data);
}

int ExcelFile::SetMargin(int marginCode, double value) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    // The margin codes 38 to 41 are themselves the record codes, so marginCode is written
    // unchanged as the record code.
    if (marginCode < kMarginLeft || marginCode > kMarginBottom) {
        return Fail(kExcelOutOfRange, "unknown margin code");
    }
    std::string data;
    PutDouble(data, value);
    return Record(static_cast<uint16_t>(marginCode), data);
}

int ExcelFile::SetFont(std::string_view name, int height, int format) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    const std::string n = Utf8ToCp1252(name);
    if (n.size() > 255) return Fail(kExcelTextTooLong, "font name longer than 255 characters");
    // Height is in points and stored in twentieths, so 10 pt becomes 200. The largest height
    // accepted is 3276, since 3277 × 20 = 65540.
    if (height < 0 || height * 20 > 65535 || format < 0 || format > 15) {
        return Fail(kExcelOutOfRange, "font height or format out of range");
    }
    std::string data;
    Put16(data, static_cast<unsigned>(height * 20));
    data.push_back(static_cast<char>(format));
    data.push_back(0);
    data.push_back(static_cast<char>(n.size()));
    data.append(n);
    return Record(kFont, data);
}

int ExcelFile::TextRecord(uint16_t code, std::string_view utf8) {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    const std::string t = Utf8ToCp1252(utf8);
    if (t.size() > 255) return Fail(kExcelTextTooLong, "text longer than 255 characters");
    // A counted string: one length byte, then the converted bytes.
    std::string data(1, static_cast<char>(t.size()));
    data.append(t);
    return Record(code, data);
}

int ExcelFile::SetHeader(std::string_view text) { return TextRecord(kHeader, text); }
int ExcelFile::SetFooter(std::string_view text) { return TextRecord(kFooter, text); }

int ExcelFile::SetCodePage(int codePage) {
    // Only the 16-bit range is checked.
    if (codePage < 0 || codePage > 65535) return Fail(kExcelOutOfRange, "code page out of range");
    std::string data;
    Put16(data, static_cast<unsigned>(codePage));
    return Record(kCodePage, data);
}

int ExcelFile::SetPrintGridLines(bool yes) {
    std::string data;
    Put16(data, yes ? 1 : 0);
    const int r = Record(kPrintGrid, data);
    // The flag changes only when the record was written, so PrintGridLines() matches the output;
    // protect_ below works the same way.
    if (r == kExcelOk) printGridLines_ = yes;
    return r;
}

int ExcelFile::SetProtectSpreadsheet(bool yes) {
    std::string data;
    Put16(data, yes ? 1 : 0);
    const int r = Record(kProtect, data);
    if (r == kExcelOk) protect_ = yes;
    return r;
}

int ExcelFile::CloseFile() {
    if (!open_) return Fail(kExcelNotOpen, "no worksheet is open");
    Record(kEof, {});
    open_ = false;
    // With an external sink, the bytes already written stay with the caller.
    if (!file_) return kExcelOk;
    const std::string error = file_->Commit();
    // file_ is released even when the commit fails, so the sheet is closed either way and the same
    // bytes cannot be committed again.
    file_.reset();
    if (!error.empty()) return Fail(kExcelWriteFailed, error);
    return kExcelOk;
}

// Buffered bytes in file_ are dropped and no file is touched. Anything already passed to an
// external sink stays there.
void ExcelFile::Discard() {
    open_ = false;
    file_.reset();
}

}  // namespace merlux
