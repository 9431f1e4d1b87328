/*
 * Paints a PanelDisplay in two passes over the same rows. The first pass fills the background and
 * draws the inverse-cell blocks and row-0 bands in the text colour. The second pass draws each
 * drawn cell on top. Codes found in the segment table are stroked as lines from the cell origin, a
 * few codes draw a rule or nothing, and all others are drawn as text through DisplayGlyph. Inverse
 * cells draw their text in the background colour so it reads against its block. Both passes place
 * cells through CellX, so blocks and characters share columns.
 */
#include "service/DisplayRenderer.h"

#include <vector>

#include "base/CodePage.h"

namespace merlux::service {
namespace {

// Offsets are twips from the cell origin and may be negative or exceed the cell, reaching into
// neighbouring cells so strokes meet.
struct Segment {
    int a, b, c, d;  // from (X+a, Y+b) to (X+c, Y+d)
};
struct SegmentGlyph {
    uint8_t code;
    // Pen width in pixels; it is multiplied by kTwipsPerPixel when drawn.
    int widthPx;
    std::vector<Segment> segments;
};

// The panel's frames and rules, drawn to join across cells whatever the font.
const std::vector<SegmentGlyph>& SegmentGlyphs() {
    static const std::vector<SegmentGlyph> t{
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
    };
    return t;
}

// A linear search where the first match wins; null sends the code on to the special cases and
// text.
const SegmentGlyph* FindSegments(uint8_t code) {
    for (const SegmentGlyph& g : SegmentGlyphs()) {
        if (g.code == code) return &g;
    }
    return nullptr;
}

}  // namespace

// 0x336699 gives red 0x33, green 0x66, blue 0x99; the byte casts drop any bits above 24.
draw::Rgb ToRgb(uint32_t c) {
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

// Cell 3 starts at 312 twips in a single-size row and 621 in a double-size one.
int CellX(const DisplayRow& row, int cell) { return (row.DoublePitch() ? 207 : 104) * cell; }

void RenderDisplay(draw::Canvas& canvas, const PanelDisplay& display, uint32_t background,
                   uint32_t text) {
    const draw::Rgb bg = ToRgb(background), fg = ToRgb(text);
    canvas.Fill({0, 0, kDisplayWidth, kDisplayHeight}, bg);

    // Pass 1: inverse blocks (their row pitch is 165, the characters' 160).
    for (int r = 0; r < kDisplayRows; ++r) {
        const DisplayRow& row = display.Row(r);
        for (int c = 0; c < kShownCells; ++c) {
            if (row.cells[static_cast<size_t>(c)].attribute != CellAttribute::Inverse) continue;
            const int x = CellX(row, c);
            // In row 2, cell 1 of a single-size row, the block spans x from 114 to 224 and y from
            // 300 to 420. Row 0's block starts at -30, above the surface.
            canvas.Fill({x + 10, 165 * r - 30, 110, 120}, fg);
        }
    }
    const DisplayRow& row0 = display.Row(0);
    // Only the value 1 draws the band, a 12-pixel line at y 90; a double-size row 0 gets a second
    // line at 235.
    if (row0.inverse == 1) {
        const draw::Pen band{12 * kTwipsPerPixel, fg};
        canvas.Line({1, 90}, {4500, 90}, band);
        if (row0.doubleSize == 1) canvas.Line({1, 235}, {4500, 235}, band);
    }

    // Pass 2: characters.
    for (int r = 0; r < kDisplayRows; ++r) {
        const DisplayRow& row = display.Row(r);
        draw::Font font;
        font.Face = kDisplayFace;
        font.SizePt = row.DoublePitch() ? kDoubleSizePt : kSingleSizePt;
        // The row step stays 160 for double-size rows too; only the x pitch and font size change.
        const int y = 160 * r;
        for (int c = 0; c < kShownCells; ++c) {
            const DisplayCell& cell = row.cells[static_cast<size_t>(c)];
            if (!cell.Drawn()) continue;
            const int x = CellX(row, c);
            if (const SegmentGlyph* g = FindSegments(cell.code)) {
                const draw::Pen pen{g->widthPx * kTwipsPerPixel, fg};
                for (const Segment& s : g->segments) {
                    canvas.Line({x + s.a, y + s.b}, {x + s.c, y + s.d}, pen);
                }
                continue;
            }
            switch (cell.code) {
                case 0xFC:
                    // Draws a one-pixel rule along the top of the cell, except in row 0.
                    if (r > 0) canvas.Line({x, y}, {x + 120, y}, {kTwipsPerPixel, fg});
                    continue;
                case 0xB0:
                case 0xB8:
                case 0xF4:
                case 0x20:
                    continue;  // nothing (a space draws nothing either)
                default:
                    break;
            }
            canvas.Text({x, y}, DisplayGlyph(cell.code), font, draw::Align::Left,
                        cell.attribute == CellAttribute::Inverse ? bg : fg);
        }
    }
}

}  // namespace merlux::service
