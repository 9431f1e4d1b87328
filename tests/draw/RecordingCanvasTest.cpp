// The recording canvas keeps what was drawn where, page by page; text measuring follows
// the PDF writer's metrics.
#include <gtest/gtest.h>

#include "draw/RecordingCanvas.h"
#include "draw/TextMetrics.h"

namespace merlux::draw {
namespace {

// Seven drawing calls span two pages. NewPage records no op of its own, so the op count is 7 and
// every op after it carries page 1.
TEST(RecordingCanvas, KeepsEveryCallWithItsPage) {
    RecordingCanvas canvas;
    canvas.Line({400, 100}, {11300, 100}, Pen{15, kBlack});
    canvas.Text({600, 500}, "Titel", Font{"Arial", 14, true}, Align::Left, kBlack);
    canvas.NewPage();
    const Rgb red{255, 0, 0};
    canvas.Fill({10, 20, 30, 40}, red);
    // The fill colour is passed by pointer. A pointer gives the op a FillColour, while nullptr on
    // the polygon leaves it empty.
    canvas.Ellipse({0, 0, 100, 100}, Pen{}, &red);
    canvas.Polygon({{0, 0}, {10, 0}, {5, 8}}, Pen{}, nullptr);
    // The image's name ends up in the recorded op's Text field, as checked below.
    canvas.Picture(Image{2, 2, std::vector<uint8_t>(16, 255), "logo"}, {8300, 100, 2900, 600});
    canvas.Text({1200, 1000}, "Zweite Seite", Font{}, Align::Right, red);

    EXPECT_EQ(canvas.PageCount(), 2);
    ASSERT_EQ(canvas.Ops().size(), 7u);
    const DrawOp& line = canvas.Ops()[0];
    EXPECT_EQ(line.Kind, OpKind::Line);
    EXPECT_EQ(line.From, (Point{400, 100}));
    EXPECT_EQ(line.To, (Point{11300, 100}));
    EXPECT_EQ(line.Stroke.Width, 15);
    EXPECT_EQ(line.Page, 0);

    // FindText matches a fragment of the drawn text, so "Zweite" finds "Zweite Seite". When
    // nothing matches, the result tests false.
    const auto title = canvas.FindText("Titel");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->From, (Point{600, 500}));
    EXPECT_TRUE(title->TextFont.Bold);
    EXPECT_EQ(title->TextFont.SizePt, 14);

    // Texts lists only the text ops of the given page, in drawing order.
    EXPECT_EQ(canvas.Texts(0), std::vector<std::string>{"Titel"});
    EXPECT_EQ(canvas.Texts(1), std::vector<std::string>{"Zweite Seite"});
    EXPECT_EQ(canvas.FindText("Zweite")->TextAlign, Align::Right);
    EXPECT_EQ(canvas.FindText("Zweite")->TextColour, red);

    const auto pictures = canvas.OfKind(OpKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].Text, "logo");
    EXPECT_EQ(pictures[0].Box, (Rect{8300, 100, 2900, 600}));
    EXPECT_EQ(pictures[0].Page, 1);
    EXPECT_EQ(*canvas.OfKind(OpKind::Ellipse)[0].FillColour, red);
    EXPECT_FALSE(canvas.OfKind(OpKind::Polygon)[0].FillColour.has_value());
    // CountText counts text ops that contain the fragment, not occurrences. "Titel" has one "e"
    // and "Zweite Seite" has four, yet the result is 2.
    EXPECT_EQ(canvas.CountText("e"), 2);
    EXPECT_FALSE(canvas.FindText("nirgends"));
}

TEST(TextMetrics, WidthsFollowFaceStyleSizeAndStretch) {
    // Arial "W" is 944/1000 of the size: 10 pt = 200 twips -> 188.8.
    EXPECT_EQ(TextWidthTwips("W", Font{"Arial", 10}), 189);
    // Rounding applies to the whole string. Each W at 20 pt is 377.6 twips, so two make 755.2,
    // which rounds to 755, one less than 4 × 189.
    EXPECT_EQ(TextWidthTwips("WW", Font{"Arial", 20}), 4 * 189 - 1);
    EXPECT_GT(TextWidthTwips("Melder", Font{"Arial", 12, true}),
              TextWidthTwips("Melder", Font{"Arial", 12}));
    // The fifth font value, 50, halves the width: 188.8 × 0.5 = 94.4, rounded to 94.
    EXPECT_EQ(TextWidthTwips("W", Font{"Arial", 10, false, false, 50}), 94);
    // Courier is fixed-pitch: 600/1000 a character.
    EXPECT_EQ(TextWidthTwips("iiii", Font{"Courier New", 10}), 4 * 120);
    // A face the metrics do not carry measures as Arial.
    EXPECT_EQ(TextWidthTwips("Linie", Font{"MS Sans Serif", 10}),
              TextWidthTwips("Linie", Font{"Arial", 10}));
    // UTF-8 letters are measured as the code-page characters they print as.
    EXPECT_EQ(TextWidthTwips("Ä", Font{"Arial", 10}), TextWidthTwips("A", Font{"Arial", 10}));
    EXPECT_EQ(TextWidthTwips("", Font{}), 0);
    // 12 pt is 240 twips, and the line height of 276 is 1.15 times that.
    EXPECT_EQ(LineHeightTwips(Font{"Arial", 12}), 276);
}

TEST(RecordingCanvas, MeasuresAsTheMetricsDo) {
    RecordingCanvas canvas;
    const Font font{"Times New Roman", 12, false, true};
    // The canvas reports the same width and line height as the free functions, so code that
    // measures through the canvas sees the metrics' values.
    EXPECT_EQ(canvas.MeasureText("Zentrale", font).Width, TextWidthTwips("Zentrale", font));
    EXPECT_EQ(canvas.MeasureText("Zentrale", font).Height, LineHeightTwips(font));
    EXPECT_EQ(canvas.PageSize(), (Size{11906, 16838}));
}

}  // namespace
}  // namespace merlux::draw
