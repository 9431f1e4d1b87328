// merlux-cli xls, xml, successor and pjd as a user runs them: on a small programming file
// made here, with the written files checked by xlrd, LibreOffice and xmllint, and every
// refusal leaving no file behind.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/export/ProjectFileBuilder.h"
#include "tests/export/ToolRun.h"
#include "tools/langtool/PeStringLibrary.h"

namespace merlux {
namespace {

const std::string kCli = MERLUX_BINARY_DIR "/bin/merlux-cli";

// Writes the text from offset at, then pads with spaces up to field; a text longer than field is
// still written whole, because the loop runs to the larger of the two. The caller keeps at +
// max(field, size) inside the image, since operator[] does no bounds check. Put(b, 165836, "Flur",
// 40) writes four letters and 36 spaces.
void Put(std::vector<uint8_t>& image, size_t at, const std::string& ascii, size_t field = 0) {
    for (size_t i = 0; i < std::max(field, ascii.size()); ++i)
        image[at + i] = i < ascii.size() ? ascii[i] : ' ';
}

// Volmar 3000, groups from 1, panel 7; place 1 with line 1 (three elements, stub) and
// line 2 (two elements, second half of a ring); group 1 "Flur"; one control of kind 2.
std::vector<uint8_t> SmallInstallation() {
    // The image must stay exactly 250000 bytes, because SetUp and the country test write that
    // literal count rather than bytes.size().
    std::vector<uint8_t> b(250000, 0);
    b[2] = 1;
    b[245898] = 1;
    b[37794] = 1;                // GroupBase 1
    b[37796] = 1, b[37798] = 1;  // ControlBase 0, AlarmBase 0
    b[37799] = 7;                // panel number
    Put(b, 246135, "Testanlage");
    const uint8_t place[] = {1, 3, 0, 2, 2, 0, 0, 0, 0};
    // The nine place bytes land at offsets 4 through 12.
    std::copy(std::begin(place), std::end(place), b.begin() + 4);
    const uint8_t types[] = {2, 1, 4, 2, 2};
    // One pass per element of both lines. For e = 1: type 1 goes to 119, the pair 1, 2 goes to
    // 14169 and 14170, and "Flur Raum 2 mit langem Text" goes to 37862, padded to 40. The stride
    // of 42 leaves two zero bytes between texts.
    for (size_t e = 0; e < 5; ++e) {
        b[115 + 4 * e] = types[e];
        b[14162 + 7 * e] = 1;
        b[14162 + 7 * e + 1] = static_cast<uint8_t>(e + 1);
        Put(b, 37820 + 42 * e, "Flur Raum " + std::to_string(e + 1) + " mit langem Text", 40);
    }
    b[35498] = 1;
    b[35499] = 5;
    Put(b, 165836, "Flur", 40);
    Put(b, 176678, "Lueftung", 40);
    b[200298 + 10] = 3;  // control link 2 in use (kind 3), link 1 not
    b[220298] = 1;       // output record 1: R1 = 1, R2 = 4
    b[220298 + 1] = 4;
    return b;
}

// Each test starts with its own folder that holds only anlage.big. TearDown removes the folder
// with everything the command wrote, so no output reaches the next test.
class ExportCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = testing::FreshDir("cli");
        big = dir / "anlage.big";
        const auto bytes = SmallInstallation();
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the test body runs the command.
        std::ofstream(big, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 250000);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The arguments go through the shell unchanged, so callers quote every path with
    // testing::Quoted.
    testing::ProcessResult Cli(const std::string& args) {
        return testing::RunShell(kCli + " " + args);
    }
    // Files in the folder besides the fixture.
    std::vector<std::string> Written() {
        std::vector<std::string> names;
        // Only the top level is listed: the csv folders LibreOffice writes show up as single
        // names. Sorting makes comparisons independent of directory order.
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path() != big) names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path dir, big;
};

// Each of the four tables is exported and read back by read_xls.py, which must find the title
// "Testanlage" that was put into the image. The quoted paths are gathered in files, each with a
// leading space, for one later LibreOffice call.
TEST_F(ExportCli, XlsTablesReadBackByXlrdAndLibreOffice) {
    std::string files;
    for (const char* t : {"groups", "links", "outputs", "detectors"}) {
        const auto out = dir / (std::string(t) + ".xls");
        const auto r =
            Cli("xls " + testing::Quoted(big) + " --table " + t + " -o " + testing::Quoted(out));
        ASSERT_EQ(r.exitCode, 0) << t << "\n" << r.Output();
        const auto x =
            testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                              testing::Quoted(out));
        ASSERT_EQ(x.exitCode, 0) << t << "\n" << x.Output();
        EXPECT_NE(x.Output().find("Testanlage"), std::string::npos) << t << ": " << x.Output();
        files += " " + testing::Quoted(out);
    }
    const auto detectors =
        testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                          testing::Quoted(dir / "detectors.xls"));
    // 27 letters plus 13 spaces make the 40-character field Put filled, so the cell must keep the
    // padding.
    const std::string text2 =
        "Flur Raum 2 mit langem Text" + std::string(13, ' ');  // 40 characters
    // read_xls.py prints rows as lists. This row is detector 001/002 with type WM, the padded text
    // and an empty last cell.
    EXPECT_NE(detectors.Output().find("[\"001/002\", \"WM\", \"" + text2 + "\", \"\"]"),
              std::string::npos)
        << detectors.Output();
    const auto groups =
        testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                          testing::Quoted(dir / "groups.xls"));
    // The row for group 001 must hold 5 in its next cell.
    EXPECT_NE(groups.Output().find("\"001\", \"5\""), std::string::npos) << groups.Output();

    // Grid column 0 leads: the link number (only link 2 is in use) and the record number.
    const auto links =
        testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                          testing::Quoted(dir / "links.xls"));
    // The prefix "], [" only matches a row that follows another row, so the cell tested is the
    // first cell of a data row.
    EXPECT_NE(links.Output().find("], [\"2\", "), std::string::npos) << links.Output();
    EXPECT_EQ(links.Output().find("], [\"1\", "), std::string::npos) << links.Output();
    const auto outputs =
        testing::RunShell("/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/read_xls.py " +
                          testing::Quoted(dir / "outputs.xls"));
    EXPECT_NE(outputs.Output().find("], [\"1\", "), std::string::npos) << outputs.Output();

    // The xlrd checks above have already run, so they still count on machines without LibreOffice.
    if (testing::RunShell("command -v soffice").exitCode != 0) GTEST_SKIP() << "soffice missing";
    // The profile folder lies inside dir and is removed with it. In the filter options, 44 and 34
    // are the ASCII comma and double quote, which the header check below relies on.
    const auto lo = testing::RunShell("cd " + testing::Quoted(dir) +
                                      " && soffice -env:UserInstallation=file://" + dir.string() +
                                      "/profile --headless --convert-to "
                                      "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir " +
                                      testing::Quoted(dir / "csv") + files);
    ASSERT_EQ(lo.exitCode, 0) << lo.Output();
    std::ifstream csv(dir / "csv" / "detectors.csv");
    std::string title, header, first;
    // The three reads give the title row, the column headers and detector 001/001.
    std::getline(csv, title);
    std::getline(csv, header);
    std::getline(csv, first);
    EXPECT_NE(title.find("Testanlage"), std::string::npos) << title;
    EXPECT_EQ(header, "\"Melder\",\"Typ\",\"Kundentext\",\"Ruhewert\"");
    // rfind with position 0 is a starts-with test: only the beginning of the row is fixed.
    EXPECT_EQ(first.rfind("\"001/001\",\"OM\",\"Flur Raum 1", 0), 0u) << first;
}

// The same tables as .xlsx workbooks: openpyxl reads the cell texts xlrd reads from the
// .xls files, and LibreOffice turns both into the same CSV.
TEST_F(ExportCli, XlsxHoldsTheCellsOfTheXls) {
    const std::string py = "/usr/bin/python3 " MERLUX_SOURCE_DIR "/tests/export/";
    std::string xlsFiles, xlsxFiles;
    for (const char* t : {"groups", "links", "outputs", "detectors"}) {
        const auto xls = dir / (std::string(t) + ".xls");
        const auto xlsx = dir / (std::string(t) + ".xlsx");
        ASSERT_EQ(
            Cli("xls " + testing::Quoted(big) + " --table " + t + " -o " + testing::Quoted(xls))
                .exitCode,
            0);
        // The .xlsx export differs from the .xls export only by --format xlsx and the file name.
        const auto r = Cli("xls " + testing::Quoted(big) + " --table " + t + " --format xlsx -o " +
                           testing::Quoted(xlsx));
        ASSERT_EQ(r.exitCode, 0) << t << "\n" << r.Output();
        const auto a = testing::RunShell(py + "read_xls.py " + testing::Quoted(xls));
        const auto b = testing::RunShell(py + "read_xlsx.py " + testing::Quoted(xlsx));
        ASSERT_EQ(b.exitCode, 0) << b.Output();
        // The two readers must print the same cell texts, compared byte for byte.
        EXPECT_EQ(a.out, b.out) << t;
        xlsFiles += " " + testing::Quoted(xls);
        xlsxFiles += " " + testing::Quoted(xlsx);
    }
    // The name decides the format; --format only makes sure of it.
    EXPECT_EQ(Cli("xls " + testing::Quoted(big) + " --table groups --format xlsx -o " +
                  testing::Quoted(dir / "g.xls"))
                  .exitCode,
              2);
    EXPECT_FALSE(std::filesystem::exists(dir / "g.xls"));

    if (testing::RunShell("command -v soffice").exitCode != 0) GTEST_SKIP() << "soffice missing";
    // Two LibreOffice runs convert the .xls files into csv and the .xlsx files into csvx, so each
    // table can be compared by name.
    for (const auto& [files, out] : {std::pair{xlsFiles, "csv"}, std::pair{xlsxFiles, "csvx"}}) {
        const auto lo =
            testing::RunShell("cd " + testing::Quoted(dir) +
                              " && soffice -env:UserInstallation=file://" + dir.string() +
                              "/profile --headless --convert-to "
                              "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir " +
                              testing::Quoted(dir / out) + files);
        ASSERT_EQ(lo.exitCode, 0) << lo.Output();
    }
    for (const char* t : {"groups", "links", "outputs", "detectors"}) {
        // A file that cannot be opened reads as an empty string. The check that csv is not empty
        // keeps the comparison from passing on two missing files.
        const auto csv = [&](const char* folder) {
            std::ifstream in(dir / folder / (std::string(t) + ".csv"));
            return std::string((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        };
        EXPECT_FALSE(csv("csv").empty()) << t;
        EXPECT_EQ(csv("csv"), csv("csvx")) << t;
    }
}

// The German string library is built from id-to-text pairs, written as Lang_1031.dll and passed
// with --lang-library.
TEST_F(ExportCli, XmlWithLanguageLibraryIsWellFormed) {
    std::map<int, std::u16string> strings = {{8, u"Meldergruppe"},      {214, u"Zone%1s|Melder"},
                                             {217, u"MG%1s|-Element%"}, {215, u"Steuerung"},
                                             {228, u"VOLMAR"},          {229, u"Linienrechner"}};
    const auto lib = langtool::BuildStringLibrary(strings, langtool::kLanguageGerman).bytes;
    std::ofstream(dir / "Lang_1031.dll", std::ios::binary)
        .write(reinterpret_cast<const char*>(lib.data()), static_cast<long>(lib.size()));
    const auto out = dir / "anlage.xml";
    // --net 5 sets the network. The panel number 7 comes from the image. In the node id it has two
    // digits (S-5-07); in the detector and zone ids it has three, as in I-5-007-001-002 for
    // detector 001/002.
    const auto ok = Cli("xml " + testing::Quoted(big) + " -o " + testing::Quoted(out) +
                        " --net 5 --lang-library " + testing::Quoted(dir / "Lang_1031.dll"));
    ASSERT_EQ(ok.exitCode, 0) << ok.Output();
    const auto lint = testing::RunShell("xmllint --noout " + testing::Quoted(out));
    EXPECT_EQ(lint.exitCode, 0) << lint.Output();
    std::ifstream in(out);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(doc.find("<node objid=\"S-5-07\""), std::string::npos)
        << "panel from the file, network as typed";
    EXPECT_NE(doc.find("objid=\"I-5-007-001-002\" lang1=\"Zone-001-Dev 002\" "
                       "lang2=\"Zone-001-Element 002\" devtype=\"02\""),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("objid=\"Z-5-007-001\""), std::string::npos);
}

// A file whose country is not Germany finds its label library beside the program: every
// country of the list exports, each with its own second-language labels.
TEST_F(ExportCli, XmlOfEveryCountryUsesItsShippedLabels) {
    // Each case sets the country byte at 37802 and names the lang2 text expected for detector
    // 001/002. No library is passed, so the labels come from the one found beside the program.
    const struct {
        uint8_t country;
        const char* device;                              // lang2 of detector 1/2
    } cases[] = {{5, "Zona-001-Rivelatore 002"},         // Italien
                 {9, "Hlásicí skupina-001-Hlásič 002"},  // Tschechien
                 {10, "Strefa-001-Czujka 002"},          // Polen
                 {1, "Meldergruppe-001-Melder 002"},     // Österreich
                 {11, "Zone-001-Dev 002"}};              // Export
    for (const auto& c : cases) {
        // A new image per case replaces anlage.big. Each case writes its own landN.xml, so earlier
        // outputs stay in the folder. ASSERT stops the loop at the first failing country.
        auto bytes = SmallInstallation();
        bytes[37802] = c.country;
        std::ofstream(big, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 250000);
        const auto out = dir / ("land" + std::to_string(c.country) + ".xml");
        const auto r = Cli("xml " + testing::Quoted(big) + " -o " + testing::Quoted(out));
        ASSERT_EQ(r.exitCode, 0) << int(c.country) << ": " << r.Output();
        const auto lint = testing::RunShell("xmllint --noout " + testing::Quoted(out));
        EXPECT_EQ(lint.exitCode, 0) << lint.Output();
        std::ifstream in(out);
        const std::string doc((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        EXPECT_NE(doc.find("lang2=\"" + std::string(c.device) + "\""), std::string::npos)
            << int(c.country) << "\n"
            << doc;
    }
}

TEST_F(ExportCli, SuccessorWritesImportAndNotes) {
    // --assign 1:3:B puts the place's elements onto 3 and B, which show up as the second and third
    // fields of the ELEMENT line.
    const auto r = Cli("successor " + testing::Quoted(big) + " --assign 1:3:B -o " +
                       testing::Quoted(dir / "imp.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.Output();
    // Exactly two files are written: the import and a notes file named after the import's stem
    // with _Hinweise.
    EXPECT_EQ(Written(), (std::vector<std::string>{"imp.txt", "imp_Hinweise.txt"}));
    std::ifstream in(dir / "imp.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The detector text is cut to its first 19 characters, "Flur Raum 1 mit lan", and the line
    // ends in CR LF.
    EXPECT_NE(text.find("ELEMENT;3;B;;;1;1;001/001;1;1;\"OR3S1\";detQorOR3S1;baseQorMS3S1;\"Flur "
                        "Raum 1 mit lan\";,,0,17,2,17,2,\r\n"),
              std::string::npos)
        << text;
}

TEST_F(ExportCli, PjdPrintsTheProjectModel) {
    testing::PjdFixture s;
    s.projectName = "Haus Nord";
    // The project file comes from the PjdFixture defaults, with only the project name set.
    const auto bytes = testing::BuildProjectFile(s);
    std::ofstream(dir / "p.pjd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    const auto r = Cli("pjd " + testing::Quoted(dir / "p.pjd"));
    ASSERT_EQ(r.exitCode, 0) << r.Output();
    EXPECT_NE(r.Output().find("\"projectName\": \"Haus Nord\""), std::string::npos) << r.Output();
}

// A missing required option (-o for xls, --assign for successor) exits with 1. Bad values, an
// unreadable input and an unwritable output exit with 2.
TEST_F(ExportCli, RefusalsExitWithAMessageAndLeaveNoFile) {
    const std::string b = testing::Quoted(big);
    // The folder none is never created, so this output path has no existing parent.
    const std::string missing = testing::Quoted(dir / "none" / "x");
    struct Case {
        std::string args;
        int exit;
    };
    // Lang_9999.dll and nofile.big are never written. Country 12 is one above the highest country
    // the country test exports.
    const Case cases[] = {
        {"xls " + b + " --table groups", 1},
        {"xls " + b + " --table nonsense -o " + testing::Quoted(dir / "a.xls"), 2},
        {"xls " + b + " --table groups --deviating -o " + testing::Quoted(dir / "a.xls"), 2},
        {"xls " + b + " --table groups -o " + missing, 2},
        {"xls " + b + " --table groups -o " + testing::Quoted(dir), 2},
        {"xls " + testing::Quoted(dir / "nofile.big") + " --table groups -o " +
             testing::Quoted(dir / "a.xls"),
         2},
        {"xml " + b + " -o " + testing::Quoted(dir / "a.xml") + " --lang-library " +
             testing::Quoted(dir / "Lang_9999.dll"),
         2},
        {"xml " + b + " -o " + testing::Quoted(dir / "a.xml") + " --panel 100", 2},
        {"xml " + b + " -o " + testing::Quoted(dir / "a.xml") + " --net 1234", 2},
        {"xml " + b + " -o " + testing::Quoted(dir / "a.xml") + " --country 12", 2},
        {"successor " + b + " --assign 2:1:A -o " + testing::Quoted(dir / "s.txt"), 2},
        {"successor " + b + " --assign 1:100:A -o " + testing::Quoted(dir / "s.txt"), 2},
        {"successor " + b + " --assign 1:1 -o " + testing::Quoted(dir / "s.txt"), 2},
        {"successor " + b + " --assign 1:1:A -o " + missing, 2},
        {"successor " + b + " -o " + testing::Quoted(dir / "s.txt"), 1},
        {"pjd " + testing::Quoted(dir / "nothing.pjd"), 2},
    };
    for (const auto& c : cases) {
        const auto r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args << "\n" << r.Output();
        EXPECT_NE(r.Output().find("merlux-cli"), std::string::npos)
            << "a message naming the program: " << c.args;
        // The folder is checked after every case, so a file left by an earlier case also fails
        // every later case.
        EXPECT_TRUE(Written().empty()) << c.args;
    }
}

}  // namespace
}  // namespace merlux
