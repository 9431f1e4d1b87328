// Every kind of .xls the exports write, read back by Python's xlrd and converted to CSV
// by LibreOffice, must give the texts that were written.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ToolRun.h"
#include "export/SheetExport.h"

namespace merlux {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds the exact text the reader script is expected to print: outer brackets, rows and cells
// separated by ", ", each cell in double quotes. For example {{"a","b"},{"c"}} gives [["a", "b"],
// ["c"]]. The texts are pasted in unescaped, so a cell with a quote or backslash would not match
// the script's output.
std::string Json(const Rows& rows) {
    // The texts here hold no quotes or backslashes; non-ASCII stays UTF-8 as Python prints it.
    std::string out = "[";
    for (size_t r = 0; r < rows.size(); ++r) {
        out += r ? ", [" : "[";
        for (size_t c = 0; c < rows[r].size(); ++c) out += (c ? ", \"" : "\"") + rows[r][c] + "\"";
        out += "]";
    }
    return out + "]";
}

// Builds the CSV that LibreOffice is expected to write. Every row gets `columns` fields, missing
// cells become empty, and empty fields are trimmed from the end. For example, the row {"001", "",
// "x"} with 4 columns gives "001",,"x",, and then "001",,"x".
std::string Csv(const Rows& rows, size_t columns) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t c = 0; c < columns; ++c) {
            if (c) out += ",";
            const std::string cell = c < row.size() ? row[c] : "";
            out += cell.empty() ? cell : "\"" + cell + "\"";  // text cells come quoted
        }
        while (!out.empty() && out.back() == ',') out.pop_back();  // empty cells at the end
        out += "\n";
    }
    return out;
}

// Describes one kind of export. The name is the stem of both the .xls file and the .csv file
// LibreOffice writes from it, and write runs the export into a given path.
struct Sample {
    std::string name;
    std::function<SheetExportResult(const std::filesystem::path&, const SheetExportContext&)> write;
    Rows expected;  // the sheet's cells, rows padded to the sheet's width
};

// The expected title rows join the installation name and date that Write puts into the context.
// The group input starts each row with an empty cell that the expected sheet does not have. The
// detector sample expects only the second detector, with MG and El joined as 012/004.
std::vector<Sample> Samples() {
    const Rows groups = {{"", "MG", "Text", "Melder"}, {"", "001", "Flur Süd", "3"}};
    const Rows detectors = {{"Nr", "MG", "El", "Typ", "Text", "Ruhewert"},
                            {"1", "012", "003", "OM", "Büro 1", "24 C"},
                            {"2", "012", "004", "WM", "Küche", "12/7"}};
    std::vector<Sample> s;
    // [=] copies the local rows into the lambda, so the sample still holds them after Samples
    // returns.
    s.push_back({"groups",
                 [=](const auto& p, const auto& c) {
                     return ExportTableSheet(SheetTable::DetectorGroups, p, groups, c);
                 },
                 {{"Meldergruppen_ Anlage Ä 05.03.2024", "", "", "", "", "", "", "", "", ""},
                  {"MG", "Text", "Melder", "", "", "", "", "", "", ""},
                  {"001", "Flur Süd", "3", "", "", "", "", "", "", ""}}});
    s.push_back(
        {"alarmcounters",
         [](const auto& p, const auto& c) {
             return ExportTableSheet(SheetTable::AlarmCounters, p, {{"001", "5", "Flur", "2"}}, c);
         },
         {{"Alarmzähler_ Anlage Ä 05.03.2024", "", "", ""}, {"001", "5", "Flur", "2"}}});
    s.push_back({"detectors_deviating",
                 [=](const auto& p, const auto& c) {
                     return ExportDetectorSheet(p, detectors, {}, true, c);
                 },
                 {{"Melder Anlage Ä 05.03.2024", "", "", ""},
                  {"Melder", "Typ", "Kundentext", "Ruhewert"},
                  {"012/004", "WM", "Küche", "12/7"}}});
    return s;
}

// Each test gets its own fresh folder, which TearDown removes with everything the exports and
// converters wrote into it.
class ExportSheetTool : public ::testing::Test {
  protected:
    void SetUp() override { dir = testing::FreshDir("sheettool"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;

    // Failure is only recorded with EXPECT, so the path is still returned and the test goes on. A
    // write that failed then shows up again when the file is read back.
    std::filesystem::path Write(const Sample& s) {
        SheetExportContext c;
        c.installationName = "Anlage Ä";
        c.dateText = "05.03.2024";
        c.detectorTitleWord = "Melder";
        const auto path = dir / (s.name + ".xls");
        const auto r = s.write(path, c);
        EXPECT_TRUE(r.Ok()) << r.error;
        return path;
    }
};

// Each sample is read by the Python script. The script must exit with 0, and its printed output
// must equal Json of the expected grid.
TEST_F(ExportSheetTool, XlrdReadsTheCellsBack) {
    for (const auto& s : Samples()) {
        const auto path = Write(s);
        const auto r =
            testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                              testing::Quoted(path));
        // ASSERT ends the whole test at the first sample the script cannot read, and the later
        // samples are not checked.
        ASSERT_EQ(r.exitCode, 0) << r.Output();
        EXPECT_EQ(r.Output(), Json(s.expected)) << s.name;
    }
}

TEST_F(ExportSheetTool, LibreOfficeConvertsToTheSameTexts) {
    // `command -v` exits non-zero when soffice is not on the PATH, so the test is skipped rather
    // than failed.
    if (testing::RunShell("command -v soffice").exitCode != 0) GTEST_SKIP() << "soffice missing";
    std::string files;
    // All files go to one soffice call; each quoted path is preceded by a space so it follows the
    // option list as a separate argument.
    for (const auto& s : Samples()) files += " " + testing::Quoted(Write(s));
    // Its own profile folder, so parallel runs and the user's LibreOffice do not meet.
    const auto r = testing::RunShell(
        "cd " + testing::Quoted(dir) + " && soffice -env:UserInstallation=file://" + dir.string() +
        "/profile --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir " +
        testing::Quoted(dir / "csv") + files);
    ASSERT_EQ(r.exitCode, 0) << r.Output();
    // Each converted file must exist under csv/ with the sample's stem. Its lines are trimmed of
    // trailing commas the same way Csv trims, so only cell contents and their quoting are
    // compared.
    for (const auto& s : Samples()) {
        std::ifstream in(dir / "csv" / (s.name + ".csv"));
        ASSERT_TRUE(in) << s.name << "\n" << r.Output();
        std::string csv, line;
        while (std::getline(in, line)) {
            while (!line.empty() && line.back() == ',') line.pop_back();
            csv += line + "\n";
        }
        // Expected rows are padded to the sheet's width, so the first row's size gives the column
        // count, for example 10 for the group sheet.
        EXPECT_EQ(csv, Csv(s.expected, s.expected[0].size())) << s.name;
    }
}

}  // namespace
}  // namespace merlux
