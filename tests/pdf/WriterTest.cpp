// Golden tests of the PDF writer: the exact bytes of small documents and of the operators
// the drawing calls write. The expected bytes are written out by hand from the file
// layout the writer must keep (CR LF after every write, bare CR between the parts of one
// write); when the layout changes on purpose, edit them here and check the result with
// the qpdf/pdftotext tests in PdfToolTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pdf/Ascii85.h"
#include "pdf/FontMetrics.h"
#include "pdf/clsPDFCreator.h"
#include "tests/pdf/PdfTestSupport.h"

namespace merlux::pdf {
namespace {

using test::FixedClock;
using test::PageContent;
using test::StreamAfter;

// Offsets counted by hand from the bytes above each entry.
const std::string kOnePageDocument =
    "%PDF-1.3\r\n"
    "1 0 obj\r\n"
    "<<\r/Title (Merlux)\r/Author (TARNWELL)\r/Creator  (Merlux 3.0)\r"
    "/Producer (Merlux PDF writer)\r/CreationDate (D:20260102030405+01'00')\r>>\r\n"
    "endobj\r\n"
    "2 0 obj\r\n"
    "<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
    "/Lang (it) \r/ViewerPreferences << /HideToolbar false /DisplayDocTitle true "
    "/HideWindowUI false >>\r>>\r\n"
    "endobj\r\n"
    "5 0 obj\r\n"
    "<<\r/Type /Page\r/Parent 3 0 R\r/Contents 6 0 R\r>>\r\n"
    "endobj\r\n"
    "6 0 obj\r\n"
    "<< /Length 7 0 R >>\rstream\r\n"
    "0 g\r\n"
    "endstream\r\n"
    "endobj\r\n"
    "7 0 obj\r\n"
    "5\r\n"
    "endobj\r\n"
    "4 0 obj\r\n"
    "<<\r/ProcSet [/PDF /Text ]\r>>\r\n"
    "endobj\r\n"
    "3 0 obj\r\n"
    "<<\r/Type /Pages\r/Count 1\r/MediaBox [0 0 595.2 842]\r/CropBox [0 0 595.2 842]\r\r"
    "/Kids [5 0 R  ]\r/Resources 4 0 R\r>>\r\n"
    "endobj\r\n"
    "xref\r\n"
    "0 8\r\n"
    "0000000000 65535 f\r\n"
    "0000000010 00000 n\r\n"
    "0000000162 00000 n\r\n"
    "0000000548 00000 n\r\n"
    "0000000501 00000 n\r\n"
    "0000000354 00000 n\r\n"
    "0000000420 00000 n\r\n"
    "0000000481 00000 n\r\n"
    "trailer\r<<\r/Size 8\r/Info 1 0 R\r/Root 2 0 R\r>>\r\n"
    "startxref\r679\r%%EOF\r\n";

// Objects are written in the order 1, 2, 5, 6, 7, 4, 3, so the xref offsets do not rise with the
// object number. The page tree (object 3) comes last, after every page, so its /Count and /Kids
// cover them all. Eight entries means objects 1 to 7 plus the free entry 0.
TEST(PdfWriterGolden, OnePageDocumentHasObjectsOneToSevenAndEightXrefEntries) {
    // FixedClock pins /CreationDate, so the whole output can be compared byte for byte.
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    // StartPage returns the number of the page it opens, 1 for the first.
    EXPECT_EQ(pdf.StartPage(), 1);
    // The content stream is "0 g" plus CR LF, 5 bytes, which is the value that length object 7
    // carries.
    pdf.SetColorFill(0);
    pdf.EndPage();
    ASSERT_TRUE(pdf.ClosePDFFile());
    EXPECT_EQ(pdf.Output(), kOnePageDocument);
    EXPECT_EQ(pdf.Pages(), 1);
    // Nothing may sit between one object's endobj and the next object, or after the trailer parts.
    EXPECT_EQ(test::BytesOutsideObjects(pdf.Output()), "");
}

// Drawing before the first page, between pages and after the last would put bytes between
// the objects: the writer refuses it, leaves the text state alone and says why.
TEST(PdfWriterGolden, DrawingOutsideAPageOrFormIsRefused) {
    // Every state and drawing call appears once here; each must write nothing when no page or form
    // stream is open.
    const auto strayCalls = [](clsPDFCreator& p) {
        p.SetTextHorizontalScaling(70);
        p.SetCharSpacing(1);
        p.SetWordSpacing(1);
        p.SetColorFill(0);
        p.SetColorStroke(255);
        p.SetDash(1, 1);
        p.SetLineWidth(1);
        p.SetLineCap(1);
        p.SetLineJoin(1);
        p.SetMiterLimit(2);
        p.SetTextRenderingMode(1);
        p.DrawText(1, 2, "x", "F", 10, 1, 0);
        p.DrawObject("Form");
        p.DrawImg("Img", 1, 2, 3, 4);
        p.MoveTo(1, 2);
        p.LineTo(3, 4, 1);
        p.Curve(1, 2, 3, 4, 5, 6, 1);
        p.Rectangle(1, 2, 3, 4, 1, 1);
        p.Arc(0, 0, 10, 0, 90, 1, 0, 0, 45, 1);
        p.DrawCircle(1, 2, 3, 1);
    };
    // Builds the same document with and without the stray calls, so equal outputs show that the
    // refused calls wrote no byte.
    const auto document = [&](bool stray) {
        clsPDFCreator pdf(FixedClock);
        pdf.InitPDFDocument();
        pdf.LoadFont("F", "Arial", 1);
        // The stray calls come before the first page, between the page and the form, and after the
        // form.
        if (stray) strayCalls(pdf);
        pdf.StartPage();
        pdf.SetColorFill(0);
        pdf.EndPage();
        if (stray) strayCalls(pdf);
        pdf.StartObject("Form", 7);
        pdf.SetColorFill(0);
        pdf.EndObject();
        if (stray) {
            strayCalls(pdf);
            EXPECT_NE(pdf.LastError().find("outside a page or form"), std::string::npos);
            // 13.9 is 1390 thousandths at size 10: a 556 and space 278, leaving 556 for b. Any
            // accepted spacing or scaling call would change it.
            EXPECT_DOUBLE_EQ(pdf.TextWidth("a b", "F", 10), 13.9);  // state untouched
        }
        pdf.ClosePDFFile();
        return pdf.Output();
    };
    const std::string clean = document(false);
    EXPECT_EQ(document(true), clean);
    EXPECT_EQ(test::BytesOutsideObjects(clean), "");
}

// A page or form started while another is open ends the open one first, so that no object
// lands inside a content stream.
TEST(PdfWriterGolden, AStartWhileAStreamIsOpenEndsItFirst) {
    // The page stream, the form stream and the second page stream each start while another is
    // open.
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    pdf.StartPage();
    pdf.StartObject("Form", 0);
    pdf.StartPage();
    pdf.ClosePDFFile();
    EXPECT_EQ(test::BytesOutsideObjects(pdf.Output()), "");
    // The first page's stream is empty because starting the form ended it before anything was
    // drawn.
    EXPECT_EQ(StreamAfter(pdf.Output(), pdf.Output().find("/Type /Page\r")), "");
    // The form is not counted, so two StartPage calls give two pages.
    EXPECT_EQ(pdf.Pages(), 2);
}

TEST(PdfWriterGolden, TitleIsEscapedAndWrittenInWindows1252) {
    clsPDFCreator pdf(FixedClock);
    // Parentheses and the backslash must be escaped. The ü must become the single Windows-1252
    // byte FC.
    pdf.SetTitle("Prüfung (a\\b)");
    pdf.InitPDFDocument();
    // The literal is split after \xFC because a hex escape would otherwise take the following "f"
    // as another hex digit.
    EXPECT_NE(pdf.Output().find("/Title (Pr\xFC"
                                "fung \\(a\\\\b\\))\r"),
              std::string::npos);
}

// In scale mode 3 the margin of 10 is 28.346 points (10 × 72 / 25.4). The CropBox is inset by that
// much on each side, e.g. 595.2 − 28.346 = 566.854.
TEST(PdfWriterGolden, LandscapeWritesRotate90AndKeepsThePortraitMediaBox) {
    clsPDFCreator pdf(FixedClock);
    pdf.SetOrientation(2);
    pdf.SetScaleMode(3);
    pdf.SetMargin(10);
    pdf.InitPDFDocument();
    pdf.StartPage();
    pdf.EndPage();
    pdf.StartPage();
    pdf.EndPage();
    pdf.ClosePDFFile();
    // The MediaBox stays portrait and only /Rotate 90 turns it. Each page takes three objects
    // (page, content, length), so the kids are 5 and 8.
    EXPECT_NE(pdf.Output().find("3 0 obj\r\n<<\r/Type /Pages\r/Count 2\r/MediaBox [0 0 595.2 842]\r"
                                "/CropBox [28.346 28.346 566.854 813.654]\r/Rotate 90\r"
                                "/Kids [5 0 R 8 0 R  ]\r/Resources 4 0 R\r>>\r\nendobj\r\n"),
              std::string::npos);
}

// 595.2f is a float whose double value lies a little above 595.2, and it still prints as 595.2.
// -0.0001 rounds to minus zero but is written without a sign.
TEST(PdfWriterGolden, NumbersAreRoundedToThreeDecimalsInTheShortestPlainForm) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {595.2f, "595.2"},
        {240.0 / 255, "0.941"},
        {-11, "-11"},
        {12, "12"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {-0.0001, "0"},
        {1e9, "1000000000"},
        {1.0005, "1"},
        {2.9999, "3"},
        {-123.4567, "-123.457"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// The writer formats numbers without printf; it must still round as "%.3f" does, by the
// exact decimal value, above all at and beside halves of a thousandth.
TEST(PdfWriterGolden, NumbersRoundAsPrintfDoes) {
    // The buffer is large because "%.3f" prints every integer digit, and 1e300 alone needs over
    // 300 characters.
    const auto reference = [](double v) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s == "-0" ? std::string("0") : s;
    };
    // These are edge values: halves of a thousandth, huge and tiny magnitudes, the smallest
    // subnormal, and a sum with a binary error.
    std::vector<double> values = {0.0005, -0.0005, 0.0015,     2.0005,         1e15,     -1e15,
                                  1e300,  5e-324,  1e15 + 0.5, 123456789.0125, 0.1 + 0.2};
    // The first value and its two binary neighbours test both sides of each half. k / 2000.0 can
    // differ from k * 0.0005 in the last bit. In the last value, k * 72 is multiplied in int, at
    // most 21,600,000, before the millimetre-tenth conversion.
    for (int k = -300000; k <= 300000; ++k) {
        const double half = k * 0.0005;  // every half and whole thousandth up to 150
        for (const double v : {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300),
                               k / 2000.0, k * 72 / 25.4 / 10}) {
            values.push_back(v);
        }
    }
    // The fixed seed makes the random values the same on every run.
    std::mt19937_64 rng(20260102);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 18);
    // The magnitudes range from 1e-12 to 1e18, of either sign.
    for (int i = 0; i < 200000; ++i) values.push_back(unit(rng) * std::pow(10.0, exponent(rng)));
    int wrong = 0;
    for (const double v : values) {
        // Every mismatch is counted, but only the first ten are reported. The hexfloat form shows
        // the exact double.
        if (FormatNumber(v) != reference(v) && ++wrong <= 10) {
            ADD_FAILURE() << std::hexfloat << v << ": " << FormatNumber(v)
                          << " != " << reference(v);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Zero and negative values are grey levels of their magnitude over 255: −240 gives 240/255 =
// 0.941. Positive values are RGB with red in the low byte: 0x800000 gives blue 128/255 = 0.502.
TEST(PdfWriterGolden, ColoursAreGreyLevelsOrRgbFractions) {
    const struct {
        int32_t colour;
        const char* fill;
        const char* stroke;
    } cases[] = {
        {0, "0 g", "0 G"},
        {-240, "0.941 g", "0.941 G"},
        {-255, "1 g", "1 G"},
        {255, "1 0 0 rg", "1 0 0 RG"},
        {0x00FF00, "0 1 0 rg", "0 1 0 RG"},
        {0x800000, "0 0 0.502 rg", "0 0 0.502 RG"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PageContent([&](clsPDFCreator& p) { p.SetColorFill(c.colour); }),
                  std::string(c.fill) + "\r\n");
        EXPECT_EQ(PageContent([&](clsPDFCreator& p) { p.SetColorStroke(c.colour); }),
                  std::string(c.stroke) + "\r\n");
    }
}

// Each refused call writes nothing, and the next accepted call follows directly. SetDash(0, 0)
// writes the empty array, a solid line.
TEST(PdfWriterGolden, StateOperatorsAndTheirRefusedValues) {
    const auto content = PageContent([](clsPDFCreator& p) {
        p.SetDash(3, 2);
        p.SetDash(0, 0);
        p.SetLineWidth(0.5);
        p.SetLineCap(2);
        p.SetLineCap(3);  // refused
        p.SetLineJoin(1);
        p.SetLineJoin(-1);     // refused
        p.SetMiterLimit(0.5);  // refused
        p.SetMiterLimit(10);
        p.SetCharSpacing(1.5);
        p.SetWordSpacing(2);
        p.SetTextHorizontalScaling(70);
        p.SetTextRenderingMode(1);
        p.SetTextRenderingMode(3);  // refused
    });
    EXPECT_EQ(content,
              "[3 2] 0 d\r\n[ ] 0 d\r\n0.5 w\r\n2 J\r\n1 j\r\n10 M\r\n1.5 Tc\r\n2 Tw\r\n"
              "70 Tz\r\n1 Tr\r\n");
}

// Backslashes are escaped before parentheses; the other way round, the backslashes added for "("
// and ")" would be doubled again. ä and € become their Windows-1252 bytes E4 and 80.
TEST(PdfWriterGolden, TextIsEscapedBackslashFirst) {
    EXPECT_EQ(
        PageContent([](clsPDFCreator& p) { p.DrawText(10, 20, "a(b)\\c ä€", "F1", 12, 1, 0); }),
        "BT\r\n/F1 12 Tf\r\n10 20 Td\r\n(a\\(b\\)\\\\c \xE4\x80) Tj\r\nET\r\n");
}

// The matrix is cos, sin, −sin, cos, x, y. At 60 degrees that gives 0.5 and 0.866.
TEST(PdfWriterGolden, RotatedTextUsesATextMatrix) {
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.DrawText(60, 40, "M", "F1", 200, 1, 60); }),
              "BT\r\n/F1 200 Tf\r\n0.5 0.866 -0.866 0.5 60 40 Tm\r\n(M) Tj\r\nET\r\n");
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.DrawText(1, 2, "M", "F1", 8, 1, 90); }),
              "BT\r\n/F1 8 Tf\r\n0 1 -1 0 1 2 Tm\r\n(M) Tj\r\nET\r\n");
}

// "Hallo" in regular Arial: 722 + 556 + 222 + 222 + 556 = 2278 thousandths.
TEST(PdfWriterGolden, AlignmentUsesTheMetricsOfFontsLoadedWithThem) {
    // The setup loads Fnt2 as TrueType Arial with metrics and Fnt4 as a standard Type 1 font.
    const auto draw = [](int32_t alignment) {
        return [alignment](clsPDFCreator& p) {
            p.LoadFont("Fnt2", "Arial", 1);
            p.LoadFontStandard("Fnt4", "Courier New", 4);
        };
    };
    // Right alignment (2) moves x left by the full width, 2278 × 10 / 1000 = 22.78, giving 77.22.
    // Centring (3) moves it by half, 11.39, giving 88.61.
    const struct {
        int32_t alignment;
        const char* font;
        const char* position;
    } cases[] = {
        {1, "Fnt2", "100 700 Td"},   {2, "Fnt2", "77.22 700 Td"},
        {3, "Fnt2", "88.61 700 Td"}, {2, "fnt2", "77.22 700 Td"},  // names without case
        {2, "Fnt4", "100 700 Td"},   {3, "Fnt4", "100 700 Td"},    // Type 1: no metrics
        {2, "Nope", "100 700 Td"},
    };
    for (const auto& c : cases) {
        // The second lambda is the setup passed to PageContent; the first draws inside the page.
        const auto content = PageContent(
            [&](clsPDFCreator& p) { p.DrawText(100, 700, "Hallo", c.font, 10, c.alignment, 0); },
            draw(c.alignment));
        EXPECT_NE(content.find(std::string("\r\n") + c.position + "\r\n"), std::string::npos)
            << c.alignment << " " << c.font << "\n"
            << content;
    }
}

TEST(PdfWriterGolden, TextWidthCountsSpacingScalingAndMissingCodes) {
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    pdf.LoadFont("F", "Arial", 1);
    pdf.StartPage();
    EXPECT_NEAR(pdf.TextWidth("a b", "F", 10), 13.9, 1e-9);
    pdf.SetWordSpacing(2);
    pdf.SetCharSpacing(1);
    pdf.SetTextHorizontalScaling(50);
    // Word spacing adds 2 for the one space and char spacing adds 1 for each of the three
    // characters. The 50% scaling then halves the sum.
    EXPECT_NEAR(pdf.TextWidth("a b", "F", 10), (13.9 + 2 + 3) / 2, 1e-9);
    pdf.EndPage();
    pdf.StartPage();                                          // a new page resets the text state
    // Code 31 lies below Arial's first code 32, yet it still gets a width, 272 at size 1000.
    EXPECT_DOUBLE_EQ(pdf.TextWidth("\x1F", "F", 1000), 272);  // below the first code
    pdf.SetScaleMode(3);
    // In scale mode 3 the width comes back in millimetres.
    EXPECT_NEAR(pdf.TextWidth("a b", "F", 10), 13.9 * 25.4 / 72, 1e-9);
}

// LineTo with option 0 only extends the path. Option 1 strokes, and option 3 closes with h and
// then strokes. The curve with the fill bit writes only f. The n belongs to the rectangle, which
// starts with it, and option 2 alone closes without painting.
TEST(PdfWriterGolden, PathsAndPaintingOptions) {
    const auto content = PageContent([](clsPDFCreator& p) {
        p.MoveTo(1, 2);
        p.LineTo(3, 4, 0);
        p.LineTo(5, 6, 1);
        p.LineTo(7, 8, 3);
        p.Curve(1, 2, 3, 4, 5, 6, 4 | 2 | 1);
        p.Rectangle(10, 20, 30, 40, 2);
    });
    EXPECT_EQ(content,
              "1 2 m\r\n3 4 l\r\n5 6 l\r\nS\r\n7 8 l\r\nh\r\nS\r\n1 2 3 4 5 6 c\r\nf\r\n"
              "n\r\n10 20 30 40 re\r\nh\r\n");
}

TEST(PdfWriterGolden, RoundedRectangleAndCircleUseBezierCorners) {
    // radius 20 is limited to half the height: r = 10, control points 5.5 from the ends.
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.Rectangle(0, 0, 100, 20, 1, 20); }),
              "n\r\n10 0 m\r\n90 0 l\r\n95.5 0 100 4.5 100 10 c\r\n100 10 l\r\n"
              "100 15.5 95.5 20 90 20 c\r\n10 20 l\r\n4.5 20 0 15.5 0 10 c\r\n0 10 l\r\n"
              "0 4.5 4.5 0 10 0 c\r\nS\r\n");
    // As in the rectangle's corners, each quarter uses control points 0.55 × r from the ends, here
    // 5.5. Option 4 fills without stroking.
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.DrawCircle(50, 50, 10, 4); }),
              "50 40 m\r\n55.5 40 60 44.5 60 50 c\r\n60 55.5 55.5 60 50 60 c\r\n"
              "44.5 60 40 55.5 40 50 c\r\n40 44.5 44.5 40 50 40 c\r\nf\r\n");
}

TEST(PdfWriterGolden, ArcsAndPies) {
    // The arc is drawn as straight chords at 45-degree steps: 10 × cos 45° = 7.071. The path first
    // moves to the centre and then to the arc's start, so only the chords are stroked.
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.Arc(0, 0, 10, 0, 90, 1, 0, 0, 45, 1); }),
              "n\r\n0 0 m\r\n10 0 m\r\n7.071 7.071 l\r\n0 10 l\r\nS\r\n");
    // A fill forces pie mode: lines from and back to the centre; ratio squeezes y,
    // rotation turns clockwise.
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.Arc(5, 5, 10, 0, 90, 0.5, 0, 90, 90, 4); }),
              "n\r\n5 5 m\r\n5 -5 l\r\n10 5 l\r\n5 5 l\r\nf\r\n");
    // The arc runs backwards from 90 to 0 degrees in one −90 step, and is closed with h before
    // stroking.
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.Arc(0, 0, 10, 90, 0, 1, 1, 0, -90, 3); }),
              "n\r\n0 0 m\r\n0 10 l\r\n10 0 l\r\n0 0 l\r\nh\r\nS\r\n");
}

// Mode 3 reads millimetres (25.4 to 72), mode 2 inches (2.54 in to 182.88), and mode 4
// centimetres. The unknown mode 9 maps every coordinate to 0.
TEST(PdfWriterGolden, UnitsFollowTheScaleModeInForce) {
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.MoveTo(25.4, 10); },
                          [](clsPDFCreator& p) { p.SetScaleMode(3); }),
              "72 28.346 m\r\n");
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.MoveTo(1, 2.54); },
                          [](clsPDFCreator& p) { p.SetScaleMode(2); }),
              "72 182.88 m\r\n");
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.MoveTo(2.54, 1); },
                          [](clsPDFCreator& p) { p.SetScaleMode(4); }),
              "72 28.346 m\r\n");
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.MoveTo(5, 5); },
                          [](clsPDFCreator& p) { p.SetScaleMode(9); }),
              "0 0 m\r\n");
}

TEST(PdfWriterGolden, PaperSizes) {
    const struct {
        int32_t size;
        const char* box;
    } cases[] = {{0, "[0 0 595.2 842]"},
                 {1, "[0 0 842 1190.5]"},
                 {2, "[0 0 612 792]"},
                 {3, "[0 0 612 864]"},
                 {7, "[0 0 612 864]"}};  // 7 leaves the last size
    // One writer is reused; each InitPDFDocument starts a fresh document with the paper size set
    // before it.
    clsPDFCreator pdf(FixedClock);
    for (const auto& c : cases) {
        pdf.SetPaperSize(c.size);
        pdf.InitPDFDocument();
        pdf.ClosePDFFile();
        EXPECT_NE(pdf.Output().find(std::string("/MediaBox ") + c.box), std::string::npos)
            << c.size;
    }
}

// 140 × 54 mm become 396.85 × 153.071 points and the x of 40 mm becomes 113.386. The y of 230 mm,
// 651.969, is the top edge; the negative height draws downwards from it. The parts of this one
// write are separated by bare CR.
TEST(PdfWriterGolden, ImagesAreDrawnUpsideDownFromTheirTopEdge) {
    EXPECT_EQ(PageContent([](clsPDFCreator& p) { p.DrawImg("Img1", 40, 230, 140, 54); },
                          [](clsPDFCreator& p) { p.SetScaleMode(3); }),
              "q\r396.85 0 0 -153.071 113.386 651.969 cm\r/Img1 Do\rQ\r\n");
}

// Forms are stamped in the order they were defined. Bit 2 means even pages, bit 4 odd pages, and
// bit 8 excludes the first page; 7 covers every page and 0 none.
TEST(PdfWriterGolden, FormObjectsAreStampedByTheirOptions) {
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    for (const auto& [name, options] :
         {std::pair{"All", 7}, std::pair{"Even", 2}, std::pair{"OddNotFirst", 4 | 8},
          std::pair{"Odd", 4}, std::pair{"Never", 0}}) {
        pdf.StartObject(name, options);
        pdf.SetColorFill(0);
        pdf.EndObject();
    }
    // The output size before each StartPage locates that page's content stream for StreamAfter.
    std::vector<size_t> pageAt;
    for (int page = 1; page <= 4; ++page) {
        pageAt.push_back(pdf.Output().size());
        pdf.StartPage();
        pdf.EndPage();
    }
    pdf.ClosePDFFile();
    const std::string& doc = pdf.Output();
    EXPECT_EQ(StreamAfter(doc, pageAt[0]), "/All Do\r\n/Odd Do\r\n");
    EXPECT_EQ(StreamAfter(doc, pageAt[1]), "/All Do\r\n/Even Do\r\n");
    EXPECT_EQ(StreamAfter(doc, pageAt[2]), "/All Do\r\n/OddNotFirst Do\r\n/Odd Do\r\n");
    EXPECT_EQ(StreamAfter(doc, pageAt[3]), "/All Do\r\n/Even Do\r\n");
    // The first form object is object 5, its length object 6.
    EXPECT_NE(doc.find("5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /All\r"
                       "/BBox [0 0 595.2 842]\r/Matrix [1 0 0 1 0 0]\r/Length 6 0 R >>\r"
                       "stream\r\n0 g\r\nendstream\r\nendobj\r\n6 0 obj\r\n5\r\nendobj\r\n"),
              std::string::npos);
    // Each form takes two objects, stream and length, so Even follows All at object 7.
    EXPECT_NE(doc.find("/ProcSet [/PDF /Text ]\r/XObject <<\r\r/All 5 0 R \r/Even 7 0 R \r"),
              std::string::npos);
    EXPECT_NE(doc.find("\r\n/All Do\r\n"), std::string::npos);
}

TEST(PdfWriterGolden, FontObjectsCarryWidthsAndDescriptor) {
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    // Style 2 gives the bold face. The TrueType font is written with a widths array and a
    // descriptor object; the standard Type 1 font is written with neither.
    pdf.LoadFont("Fnt3", "Courier New", 2);
    pdf.LoadFontStandard("Fnt4", "Courier New", 4);
    pdf.ClosePDFFile();
    std::string widths;
    // Codes 32 to 255 are 224 widths, written as 14 lines of 16; Courier is 600 throughout.
    for (int line = 0; line < 14; ++line) {
        for (int i = 0; i < 16; ++i) widths += "600 ";
        widths += "\r\n";
    }
    EXPECT_NE(pdf.Output().find(
                  "5 0 obj\r\n<< /Type /Font \r/Subtype /TrueType\r/Name /Fnt3\r"
                  "/BaseFont /CourierNew,Bold\r/FirstChar 32\r/LastChar 255\r"
                  "/FontDescriptor 6 0 R\r/Encoding /WinAnsiEncoding\r/Widths [\r\n" +
                  widths +
                  "] >>\r\nendobj\r\n6 0 obj\r\n<<\r/Type /FontDescriptor\r"
                  "/FontName /CourierNew,Bold\r/Flags 16418 /FontBBox [-250 -300 720 1000] "
                  "/MissingWidth 600 /StemV 191 /StemH 191 /ItalicAngle 0 /CapHeight 833 "
                  "/XHeight 417 /Ascent 833 /Descent -300 /Leading 133 /MaxWidth 600 "
                  "/AvgWidth 600\r>>\r\nendobj\r\n"
                  "7 0 obj\r\n<< /Type /Font /Subtype /Type1 /Name /Fnt4 "
                  "/BaseFont /CourierNew,BoldItalic /Encoding /WinAnsiEncoding >>\r\nendobj\r\n"),
              std::string::npos);
    // Both fonts are listed in the shared resources under their own names.
    EXPECT_NE(pdf.Output().find("/Font <<\r/Fnt3 5 0 R \r/Fnt4 7 0 R \r>>\r"), std::string::npos);
}

// Family names match without regard to case. Styles 1 to 4 are regular, bold, italic and bold
// italic. Verdana falls back to Arial metrics, and style 9 gives bold italic.
TEST(FontMetrics, FamiliesStylesAndTheirFirstWidths) {
    const struct {
        const char* base;
        int32_t style;
        const char* name;
        int first;
        std::vector<int> widths;  // from the first code on
    } cases[] = {
        {"Arial", 1, "Arial", 32, {278, 278, 355, 556}},
        {"Times New Roman", 1, "TimesNewRoman", 32, {250, 333, 408, 500, 500, 833, 778, 180}},
        {"times new roman", 3, "TimesNewRoman,Italic", 32, {250}},
        {"Courier New", 4, "CourierNew,BoldItalic", 32, {600, 600}},
        {"Symbol", 1, "Symbol", 30, {600, 600, 250, 333, 713, 500, 549, 833}},
        {"Verdana", 2, "Arial,Bold", 32, {278, 333}},
        {"Arial", 9, "Arial,BoldItalic", 32, {278}},
    };
    for (const auto& c : cases) {
        const FontMetrics m = ChooseFontMetrics(c.base, c.style);
        EXPECT_EQ(m.BaseFont, c.name);
        EXPECT_EQ(m.FirstChar, c.first);
        EXPECT_EQ(m.LastChar, 255);
        // Widths is indexed by the character code itself, not by its offset from FirstChar.
        for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_EQ(m.Widths[c.first + i], c.widths[i]);
    }
    EXPECT_EQ(ChooseFontMetrics("Arial", 1).Widths[255], 500);  // the last code is carried
    EXPECT_EQ(ChooseFontMetrics("Arial", 3).Descriptor,
              "/Flags 96 /FontBBox [-250 -212 1134 1000] /MissingWidth 259 /StemV 80 /StemH 80 "
              "/ItalicAngle -11 /CapHeight 905 /XHeight 453 /Ascent 905 /Descent -212 "
              "/Leading 150 /MaxWidth 945 /AvgWidth 441");
    EXPECT_EQ(ChooseFontMetrics("Symbol", 4).Descriptor,
              "/Flags 16454 /FontBBox [-250 -220 1246 1005] /MissingWidth 332 /StemV 191 "
              "/StemH 191 /ItalicAngle -11 /CapHeight 1005 /XHeight 503 /Ascent 1005 "
              "/Descent -220 /Leading 225 /MaxWidth 1038 /AvgWidth 600");
}

// Four zero bytes become "z". A short group of n bytes is padded with zeros and gives n + 1
// digits, so one byte 1 after two zero groups is "!<". Only the end marker "~>" is written.
TEST(Ascii85, GroupsZeroGroupsAndShortEnds) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0}, "z~>"},
        {{0, 0, 0, 1}, "!!!!\"~>"},
        {{}, "~>"},
        {{0}, "!!~>"},  // short zero group is never "z"
        {{0, 0, 0, 0, 0, 0, 0, 0, 1}, "zz!<~>"},
        {{0xFF, 0xFF, 0xFF, 0xFF}, "s8W-!~>"},
        {{'M', 'a', 'n', ' '}, "9jqo^~>"},
        {{'s', 'u', 'r', 'e', '.'}, "F*2M7/c~>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ascii85Encode(c.bytes), c.text);
}

}  // namespace
}  // namespace merlux::pdf
