// The display drawn on a recording canvas: where cells land at both pitches, inverse
// blocks and the row-0 bands, the segment codes, and what is never drawn.
#include <gtest/gtest.h>

#include "DisplayTelegrams.h"
#include "draw/RecordingCanvas.h"
#include "service/DisplayRenderer.h"

namespace merlux::service::test {
namespace {

using draw::OpKind;

// Renders a PanelDisplay onto a draw::RecordingCanvas and checks the recorded operations: the
// background fill, inverse blocks, where text lands and at what font size, the row-0 band lines,
// and the line segments drawn for certain character codes. Render makes a canvas of display size
// and calls RenderDisplay with two fixed colours. Write feeds one text telegram to the unlocked
// display, so each case starts from a model built only through ApplyText and ApplyFill. The
// 0x00FFFF background is asserted as red 0, green 255, blue 255, so colours are passed as
// 0x00RRGGBB.
constexpr uint32_t kBg = 0x00FFFF, kFg = 0x000000;
constexpr draw::Rgb kBgRgb{0, 255, 255}, kFgRgb{0, 0, 0};

draw::RecordingCanvas Render(const PanelDisplay& d) {
    draw::RecordingCanvas canvas({kDisplayWidth, kDisplayHeight});
    RenderDisplay(canvas, d, kBg, kFg);
    return canvas;
}

// Every write goes to the unlocked display's destination and is applied in the unlocked state, the
// one combination in which the model accepts plain text.
void Write(PanelDisplay& d, uint8_t column, uint8_t row, uint8_t format, const std::string& s) {
    d.ApplyText(Text(kDisplayUnlocked, column, row, kKindText, format, s), AccessState::Unlocked);
}

TEST(DisplayRenderer, CellsLandAtTheirPitchAndSize) {
    PanelDisplay d;
    Write(d, 3, 2, Format(1), "A");        // single size: 104 a cell, 7 pt
    Write(d, 3, 4, Format(1, true), "B");  // double size at 3 -> 2: 207 a cell, 12 pt
    // Seven identical runs of count 0 each write only cell 5 of row 9. That row never gets row
    // flags, so it draws at double pitch: x = 5 × 207 = 1035 and y = 9 × 160 = 1440.
    d.ApplyFill(
        Fill(kDisplayUnlocked, 'C', 0, kKindText, std::vector<test::Run>(7, test::Run{5, 9, 0})),
        AccessState::Unlocked);
    const draw::RecordingCanvas c = Render(d);
    const auto a = c.FindText("A"), b = c.FindText("B"), f = c.FindText("C");
    ASSERT_TRUE(a && b && f);
    // The text origin is column × pitch and row × 160: 3 × 104 = 312 and 2 × 160 = 320.
    EXPECT_EQ(a->From, (draw::Point{312, 320}));
    EXPECT_EQ(a->TextFont.SizePt, 7);
    EXPECT_EQ(a->TextFont.Face, kDisplayFace);
    // Double size first moves column 3 to 2, then applies the wider pitch: 2 × 207 = 414 and 4 ×
    // 160 = 640.
    EXPECT_EQ(b->From, (draw::Point{414, 640}));
    EXPECT_EQ(b->TextFont.SizePt, 12);
    EXPECT_EQ(f->From, (draw::Point{1035, 1440})) << "a fill-only row draws at double pitch";
    EXPECT_EQ(f->TextFont.SizePt, 12);
    // A normal cell's character is drawn in the foreground colour.
    EXPECT_EQ(a->TextColour, kFgRgb);
}

TEST(DisplayRenderer, BackgroundFirstThenInverseBlocksThenCharacters) {
    PanelDisplay d;
    Write(d, 1, 3, Format(1, false, true), "I");
    const draw::RecordingCanvas c = Render(d);
    const auto& ops = c.Ops();
    // The order asserted below matters: the background must come first, or it would paint over the
    // block and the character.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].Kind, OpKind::Fill);
    EXPECT_EQ(ops[0].Box, (draw::Rect{0, 0, kDisplayWidth, kDisplayHeight}));
    EXPECT_EQ(ops[0].FillColour, kBgRgb);
    EXPECT_EQ(ops[1].Kind, OpKind::Fill);
    // The block is offset from the cell: x = 104 × 1 + 10 = 114 and y = 165 × 3 − 30 = 465, with a
    // size of 110 by 120.
    EXPECT_EQ(ops[1].Box, (draw::Rect{104 + 10, 165 * 3 - 30, 110, 120})) << "pitch 165";
    EXPECT_EQ(ops[1].FillColour, kFgRgb);
    EXPECT_EQ(ops[2].Kind, OpKind::Text);
    EXPECT_EQ(ops[2].TextColour, kBgRgb) << "an inverse character in the background colour";
}

TEST(DisplayRenderer, RowZeroBands) {
    struct Case {
        uint8_t format;
        std::vector<int> bandYs;
    } cases[] = {{Format(1, false, true), {90}},
                 {Format(1, true, true), {90, 235}},
                 {Format(1, true, false), {}}};
    // Each case writes one space at row 0 and collects the Y of every line drawn. Inverse alone
    // gives one band at 90, double size with inverse adds a second at 235, and double size without
    // inverse draws none.
    for (const Case& k : cases) {
        PanelDisplay d;
        Write(d, 0, 0, k.format, " ");
        std::vector<int> ys;
        for (const auto& op : Render(d).OfKind(OpKind::Line)) {
            // Strokes are 15 units per pixel, the same factor the segment cases use.
            EXPECT_EQ(op.Stroke.Width, 180) << "12 pixels";
            EXPECT_EQ(op.From.X, 1);
            EXPECT_EQ(op.To.X, 4500);
            ys.push_back(op.From.Y);
        }
        EXPECT_EQ(ys, k.bandYs) << int(k.format);
    }
}

TEST(DisplayRenderer, SegmentCodesDrawLines) {
    struct Case {
        uint8_t code;
        int widthPx;
        std::vector<std::array<int, 4>> segments;
    } cases[] = {
        {0x2D, 1, {{0, 50, 60, 50}}},
        {0xB3, 2, {{0, -20, 0, 100}}},
        {0xB7, 2, {{100, -10, 100, 130}}},
        {0xB6, 2, {{-10, 40, -10, 130}, {-20, 40, 110, 40}}},
        {0xDA, 2, {{0, 40, 0, 130}, {10, 40, 80, 40}}},
        {0xC0, 2, {{0, -30, 0, 50}, {10, 40, 80, 40}}},
        {0xBF, 2, {{-10, 40, -10, 130}, {0, 40, -90, 40}}},
        {0xD9, 2, {{0, 40, 0, -80}, {0, 40, -80, 40}}},
        {0xB9, 2, {{100, -20, 100, 40}, {10, 40, 80, 40}}},
        {0xBA, 2, {{-10, -10, -10, 40}, {-10, 40, 110, 40}}},
        {0xB5, 2, {{100, 40, 100, 50}, {10, 40, 80, 40}}},
        {0xC4, 2, {{0, 40, 110, 40}}},
        {0xC2, 2, {{0, 40, 100, 40}, {0, 40, 0, 140}}},
        {0xFC, 1, {{0, 0, 120, 0}}},
        {0xB0, 0, {}},
        {0xB8, 0, {}},
        {0xF4, 0, {}},
    };
    // Each case gives a code, its stroke width in pixels and each expected segment as offsets (x1,
    // y1, x2, y2) from the cell origin. B0h, B8h and F4h expect no segments at all.
    for (const Case& k : cases) {
        PanelDisplay d;
        // Row 5, cell 2 of a single-size row: X = 208, Y = 800; inverse changes nothing.
        Write(d, 2, 5, Format(1, false, true), std::string(1, static_cast<char>(k.code)));
        const draw::RecordingCanvas c = Render(d);
        // None of these codes is drawn as a character, whether or not it yields segments.
        EXPECT_TRUE(c.Texts().empty()) << std::hex << int(k.code);
        const auto lines = c.OfKind(OpKind::Line);
        // The count is checked first, so the loop below never indexes past either list.
        ASSERT_EQ(lines.size(), k.segments.size()) << std::hex << int(k.code);
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& s = k.segments[i];
            EXPECT_EQ(lines[i].From, (draw::Point{208 + s[0], 800 + s[1]})) << int(k.code);
            EXPECT_EQ(lines[i].To, (draw::Point{208 + s[2], 800 + s[3]})) << int(k.code);
            // widthPx × 15: a 2-pixel segment is a stroke 30 units wide.
            EXPECT_EQ(lines[i].Stroke.Width, k.widthPx * 15) << int(k.code);
            EXPECT_EQ(lines[i].Stroke.Colour, kFgRgb) << "segments in the text colour";
        }
    }
    // The same FCh that draws a line at row 5 draws nothing at row 0, so segment drawing depends
    // on the row as well as the code.
    PanelDisplay top;
    Write(top, 2, 0, Format(1), "\xFC");
    EXPECT_TRUE(Render(top).OfKind(OpKind::Line).empty()) << "FCh draws nothing in row 0";
}

TEST(DisplayRenderer, OnlyShownCellsWithAnAttributeDraw) {
    PanelDisplay d;
    Write(d, 38, 1, Format(4), "wxyz");    // y and z land in cells 40 and 41
    Write(d, 0, 3, Format(1, true), "D");  // clears row 4: spaces without attribute
    const draw::RecordingCanvas c = Render(d);
    // Only w and x appear: y and z sit in cells 40 and 41 and are not drawn, and row 4's cleared
    // spaces carry no attribute.
    EXPECT_EQ(c.Texts(), (std::vector<std::string>{"w", "x", "D"}));
}

TEST(DisplayRenderer, GlyphsAreTheDosCharacterSet) {
    // DisplayGlyph returns UTF-8. Low control bytes and 7Fh map to symbols such as U+263A and
    // U+2302, not to control characters.
    EXPECT_EQ(DisplayGlyph(0x8E), "Ä");
    EXPECT_EQ(DisplayGlyph(0xE1), "ß");
    EXPECT_EQ(DisplayGlyph(0x01), "\u263A");
    EXPECT_EQ(DisplayGlyph(0xDB), "\u2588");
    EXPECT_EQ(DisplayGlyph(0x7F), "\u2302");
}

}  // namespace
}  // namespace merlux::service::test
