// The event-text layout: 58 lines a page from 260 mm down, page head and page count.
#include <gtest/gtest.h>

#include <string>

#include "base/LangText.h"
#include "doc/EventTextPdf.h"
#include "tests/doc/EventTextPdfOptions.h"
#include "tests/pdf/PdfTestSupport.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::doc {
namespace {

using pdf::clsPDFCreator;
using pdf::test::FixedClock;
using pdf::test::StreamAfter;
using test::Options;

// The fixture's texts appear in the assertions below: 619 as the page heading, 1131 before the
// page number, and 1132 and 1134 in the document title.
class EventTextPdf : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        LangTexts().Set(619, "Ereignisspeicher");
        LangTexts().Set(1131, "Seite");
        LangTexts().Set(1132, "Dokumentation");
        LangTexts().Set(1134, "Erstellt mit Merlux");
    }

    // Lines(3, "\r\n") gives "Ereignis 1\r\nEreignis 2\r\nEreignis 3\r\n".
    static std::string Lines(int count, const char* end) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += "Ereignis " + std::to_string(i) + end;
        return text;
    }
};

TEST_F(EventTextPdf, FiftyEightLinesFillAPage) {
    const struct {
        int lines;
        int pages;
    } cases[] = {{1, 1}, {57, 1}, {58, 2}, {115, 2}, {116, 3}};
    // Each text ends with CR LF, so the last, empty piece is one more line.
    for (const auto& c : cases) {
        clsPDFCreator pdf(FixedClock);
        ASSERT_TRUE(WriteEventTextPdf(pdf, "", Lines(c.lines, "\r\n"), Options()));
        EXPECT_EQ(pdf.Pages(), c.pages) << c.lines;
        // The total page count is written as "/N", so each case checks the number printed against
        // the real page count.
        EXPECT_NE(pdf.Output().find("(/" + std::to_string(c.pages) + ") Tj"), std::string::npos);
        // Nothing may stand between the PDF objects, whatever the page count.
        EXPECT_EQ(pdf::test::BytesOutsideObjects(pdf.Output()), "") << c.lines;
    }
}

TEST_F(EventTextPdf, PageHeadLinesAndFooter) {
    clsPDFCreator pdf(FixedClock);
    EventTextPdfOptions options = Options();
    options.SplitAtLineFeeds = true;
    ASSERT_TRUE(WriteEventTextPdf(pdf, "", "erste (1)\r\nzweite \xC3\xA4\n", options));
    const std::string& doc = pdf.Output();
    EXPECT_NE(doc.find("/Title (Volmar Dokumentation. Erstellt mit Merlux )"), std::string::npos);
    EXPECT_NE(doc.find("/Fnt1 5 0 R \r/Fnt2 7 0 R \r/Fnt3 9 0 R \r"), std::string::npos);
    const std::string page = StreamAfter(doc, doc.find("/Type /Page\r"));
    // Right-aligned head at 70 %: its width is taken off x = 200 mm (566.929 pt).
    EXPECT_EQ(page.find("70 Tz\r\nBT\r\n/Fnt2 8 Tf\r\n"), 0u);
    EXPECT_NE(page.find("(Erstellt mit Merlux 4.0.4  02.01.2026) Tj"), std::string::npos);
    EXPECT_NE(page.find("120 Tz\r\nBT\r\n/Fnt2 12 Tf\r\n"), std::string::npos);
    EXPECT_NE(page.find("(Ereignisspeicher) Tj\r\nET\r\n100 Tz\r\n"), std::string::npos);
    // Text starts at x = 56.693 pt (20 mm) and y = 737.008 pt (260 mm); the next line is 11.339 pt
    // (4 mm) lower.
    EXPECT_NE(page.find("56.693 737.008 Td\r\n(erste \\(1\\)) Tj"), std::string::npos);
    EXPECT_NE(page.find("56.693 725.669 Td\r\n(zweite \xE4) Tj"), std::string::npos);
    EXPECT_NE(page.find("(Seite 1) Tj\r\nET\r\n/Footers Do\r\n"), std::string::npos);
    // Without a logo no image is drawn.
    EXPECT_EQ(doc.find("/Img2"), std::string::npos);
}

TEST_F(EventTextPdf, LogoIsDrawnInThePageHeadWhenItIsABitmap) {
    // A 1×1, 24-bit bitmap; the two-byte "xy" is no bitmap, so it must be skipped without the
    // write failing.
    const std::vector<uint8_t> logo = pdf::test::MakeBmp(1, 1, 24, {}, {0, 0, 255, 0});
    for (const auto& [bytes, drawn] :
         {std::pair{logo, true}, std::pair{std::vector<uint8_t>{'x', 'y'}, false}}) {
        clsPDFCreator pdf(FixedClock);
        EventTextPdfOptions options = Options();
        options.LogoBmp = bytes;
        ASSERT_TRUE(WriteEventTextPdf(pdf, "", "eine Zeile", options));
        EXPECT_EQ(pdf.Output().find("/Img2 Do") != std::string::npos, drawn);
    }
}

}  // namespace
}  // namespace merlux::doc
