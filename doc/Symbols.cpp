// Element symbols: detectors round, modules and indicators square, each with its short
// mark; the zone-line (ZL) devices in a muted colour.
#include "doc/Symbols.h"

#include <array>
#include <string_view>

namespace merlux::doc {
namespace {

// How one element type is drawn: its mark, its fill colour and whether it is square or round.
struct Look {
    std::string_view mark;
    draw::Rgb colour;
    bool square;
};

// Indexed straight by type code, 0 to 24; DrawSymbol reaches only the codes HasSymbol accepts, so
// entries 0 and 21 are never drawn.
constexpr std::array<Look, 25> kLooks = {{
    {"", {160, 160, 160}, false},
    {"W", {0xE0, 0x50, 0x30}, false},   // 1 heat
    {"O", {0x50, 0x90, 0xE0}, false},   // 2 optical
    {"I", {0x90, 0x60, 0xD0}, false},   // 3 ionisation
    {"H", {0xD0, 0x20, 0x20}, true},    // 4 manual call point
    {"HLA", {0xE0, 0x90, 0x20}, true},  // 5
    {"ADK", {0x40, 0xA0, 0x70}, true},  // 6
    {"ADS", {0x70, 0x70, 0x70}, true},  // 7
    {"EA", {0x30, 0x70, 0x90}, true},   // 8
    {"ÜA", {0x20, 0x60, 0xB0}, true},   // 9
    {"ÜE", {0x20, 0x90, 0xB0}, true},   // 10
    {"L1", {0xB0, 0x40, 0x80}, true},   // 11
    {"L2", {0xB0, 0x40, 0xA0}, true},   // 12
    {"AL", {0xF0, 0xC0, 0x20}, true},   // 13
    {"?", {0xA0, 0xA0, 0xA0}, false},   // 14 without identifier
    {"ADS", {0x90, 0x90, 0x90}, true},  // 15
    {"H", {0xC0, 0x70, 0x70}, true},    // 16 ZL
    {"A", {0x70, 0x90, 0xC0}, false},   // 17 ZL
    {"HLA", {0xC0, 0xA0, 0x70}, true},  // 18 ZL
    {"ADK", {0x70, 0xB0, 0x90}, true},  // 19 ZL
    {"E", {0x80, 0xA0, 0xB0}, true},    // 20
    {"", {0, 0, 0}, true},              // 21 has no symbol
    {"A", {0x80, 0x80, 0xB0}, true},    // 22
    {"A", {0x90, 0x90, 0xB0}, true},    // 23
    {"MS", {0x50, 0x90, 0xE0}, false},  // 24 multisensor
}};

// Each channel is scaled to 5/8 in int arithmetic for the outline: 224 (0xE0) becomes 140.
draw::Rgb Darker(draw::Rgb c) {
    return {static_cast<uint8_t>(c.R * 5 / 8), static_cast<uint8_t>(c.G * 5 / 8),
            static_cast<uint8_t>(c.B * 5 / 8)};
}

// The weights sum to 1000, so the test asks for a weighted brightness above 150 of 255.
// {0xF0,0xC0,0x20} gives 188112 and takes a black mark; darker fills take a white one.
bool Light(draw::Rgb c) { return c.R * 299 + c.G * 587 + c.B * 114 > 150000; }

void DrawElement(draw::Canvas& canvas, const Look& look, draw::Point at, int size) {
    // At the default 480 twips this gives an inset of 30, a 420-twip box and an outline 20 wide.
    // The mark is 24 × 0.42 = 10.08 points, or 7.2 points when it is longer than two bytes.
    const int inset = size / 16;
    const draw::Rect box{at.X + inset, at.Y + inset, size - 2 * inset, size - 2 * inset};
    const draw::Pen outline{size / 24, Darker(look.colour), false};
    if (look.square) {
        canvas.Fill(box, look.colour);
        canvas.Frame(box, outline);
    } else {
        canvas.Ellipse(box, outline, &look.colour);
    }
    const double pt = size / 20.0 * (look.mark.size() > 2 ? 0.30 : 0.42);
    const draw::Font font{"Arial", pt, true};
    // The mark is centred across by its alignment and down by its measured height.
    const int textHeight = canvas.MeasureText(look.mark, font).Height;
    canvas.Text({at.X + size / 2, at.Y + (size - textHeight) / 2}, look.mark, font,
                draw::Align::Centre, Light(look.colour) ? draw::kBlack : draw::kWhite);
}

// Line start: the panel's terminal block with the line leaving to the right; line end:
// the line coming back into it.
void DrawTerminal(draw::Canvas& canvas, draw::Point at, int size, bool end) {
    const draw::Rgb grey{0x30, 0x30, 0x30};
    const draw::Pen pen{size / 16, grey, false};
    // At 480 twips the block is 120 by 240 at (60, 120). The line runs from its right edge at 180
    // to the cell's edge at 480, level with its middle at 240.
    const draw::Rect block{at.X + size / 8, at.Y + size / 4, size / 4, size / 2};
    canvas.Fill(block, grey);
    const int mid = at.Y + size / 2;
    canvas.Line({block.X + block.Width, mid}, {at.X + size, mid}, pen);
    // The start's arrow has its tip at the right edge and its base to the left, pointing out. The
    // end's tip sits on the block with its base to the right, pointing in.
    const int tipX = end ? block.X + block.Width : at.X + size;
    const int dir = end ? 1 : -1;
    const std::vector<draw::Point> arrow{{tipX, mid},
                                         {tipX + dir * size / 6, mid - size / 8},
                                         {tipX + dir * size / 6, mid + size / 8}};
    canvas.Polygon(arrow, pen, &grey);
}

}  // namespace

bool HasSymbol(int typeCode) { return typeCode >= 1 && typeCode <= 24 && typeCode != 21; }

// Other indexes, such as 0, 21 or 25 to 30, draw nothing.
void DrawSymbol(draw::Canvas& canvas, int index, draw::Point at, int size) {
    if (HasSymbol(index)) {
        DrawElement(canvas, kLooks[static_cast<size_t>(index)], at, size);
    } else if (index == kLineStartSymbol || index == kLineEndSymbol) {
        DrawTerminal(canvas, at, size, index == kLineEndSymbol);
    }
}

}  // namespace merlux::doc
