// Exact bytes of every record kind of the BIFF2 worksheet writer, and its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "export/ExcelFile.h"

namespace merlux {
namespace {

// Renders each byte as two uppercase hex digits separated by single spaces. Empty input gives an
// empty string, which the cases compare against for "writes nothing".
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Bytes of the records written after BOF (the BOF itself is checked once).
class ExportExcelBytes : public ::testing::Test {
  protected:
    // CreateFile writes the BOF into the sink. Clearing the sink afterwards leaves Written showing
    // only the records of the test itself.
    void SetUp() override {
        ASSERT_EQ(xl.CreateFile("ignored.xls"), kExcelOk);
        sink.Clear();
    }
    std::string Written() { return Hex(sink.Bytes()); }
    StringSink sink;
    ExcelFile xl{sink};
};

// The BOF names the worksheet type 0x0010; readers such as xlrd refuse any other type.
TEST(ExportExcelFile, BofAndEofFrameTheSheet) {
    StringSink sink;
    ExcelFile xl(sink);
    ASSERT_EQ(xl.CreateFile("x.xls"), kExcelOk);
    ASSERT_EQ(xl.CloseFile(), kExcelOk);
    // 8 BOF bytes followed by the 4-byte EOF, so an empty sheet is 12 bytes.
    EXPECT_EQ(Hex(sink.Bytes()), "09 00 04 00 02 00 10 00 0A 00 00 00");
    // Closing ends the open state, so a second close is refused.
    EXPECT_EQ(xl.CloseFile(), kExcelNotOpen);
}

// A text record is a 4-byte header, 8 fixed bytes and one byte per character: 4 + 8 + 3 = 15 bytes
// for "abc".
TEST_F(ExportExcelBytes, TextCellOfTheExample) {
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 1, 1, std::string("abc")), kExcelOk);
    EXPECT_EQ(Written(), "04 00 0B 00 00 00 00 00 00 00 00 03 61 62 63");
}

TEST_F(ExportExcelBytes, ColumnWidthOfTheExample) {
    // The arguments are first column, last column and width. The width 20 shows up as the final
    // byte 14.
    EXPECT_EQ(xl.SetColumnWidth(1, 4, 20), kExcelOk);
    EXPECT_EQ(Written(), "24 00 04 00 00 03 00 14");
}

TEST_F(ExportExcelBytes, RecordKinds) {
    struct Case {
        const char* what;
        std::function<int(ExcelFile&)> op;
        const char* bytes;
    };
    // Each case runs on a freshly cleared sink. The unknown kind 7 still returns kExcelOk while
    // writing nothing.
    const Case cases[] = {
        {"integer: attributes hidden/locked, font, alignment in that order",
         [](ExcelFile& x) {
             return x.WriteValue(kExcelInteger, kFont1, kAlignRight, kCellLocked, 3, 2,
                                 int64_t{513});
         },
         "02 00 09 00 02 00 01 00 40 40 03 01 02"},
        {"number as an IEEE double",
         [](ExcelFile& x) { return x.WriteValue(kExcelNumber, 0, 0, 0, 1, 1, 1.5); },
         "03 00 0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 F8 3F"},
        {"text converted to Windows-1252",
         [](ExcelFile& x) {
             // "Ä€" is five UTF-8 bytes but two code-page characters, so the length byte is 02.
             return x.WriteValue(kExcelText, kFont2, kAlignCentre | kShaded, kCellHidden, 256, 300,
                                 std::string("Ä€"));
         },
         "04 00 0A 00 FF 00 2B 01 80 80 82 02 C4 80"},
        {"unknown kind writes nothing",
         [](ExcelFile& x) { return x.WriteValue(7, 0, 0, 0, 1, 1, std::string("x")); }, ""},
        {"left margin", [](ExcelFile& x) { return x.SetMargin(kMarginLeft, 0.5); },
         "26 00 08 00 00 00 00 00 00 00 E0 3F"},
        {"bottom margin", [](ExcelFile& x) { return x.SetMargin(kMarginBottom, 1.0); },
         "29 00 08 00 00 00 00 00 00 00 F0 3F"},
        {"font: height x 20, format, 0, name",
         [](ExcelFile& x) { return x.SetFont("Arial", 10, kFontBold | kFontItalic); },
         "31 00 0A 00 C8 00 03 00 05 41 72 69 61 6C"},
        {"header", [](ExcelFile& x) { return x.SetHeader("Kopf"); }, "14 00 05 00 04 4B 6F 70 66"},
        {"footer", [](ExcelFile& x) { return x.SetFooter(""); }, "15 00 01 00 00"},
        {"grid lines yes", [](ExcelFile& x) { return x.SetPrintGridLines(true); },
         "2B 00 02 00 01 00"},
        {"grid lines no", [](ExcelFile& x) { return x.SetPrintGridLines(false); },
         "2B 00 02 00 00 00"},
        {"code page 1252", [](ExcelFile& x) { return x.SetCodePage(1252); }, "42 00 02 00 E4 04"},
        {"protect yes", [](ExcelFile& x) { return x.SetProtectSpreadsheet(true); },
         "12 00 02 00 01 00"},
        {"EOF", [](ExcelFile& x) { return x.CloseFile(); }, "0A 00 00 00"},
    };
    for (const auto& c : cases) {
        sink.Clear();
        // If a case has closed the writer, reopening writes a new BOF, and that BOF is cleared
        // again so the next case sees only its own bytes.
        if (!xl.IsOpen()) xl.CreateFile("again.xls"), sink.Clear();
        EXPECT_EQ(c.op(xl), kExcelOk) << c.what;
        EXPECT_EQ(Written(), c.bytes) << c.what;
    }
}

TEST_F(ExportExcelBytes, RefusalsWriteNothing) {
    // The length is a single byte, so 256 characters are refused, while 255 are accepted below.
    const std::string longText(256, 'x');
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 1, 1, longText), kExcelTextTooLong);
    // Rows and columns start at 1, so 0 in either is out of range.
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 0, 1, std::string("row 0")), kExcelOutOfRange);
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 1, 0, std::string("col 0")), kExcelOutOfRange);
    EXPECT_EQ(xl.WriteValue(kExcelText, 256, 0, 0, 1, 1, std::string("font")), kExcelOutOfRange);
    // 70000 is refused as out of range for an integer cell, unlike 513 in the record cases.
    EXPECT_EQ(xl.WriteValue(kExcelInteger, 0, 0, 0, 1, 1, int64_t{70000}), kExcelOutOfRange);
    // A string given for an integer cell is a bad value rather than a range error.
    EXPECT_EQ(xl.WriteValue(kExcelInteger, 0, 0, 0, 1, 1, std::string("zwölf")), kExcelBadValue);
    // A first column after the last one is refused, and so is a width of 256.
    EXPECT_EQ(xl.SetColumnWidth(4, 1, 20), kExcelOutOfRange);
    EXPECT_EQ(xl.SetColumnWidth(1, 4, 256), kExcelOutOfRange);
    EXPECT_EQ(xl.SetMargin(42, 1.0), kExcelOutOfRange);
    // None of the refused calls left any byte in the sink.
    EXPECT_EQ(sink.Bytes(), "");
    // 255 characters still fit the length byte.
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 1, 1, std::string(255, 'y')), kExcelOk);
    // A 4-byte header, 8 fixed bytes and 255 characters.
    EXPECT_EQ(sink.Bytes().size(), 4u + 8u + 255u);
}

// A writer that was never created refuses data, font and option records alike, and writes nothing.
TEST(ExportExcelFile, WithoutCreateEveryOperationRefuses) {
    StringSink sink;
    ExcelFile xl(sink);
    EXPECT_EQ(xl.WriteValue(kExcelText, 0, 0, 0, 1, 1, std::string("a")), kExcelNotOpen);
    EXPECT_EQ(xl.SetFont("Arial", 10, 0), kExcelNotOpen);
    EXPECT_EQ(xl.SetPrintGridLines(true), kExcelNotOpen);
    EXPECT_EQ(sink.Bytes(), "");
}

class ExportExcelOnDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed plus the test name make the directory unique per test. Removing it first
        // drops leftovers of an earlier run.
        dir = std::filesystem::temp_directory_path() /
              ("merlux_excel_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ExportExcelOnDisk, FileAppearsOnlyWhenClosedAndReplacesTheOldOne) {
    const auto path = dir / "sheet.xls";
    // A 3-byte file already sits at the target.
    std::ofstream(path) << "old";
    // Without a sink, the writer targets the file on disk.
    ExcelFile xl;
    ASSERT_EQ(xl.CreateFile(path), kExcelOk);
    xl.WriteValue(kExcelText, 0, 0, 0, 1, 1, std::string("abc"));
    // While the writer is open, the target still holds the old 3 bytes, so output goes elsewhere
    // until close.
    EXPECT_EQ(std::filesystem::file_size(path), 3u) << "old file kept while writing";
    ASSERT_EQ(xl.CloseFile(), kExcelOk);
    // The 8 BOF bytes, the 15-byte "abc" cell and the 4-byte EOF.
    EXPECT_EQ(std::filesystem::file_size(path), 8u + 15u + 4u);
    // After the close has replaced the target, only the finished sheet remains in the directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temp left";
}

TEST_F(ExportExcelOnDisk, ReleasingAnOpenWriterClosesIt) {
    const auto path = dir / "released.xls";
    {
        // Destroying the writer while it is open closes the file, leaving only BOF and EOF, 12
        // bytes.
        ExcelFile xl;
        xl.CreateFile(path);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 12u);
}

TEST_F(ExportExcelOnDisk, UnwritableTargetIsReportedAndLeavesNothing) {
    ExcelFile xl;
    // Creation succeeds although the directory is missing. The failure appears only at CloseFile,
    // with the path named in LastError.
    ASSERT_EQ(xl.CreateFile(dir / "missing" / "sheet.xls"), kExcelOk);
    EXPECT_EQ(xl.CloseFile(), kExcelWriteFailed);
    EXPECT_NE(xl.LastError().find("missing"), std::string::npos) << xl.LastError();
    // The failed close does not create the missing directory.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    ExcelFile onFolder;
    // An existing directory as target also fails, and again only at close.
    onFolder.CreateFile(dir);
    EXPECT_EQ(onFolder.CloseFile(), kExcelWriteFailed);
}

}  // namespace
}  // namespace merlux
