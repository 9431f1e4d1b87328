// The PDF documentation of example installations, read back with pdftotext, pdfinfo and
// pdftoppm: cover texts, every group heading and detector line, "Seite n" and "von N"
// with the real page count on every page.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "doc/CoverPicture.h"
#include "doc/PdfDocumentation.h"
#include "model/Decoders.h"
#include "model/ProgrammingFile.h"
#include "pdf/BmpReader.h"
#include "tests/doc/DocImageBuilder.h"
#include "tests/pdf/PdfTestSupport.h"
#include "tests/support/LangTextsGuard.h"
#include "tests/support/Process.h"

namespace merlux::doc {
namespace {

namespace fs = std::filesystem;
using test::BuildDocImage;
using test::DocGroup;

using testing::ProcessResult;

// The search resumes one byte after each match, so overlapping matches count: "aa" is found 3
// times in "aaaa".
int CountOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class PdfDocumentation : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        for (const auto& [n, t] :
             std::initializer_list<std::pair<int, const char*>>{{1131, "Seite"},
                                                                {1132, "Dokumentation"},
                                                                {1133, "Projekt:"},
                                                                {1134, "Merlux Version"},
                                                                {1136, "Melderliste"},
                                                                {1137, "Meldergruppe"}}) {
            LangTexts().Set(n, t);
        }
        // The folder is named after the running test, so tests never share or clean up each
        // other's files.
        dir_ = fs::temp_directory_path() /
               ("merlux_doc_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static Installation Load(const std::vector<uint8_t>& image) {
        LoadResult r = OpenProgrammingImage(image);
        EXPECT_TRUE(r.Ok()) << (r.failure ? r.failure->reason : "");
        // On failure the test is already marked as failed, and an empty installation lets the
        // caller go on without a crash.
        return r.Ok() ? *r.installation : Installation::Empty();
    }

    static PdfDocumentationOptions Options() {
        PdfDocumentationOptions o;
        o.VersionText = "4.0.4";
        o.DateText = "02.01.2026";
        return o;
    }

    // Writes the documentation, checks the file with qpdf and pdftoppm, and returns the
    // text of each page.
    std::vector<std::string> WriteAndRead(const Installation& m, const PdfDocumentationOptions& o) {
        const fs::path file = dir_ / "doku.pdf";
        // A fixed clock keeps the written dates, and so the file, the same on every run.
        pdf::clsPDFCreator writer([] { return pdf::PdfDateTime{2026, 1, 2, 3, 4, 5}; });
        EXPECT_TRUE(WritePdfDocumentation(writer, m, file.string(), o)) << writer.LastError();
        const ProcessResult check =
            testing::RunShell("qpdf --check " + testing::Quoted(file) + " 2>&1");
        EXPECT_EQ(check.exitCode, 0) << check.out;
        const ProcessResult info = testing::RunShell("pdfinfo " + testing::Quoted(file));
        // pdfinfo prints "Pages:" followed by blanks and the count; stoi skips the blanks.
        const int pages = std::stoi(info.out.substr(info.out.find("Pages:") + 6));
        EXPECT_EQ(pages, writer.Pages());
        // pdftoppm writes one PNG per page; counting PNGs in the folder checks that every page
        // renders, which holds only while the folder has no other PNG files.
        const ProcessResult render = testing::RunShell(
            "pdftoppm -r 15 -png " + testing::Quoted(file) + " " + testing::Quoted(dir_ / "p") +
            " && ls " + testing::Quoted(dir_) + " | grep -c png");
        EXPECT_EQ(render.out, std::to_string(pages) + "\n");
        std::vector<std::string> texts;
        // -f and -l limit pdftotext to one page, so every text belongs to exactly one page.
        for (int p = 1; p <= pages; ++p) {
            texts.push_back(testing::RunShell("pdftotext -layout -f " + std::to_string(p) + " -l " +
                                              std::to_string(p) + " " + testing::Quoted(file) +
                                              " -")
                                .out);
        }
        return texts;
    }

    fs::path dir_;
};

// Texts("M", 3) gives "M 1", "M 2", "M 3".
std::vector<std::string> Texts(const std::string& stem, int count) {
    std::vector<std::string> v;
    for (int k = 1; k <= count; ++k) v.push_back(stem + " " + std::to_string(k));
    return v;
}

TEST_F(PdfDocumentation, ExampleInstallationShowsCoverHeadingsAndEveryDetector) {
    const std::vector<DocGroup> groups = {{1, "Erdgeschoss", Texts("Flur EG", 3)},
                                          {2, "Obergeschoss", Texts("Buero OG", 70)},
                                          {5, "Keller", Texts("Heizung", 2)}};
    // Four ungrouped detectors and group base 10; shown group numbers are index + base - 1, so
    // indices 1, 2 and 5 become 010, 011 and 014.
    const Installation m = Load(BuildDocImage("Musterhaus Nord", groups, 4, 10));
    const auto pages = WriteAndRead(m, Options());
    // Three headings and 75 detector lines need more than one list page, so the result is the
    // cover plus two pages.
    ASSERT_EQ(pages.size(), 3u);

    const std::string& cover = pages[0];
    for (const char* t : {"Volmar", "Dokumentation", "Projekt: Musterhaus Nord", "VDS: 000 000",
                          "Merlux Version 4.0.4 02.01.2026"}) {
        EXPECT_NE(cover.find(t), std::string::npos) << t << "\n" << cover;
    }
    std::string all;
    for (size_t p = 0; p < pages.size(); ++p) {
        all += pages[p];
        EXPECT_NE(pages[p].find("Seite " + std::to_string(p + 1)), std::string::npos) << p;
        // "von 3" must appear exactly once on each page, including the cover.
        EXPECT_EQ(CountOf(pages[p], "von 3"), 1) << pages[p];
    }
    // Shown group numbers start at the group base 10; headings appear once each.
    EXPECT_EQ(CountOf(all, "Meldergruppe 010 Erdgeschoss"), 1);
    EXPECT_EQ(CountOf(all, "Meldergruppe 011 Obergeschoss"), 1);
    EXPECT_EQ(CountOf(all, "Meldergruppe 014 Keller"), 1);
    for (const DocGroup& g : groups) {
        for (size_t k = 0; k < g.elements.size(); ++k) {
            char address[32];
            // g.index + 9 applies the base 10; group 2, element 70 gives "011/070 ".
            std::snprintf(address, sizeof address, "%03d/%03d ", g.index + 9,
                          static_cast<int>(k) + 1);
            // The padded text ends the line: "Buero OG 1" must not match "Buero OG 10".
            EXPECT_EQ(CountOf(all, address + g.elements[k] + "\n"), 1) << address << g.elements[k];
        }
    }
    // Elements without a group are not listed anywhere.
    EXPECT_EQ(all.find("ohne Gruppe"), std::string::npos);
    EXPECT_NE(pages[1].find("Melderliste"), std::string::npos);
}

// One heading (8 mm) and 56 lines of 4 mm fill the space from 260 mm down to 30 mm.
TEST_F(PdfDocumentation, AGroupContinuedOnTheNextPageHasNoSecondHeading) {
    const Installation m = Load(BuildDocImage("Lang", {{1, "Lang", Texts("Melder", 60)}}));
    const auto pages = WriteAndRead(m, Options());
    ASSERT_EQ(pages.size(), 3u);
    // "001/0" matches every address here, since element numbers stay below 100; page 2 holds 56 of
    // them, page 3 the remaining 4.
    EXPECT_EQ(CountOf(pages[1], "001/0"), 56);
    EXPECT_NE(pages[1].find("001/056 Melder 56"), std::string::npos);
    EXPECT_EQ(CountOf(pages[2], "001/0"), 4);
    EXPECT_EQ(pages[2].find("Meldergruppe 001"), std::string::npos);
    EXPECT_NE(pages[2].find("Melderliste"), std::string::npos);
}

TEST_F(PdfDocumentation, InstallationsWithoutGroupedDetectorsHaveOnlyTheCover) {
    // 200 ungrouped elements fill more than one 127-element line of the image, yet still yield
    // only the cover.
    for (const int ungrouped : {0, 200}) {
        const Installation m = Load(BuildDocImage("Leer", {}, ungrouped));
        ASSERT_EQ(m.elementTotal, ungrouped);
        const auto pages = WriteAndRead(m, Options());
        ASSERT_EQ(pages.size(), 1u) << ungrouped;
        EXPECT_NE(pages[0].find("von 1"), std::string::npos);
    }
}

TEST_F(PdfDocumentation, LogoOnEveryPageAndProgressToTheLastRow) {
    const Installation m = Load(BuildDocImage("Logo", {{1, "A", Texts("M", 100)}}));
    PdfDocumentationOptions o = Options();
    o.LogoBmp = CoverPictureBmp();
    int last = 0, total = 0;
    // Each call must report more rows done than the one before; the last call must report done
    // equal to all, the 100 elements.
    o.Progress = [&](int done, int all) {
        EXPECT_GT(done, last);
        last = done;
        total = all;
    };
    pdf::clsPDFCreator writer;
    ASSERT_TRUE(WritePdfDocumentation(writer, m, "", o));
    EXPECT_EQ(writer.Pages(), 3);
    // The logo appears once on each of the 3 pages.
    EXPECT_EQ(CountOf(writer.Output(), "/Img2 Do"), 3);
    EXPECT_EQ(CountOf(writer.Output(), "/Item1 Do"), 3);  // the watermark
    EXPECT_EQ(last, 100);
    EXPECT_EQ(total, 100);
}

TEST_F(PdfDocumentation, ALongProjectNameStartsAtTheLeftMarginInsteadOfLeavingThePage) {
    const struct {
        const char* name;
        bool atMargin;
    } cases[] = {{"X", false}, {"Verwaltungsgebäude Nord, Haus 2", true}};
    for (const auto& c : cases) {
        const Installation m = Load(BuildDocImage(c.name, {}));
        pdf::clsPDFCreator writer;
        ASSERT_TRUE(WritePdfDocumentation(writer, m, "", Options()));
        const std::string& doc = writer.Output();
        // The content stream holds the name in CP1252, so the ä in the long name has to be
        // converted before searching.
        const size_t at = doc.find("(Projekt: " + Utf8ToCp1252(c.name) + ") Tj");
        ASSERT_NE(at, std::string::npos) << c.name;
        // 20 mm = 56.693 pt, 120 mm = 340.157 pt
        const std::string atMargin = "56.693 340.157 Td\r\n";
        // The nearest margin move before the text must come right before it; otherwise the name
        // was placed somewhere else.
        const size_t margin = doc.rfind(atMargin, at);
        EXPECT_EQ(margin != std::string::npos && margin + atMargin.size() == at, c.atMargin)
            << c.name;
    }
}

// Newlines count as blanks, so "a \n  b \n" becomes "a b".
std::string Squeezed(const std::string& text) {  // runs of blanks as one, no end blanks
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The committed example installations: every group heading and every detector line of
// the detector list appears once; every page says "Seite n" and "von <pages>".
TEST_F(PdfDocumentation, ExampleInstallationsReadBackWhole) {
    for (const char* name : {"volmar3000.big", "volmar1000.big", "maximal.big"}) {
        SCOPED_TRACE(name);
        LoadResult loaded = OpenProgrammingFile(fs::path(MERLUX_SOURCE_DIR) / "examples" / name);
        ASSERT_TRUE(loaded.Ok());
        // The installation is copied because BuildDetectorList changes it.
        Installation m = *loaded.installation;
        BuildDetectorList(m);
        ASSERT_FALSE(m.detectorList.empty());

        const fs::path file = dir_ / "beispiel.pdf";
        pdf::clsPDFCreator writer;
        ASSERT_TRUE(WritePdfDocumentation(writer, m, file.string(), Options()));
        EXPECT_EQ(pdf::test::BytesOutsideObjects(writer.Output()), "");
        const ProcessResult check =
            testing::RunShell("qpdf --check " + testing::Quoted(file) + " 2>&1");
        EXPECT_EQ(check.exitCode, 0) << check.out;
        // -raw keeps the order of the content streams, so the big letters of the
        // watermark (drawn first) do not land inside the lines.
        const std::string text =
            testing::RunShell("pdftotext -raw " + testing::Quoted(file) + " -").out;
        std::vector<std::string> pages;
        // pdftotext ends each page with a form feed, so splitting at form feeds gives one entry
        // per page; text after the last one is dropped.
        for (size_t from = 0, ff; (ff = text.find('\f', from)) != std::string::npos;
             from = ff + 1) {
            pages.push_back(Squeezed(text.substr(from, ff - from)));
        }
        ASSERT_EQ(pages.size(), static_cast<size_t>(writer.Pages()));
        const std::string von = "von " + std::to_string(pages.size());
        for (size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(CountOf(pages[p], von), 1) << p + 1;
            EXPECT_NE(pages[p].find("Seite " + std::to_string(p + 1)), std::string::npos) << p + 1;
        }
        std::string all;
        // A blank after every page lets the checks below require a blank after each line, so "M 1
        // " never matches inside "M 10 ".
        for (const auto& page : pages) all += page + " ";
        EXPECT_NE(all.find(Squeezed("Projekt: " + m.header.installationName)), std::string::npos);
        int previous = 0;
        for (const DetectorRow& row : m.detectorList) {
            const std::string group = Pad3(m.header.GroupNumber(row.group));
            // A heading is checked only when the group changes, which assumes the detector list
            // keeps each group's rows together.
            if (row.group != previous) {
                const std::string heading =
                    Squeezed("Meldergruppe " + group + " " + m.Group(row.group).rawText) + " ";
                EXPECT_EQ(CountOf(all, heading), 1) << heading;
                previous = row.group;
            }
            const std::string line =
                Squeezed(group + "/" + Pad3(row.element) + " " + row.text) + " ";
            EXPECT_EQ(CountOf(all, line), 1) << line;
        }
        const ProcessResult render = testing::RunShell(
            "pdftoppm -r 10 -png " + testing::Quoted(file) + " " + testing::Quoted(dir_ / "p") +
            " && ls " + testing::Quoted(dir_) + " | grep -c png");
        EXPECT_EQ(render.out, std::to_string(pages.size()) + "\n");
        // Clearing the folder removes the PNGs of this file, so the count for the next file is not
        // inflated.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST(CoverPicture, IsAFourBitBitmapTheWriterReads) {
    // The cover picture must be a 4-bit bitmap the writer's own reader accepts, with the size its
    // constants state.
    const pdf::BmpResult r = pdf::ReadBmp(CoverPictureBmp(), 0);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Image.Width, kCoverPictureWidth);
    EXPECT_EQ(r.Image.Height, kCoverPictureHeight);
    EXPECT_EQ(r.Image.BitsPerPixel, 4);
}

}  // namespace
}  // namespace merlux::doc
