// merlux-cli pdf as a user runs it: the documentation of a programming file with its logo,
// the refusals, and logos that are no bitmap.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "doc/CoverPicture.h"
#include "tests/doc/DocImageBuilder.h"
#include "tests/export/ToolRun.h"
#include "tests/support/Process.h"

namespace merlux::doc {
namespace {

namespace fs = std::filesystem;
using test::BuildDocImage;
using testing::ProcessResult;

// Numbers the texts from 1 to count; a count of zero or less gives an empty list. Texts("Halle
// Melder", 5) ends with "Halle Melder 5".
std::vector<std::string> Texts(const std::string& stem, int count) {
    std::vector<std::string> v;
    for (int k = 1; k <= count; ++k) v.push_back(stem + " " + std::to_string(k));
    return v;
}

class CliPdf : public ::testing::Test {
  protected:
    void SetUp() override {
        // The current test's name is part of the folder name, so each test of this suite gets its
        // own folder.
        dir_ = testing::FreshDir(std::string("cli_pdf_") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove_all(dir_); }

    ProcessResult Cli(const std::string& args) {
        // 2>&1 merges the command's error output into r.out, where the checks look for messages.
        return testing::RunShell(std::string(MERLUX_CLI) + " pdf " + args + " 2>&1");
    }

    fs::path dir_;
};

TEST_F(CliPdf, WritesTheDocumentationOfAProgrammingFile) {
    const fs::path big = dir_ / "haus.big", out = dir_ / "haus.pdf", logo = dir_ / "logo.bmp";
    // Group 1, "Halle", holds five detectors, so the last one prints as 001/005 "Halle Melder 5".
    const auto image = BuildDocImage("Haus am See", {{1, "Halle", Texts("Halle Melder", 5)}});
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    const auto bmp = CoverPictureBmp();
    std::ofstream(logo, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    const ProcessResult r = Cli(testing::Quoted(big) + " -o " + testing::Quoted(out) + " --logo " +
                                testing::Quoted(logo));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(
        testing::RunShell("qpdf --check " + testing::Quoted(out) + " >/dev/null 2>&1").exitCode, 0);
    const std::string text = testing::RunShell("pdftotext " + testing::Quoted(out) + " -").out;
    EXPECT_NE(text.find("Meldergruppe 001 Halle"), std::string::npos) << text;
    EXPECT_NE(text.find("001/005 Halle Melder 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Haus am See"), std::string::npos) << text;
}

TEST_F(CliPdf, FailuresGiveText1135AndLeaveNoFile) {
    const fs::path big = dir_ / "haus.big";
    const auto image = BuildDocImage("Haus", {});
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {testing::Quoted(dir_ / "fehlt.big") + " -o " + testing::Quoted(dir_ / "a.pdf"), 2},
        {testing::Quoted(big) + " -o " + testing::Quoted(dir_ / "kein" / "a.pdf"), 2},
        {testing::Quoted(big), 1},
        {"-o " + testing::Quoted(dir_ / "a.pdf"), 1},
    };
    for (const auto& c : cases) {
        const ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args << "\n" << r.out;
        if (c.status == 2) {
            EXPECT_NE(r.out.find("Die PDF Datei konnte nicht geschrieben werden!"),
                      std::string::npos)
                << r.out;
        }
    }
    // After all four cases only haus.big may be left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// merlux-cli itself links no Qt: a GIF or JPEG logo is converted by merlux-cli-qt beside it.
TEST_F(CliPdf, AGifLogoIsConvertedAndDrawn) {
    const fs::path big = dir_ / "haus.big", out = dir_ / "haus.pdf", logo = dir_ / "logo.gif";
    const auto image = BuildDocImage("Haus", {});
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    // One red pixel.
    const std::string gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x00\x00\x00"
        "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
        "D\x01\x00;",
        43);
    std::ofstream(logo, std::ios::binary) << gif;
    const ProcessResult r = Cli(testing::Quoted(big) + " -o " + testing::Quoted(out) + " --logo " +
                                testing::Quoted(logo));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // "weggelassen" appears only when the logo is dropped, as the next test shows.
    EXPECT_EQ(r.out.find("weggelassen"), std::string::npos) << r.out;
    std::ifstream in(out, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The converted logo must appear as a one-by-one image object, and the page content must draw
    // it with Do.
    EXPECT_NE(pdf.find("/Name /Img2\r/Width 1\r/Height 1"), std::string::npos);
    EXPECT_NE(pdf.find("/Img2 Do"), std::string::npos);
}

TEST_F(CliPdf, ALogoThatIsNoBitmapIsLeftOut) {
    const fs::path big = dir_ / "haus.big", out = dir_ / "haus.pdf", logo = dir_ / "logo.jpg";
    const auto image = BuildDocImage("Haus", {});
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
    // Only the first bytes look like a JPEG; the rest is plain text.
    std::ofstream(logo) << "\xFF\xD8\xFF\xE0 not really a picture";
    const ProcessResult r = Cli(testing::Quoted(big) + " -o " + testing::Quoted(out) + " --logo " +
                                testing::Quoted(logo));
    // An unreadable logo is not a failure: the command succeeds, says the logo was left out and
    // still writes the PDF.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("weggelassen"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace merlux::doc
