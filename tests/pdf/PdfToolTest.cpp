// Files the writer makes, checked by real PDF readers: qpdf --check finds no fault,
// pdftoppm renders every page, pdftotext gets the texts back. Also the writing of the
// file itself: complete or not at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Files.h"
#include "base/LangText.h"
#include "doc/EventTextPdf.h"
#include "pdf/clsPDFCreator.h"
#include "tests/doc/EventTextPdfOptions.h"
#include "tests/pdf/PdfTestSupport.h"
#include "tests/support/LangTextsGuard.h"
#include "tests/support/Process.h"

namespace merlux::pdf {
namespace {

namespace fs = std::filesystem;
using doc::test::Options;
using test::FixedClock;
using test::MakeBmp;

using testing::ProcessResult;

// Each test gets its own temporary folder, named after the random seed and the test name, created
// empty and removed afterwards.
class PdfTool : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("merlux_pdf_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers from an earlier run with the same seed and name are removed first. Otherwise
        // old page images would be counted by ExpectValid.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // qpdf must find nothing to warn about, and pdftoppm must render `pages` pages.
    void ExpectValid(const fs::path& file, int pages) {
        const ProcessResult check = testing::RunShell("qpdf --check '" + file.string() + "'");
        EXPECT_EQ(check.exitCode, 0) << check.Output();
        EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos)
            << check.Output();
        // pdftoppm writes one image per page, named from the "page" prefix, into dir_. Counting
        // names that start with "page" gives the number of rendered pages.
        const ProcessResult render = testing::RunShell("pdftoppm -r 20 -png '" + file.string() +
                                                       "' '" + (dir_ / "page").string() + "'");
        EXPECT_EQ(render.exitCode, 0) << render.Output();
        int rendered = 0;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().rfind("page", 0) == 0) ++rendered;
        }
        EXPECT_EQ(rendered, pages);
    }

    // "-" sends the text to standard output, and -layout keeps each line's words together in
    // order.
    std::string Text(const fs::path& file) {
        return testing::RunShell("pdftotext -layout '" + file.string() + "' -").out;
    }

    fs::path dir_;
};

// Every kind of object the writer makes, in one document.
void DrawEverything(clsPDFCreator& pdf) {
    pdf.LoadFont("Fnt1", "Times New Roman", 1);
    pdf.LoadFont("Fnt2", "Arial", 2);
    pdf.LoadFont("Fnt3", "Courier New", 3);
    pdf.LoadFont("Fnt5", "Symbol", 4);
    pdf.LoadFontStandard("Fnt4", "Courier New", 4);
    const std::vector<uint8_t> bw = {0, 0, 0, 0, 255, 255, 255, 0};
    std::vector<uint8_t> pal16(16 * 4, 0x80), pal256(256 * 4, 0x40), rows8(20 * 3, 7);
    EXPECT_TRUE(
        pdf.LoadImgFromBMPBytes("Img1", MakeBmp(3, 2, 1, bw, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPBytes("Img2", MakeBmp(3, 1, 4, pal16, {0x12, 0x30, 0, 0}), 1));
    EXPECT_TRUE(pdf.LoadImgFromBMPBytes("Img3", MakeBmp(20, 3, 8, pal256, rows8), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPBytes(
        "Img4",
        MakeBmp(2, 2, 24, {}, {10, 20, 30, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}), 0));
    EXPECT_TRUE(pdf.LoadImgFromBMPBytes(
        "Img5",
        MakeBmp(2, 2, 24, {}, {10, 20, 30, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}), 1));

    // "Even" is never drawn through DrawObject, yet its text is expected in the output. An object
    // started with a nonzero second argument therefore reaches pages on its own.
    pdf.StartObject("Item1", 7);
    pdf.SetColorFill(-240);
    pdf.SetTextHorizontalScaling(120);
    pdf.DrawText(60, 40, "Merlux", "Fnt2", 200, 1, 60);
    pdf.SetColorFill(0);
    pdf.EndObject();
    pdf.StartObject("Even", 2);
    pdf.DrawText(20, 20, "gerade Seite", "Fnt1", 10, 1, 0);
    pdf.EndObject();

    for (int page = 1; page <= 3; ++page) {
        pdf.StartPage();
        // Parentheses, a backslash and non-ASCII characters must be escaped or encoded by the
        // writer for pdftotext to return them unchanged.
        pdf.DrawText(105, 270, "Seite (" + std::to_string(page) + ") \\ Prüfung €", "Fnt2", 24, 3,
                     0);
        pdf.DrawText(200, 250, "rechtsbündig", "Fnt1", 12, 2, 0);
        pdf.DrawText(20, 240, "Courier kursiv", "Fnt3", 12, 1, 0);
        pdf.DrawText(20, 230, "Typ 1", "Fnt4", 12, 2, 0);
        pdf.DrawText(20, 220, "abc", "Fnt5", 12, 1, 0);
        pdf.DrawText(100, 200, "gedreht", "Fnt2", 12, 1, 90);
        for (int i = 1; i <= 5; ++i)
            pdf.DrawImg("Img" + std::to_string(i), 20 + 30 * i, 190, 20, 15);
        pdf.SetColorStroke(255);
        pdf.SetLineWidth(0.5);
        pdf.SetDash(2, 1);
        pdf.Rectangle(20, 100, 50, 30, 1, 5);
        pdf.SetDash(0, 0);
        pdf.SetColorFill(0x00FF00);
        pdf.DrawCircle(100, 100, 10, 4);
        pdf.Arc(150, 100, 15, 0, 270, 0.5, 1, 30, 10, 3);
        pdf.Arc(150, 60, 15, 0, 180, 1, 0, 0, 15, 1);
        pdf.MoveTo(20, 50);
        pdf.Curve(40, 70, 60, 30, 80, 50, 1);
        pdf.SetLineCap(1);
        pdf.SetLineJoin(2);
        pdf.SetMiterLimit(4);
        pdf.SetTextRenderingMode(1);
        pdf.SetTextRenderingMode(0);
        pdf.SetColorFill(0);
        pdf.DrawObject("Footers");
        pdf.EndPage();
    }
    pdf.StartObject("Footers", 0);
    pdf.DrawText(200, 15, "von 3", "Fnt1", 12, 3, 0);
    pdf.EndObject();
}

TEST_F(PdfTool, EveryObjectKindReadsBackRawAndAscii85) {
    // The same document is written raw and in ASCII85. Both must pass the readers and give the
    // same texts back.
    for (const bool ascii85 : {false, true}) {
        SCOPED_TRACE(ascii85);
        clsPDFCreator pdf(FixedClock);
        pdf.SetScaleMode(3);
        pdf.SetEncodeASCII85(ascii85);
        std::string name = (dir_ / (ascii85 ? "a85.pdf" : "raw.pdf")).string();
        pdf.InitPDFFile(name);
        DrawEverything(pdf);
        ASSERT_TRUE(pdf.ClosePDFFile()) << pdf.LastError();
        ExpectValid(name, 3);
        const std::string text = Text(name);
        for (const char* expected : {"Seite (1) \\ Prüfung €", "Seite (3)", "rechtsbündig",
                                     "Courier kursiv", "gedreht", "von 3", "gerade Seite"}) {
            EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
        }
        // The folder is emptied between rounds, so the second round's page count is not inflated
        // by the first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(PdfTool, OnePageAndLandscapeDocuments) {
    for (const int orientation : {1, 2}) {
        clsPDFCreator pdf(FixedClock);
        pdf.SetOrientation(orientation);
        std::string name = (dir_ / "one.pdf").string();
        pdf.InitPDFFile(name);
        pdf.StartPage();
        pdf.SetColorFill(0);
        pdf.EndPage();
        ASSERT_TRUE(pdf.ClosePDFFile());
        ExpectValid(name, 1);
        const ProcessResult info = testing::RunShell("pdfinfo '" + name + "'");
        // pdfinfo reports a rotation of 90 for orientation 2 and 0 for orientation 1.
        EXPECT_NE(info.out.find(orientation == 2 ? "Page rot:        90" : "Page rot:        0"),
                  std::string::npos)
            << info.out;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(PdfTool, EventTextReadsBackWithPageNumbersAndCount) {
    LangTexts().Set(619, "Ereignisspeicher");
    LangTexts().Set(1131, "Seite");
    LangTexts().Set(1134, "Erstellt mit Merlux");
    std::string text;
    // 70 event lines are enough to need two pages, which ExpectValid checks.
    for (int i = 1; i <= 70; ++i) text += "Ereignis " + std::to_string(i) + " Feuer MG 012/003\r\n";
    clsPDFCreator pdf(FixedClock);
    const fs::path file = dir_ / "ereignis.pdf";
    ASSERT_TRUE(doc::WriteEventTextPdf(pdf, file.string(), text,
                                       Options(MakeBmp(1, 1, 24, {}, {0, 0, 255, 0}))));
    ExpectValid(file, 2);
    const std::string read = Text(file);
    for (int i = 1; i <= 70; ++i) {
        EXPECT_NE(read.find("Ereignis " + std::to_string(i) + " Feuer"), std::string::npos) << i;
    }
    EXPECT_NE(read.find("Seite 1"), std::string::npos) << read;
    EXPECT_NE(read.find("Seite 2"), std::string::npos) << read;
    // grep -c counts lines that are exactly "/2": the page count next to each page number, found
    // once on page 1 and once on page 2.
    EXPECT_EQ(
        testing::RunShell("pdftotext -f 1 -l 1 '" + file.string() + "' - | grep -c '^/2$'").out,
        "1\n");
    EXPECT_EQ(
        testing::RunShell("pdftotext -f 2 -l 2 '" + file.string() + "' - | grep -c '^/2$'").out,
        "1\n");
}

TEST_F(PdfTool, FileIsWrittenWholeOrNotAtAll) {
    clsPDFCreator pdf(FixedClock);
    // The folder "missing" is never created, so closing must fail with a reason and leave nothing
    // behind.
    std::string name = (dir_ / "missing" / "x.pdf").string();
    pdf.InitPDFFile(name);
    pdf.StartPage();
    pdf.EndPage();
    EXPECT_FALSE(pdf.ClosePDFFile());
    EXPECT_FALSE(pdf.LastError().empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing"));

    // A document dropped by a new InitPDFFile never reaches the disk.
    std::string dropped = (dir_ / "dropped.pdf").string();
    pdf.InitPDFFile(dropped);
    pdf.StartPage();
    std::string kept = (dir_ / "kept.pdf").string();
    pdf.InitPDFFile(kept);
    pdf.StartPage();
    pdf.EndPage();
    ASSERT_TRUE(pdf.ClosePDFFile());
    EXPECT_FALSE(fs::exists(dropped));
    const auto bytes = ReadWholeFile(kept);
    ASSERT_TRUE(bytes);
    // The file on disk matches Output byte for byte, and dir_ holds only kept.pdf.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), pdf.Output());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    ExpectValid(kept, 1);
}

TEST_F(PdfTool, EmptyNameGetsAFreshNameInTheTemporaryFolder) {
    clsPDFCreator pdf(FixedClock);
    std::string name;
    // InitPDFFile fills in the empty name, which the test reads back afterwards.
    pdf.InitPDFFile(name);
    const fs::path made = name;
    EXPECT_EQ(made.parent_path(), fs::temp_directory_path());
    EXPECT_EQ(made.extension(), ".pdf");
    EXPECT_EQ(made.filename().string().front(), '~');
    // day 2, 03:04:05 and one random digit: "2030405d" in hexadecimal
    const unsigned long long number = std::stoull(made.stem().string().substr(1), nullptr, 16);
    EXPECT_EQ(number / 10, 2030405u);
    pdf.StartPage();
    pdf.EndPage();
    ASSERT_TRUE(pdf.ClosePDFFile());
    EXPECT_TRUE(fs::exists(made));
    // The file lies outside dir_, so TearDown would not remove it.
    fs::remove(made);
}

}  // namespace
}  // namespace merlux::pdf
