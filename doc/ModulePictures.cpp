// Module artwork: a housing in the module's colour with the features that tell it apart
// (a display, keys, terminals, a plug) and its short mark.
#include "doc/ModulePictures.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace merlux::doc {
namespace {

constexpr draw::Rgb kHousing{0xE8, 0xE8, 0xE4};
constexpr draw::Rgb kEdge{0x50, 0x50, 0x50};
constexpr draw::Rgb kDisplay{0x8C, 0xC8, 0x9B};
constexpr draw::Rgb kRed{0xC8, 0x14, 0x1E};
constexpr draw::Rgb kKey{0xBE, 0xBE, 0xBA};
constexpr draw::Rgb kBoard{0x3C, 0x8C, 0x50};

// A module's short mark and the colour of its housing's top band.
struct Look {
    std::string_view mark;
    draw::Rgb band;
};

// The four slot modules share the board colour. A value outside the enumerators falls through to
// an empty mark in the edge colour.
Look LookOf(Module m) {
    switch (m) {
        case Module::CentralComputer:
            return {"ZR", kRed};
        case Module::Supply:
            return {"NT", {0x40, 0x40, 0x40}};
        case Module::Charger:
            return {"ÜPEX", {0x70, 0x70, 0x70}};
        case Module::Battery:
            return {"AKKU", {0x30, 0x30, 0x30}};
        case Module::OperatingPanel:
            return {"BD", kRed};
        case Module::InterfaceComputer:
            return {"SRW", {0x30, 0x60, 0xB0}};
        case Module::Gateway:
            return {"GW", {0x20, 0x80, 0x90}};
        case Module::Pc:
            return {"PC", {0x50, 0x50, 0x60}};
        case Module::InterfaceModule:
            return {"ABG", {0x30, 0x70, 0x90}};
        case Module::SlotSystem:
            return {"SI", kBoard};
        case Module::SlotRing:
            return {"RP", kBoard};
        case Module::SlotNetwork:
            return {"NB", kBoard};
        case Module::SlotDisplay:
            return {"APD", kBoard};
    }
    return {"", kEdge};
}

void Mark(draw::Canvas& canvas, std::string_view mark, const draw::Rect& r, draw::Rgb colour) {
    // The point size is the smaller of the width per character (with one character's room spare)
    // and the height / 2.5, in twips divided by 20 and clamped to 4..14 pt. For example, a 1200 x
    // 800 rect with "ZR" gives min(400, 320) / 20 = 16, clamped to 14. size() counts bytes, not
    // letters.
    const double pt =
        std::clamp(std::min(r.Width / (mark.size() + 1.0), r.Height / 2.5) / 20.0, 4.0, 14.0);
    const draw::Font font{"Arial", pt, true};
    const int h = canvas.MeasureText(mark, font).Height;
    // The text is centred horizontally. It is set up from the bottom by its measured height plus a
    // twelfth of the rect's height, so it keeps clear of the bottom edge.
    canvas.Text({r.X + r.Width / 2, r.Y + r.Height - h - r.Height / 12}, mark, font,
                draw::Align::Centre, colour);
}

void Housing(draw::Canvas& canvas, const draw::Rect& r, draw::Rgb band) {
    canvas.Fill(r, kHousing);
    // The band is an eighth of the housing's height, but never under 20 twips, so it stays visible
    // on small pictures.
    canvas.Fill({r.X, r.Y, r.Width, std::max(20, r.Height / 8)}, band);
    // The frame is drawn last so it lies over both the fill and the band.
    canvas.Frame(r, draw::Pen{15, kEdge, false});
}

void Keys(draw::Canvas& canvas, const draw::Rect& area, int columns, int rows) {
    // Each key takes two thirds of its grid cell and sits a sixth in from the cell's corner.
    // Integer division leaves any remainder of the area unused. For example, a 1200 x 600 area
    // with 4 x 3 keys gives 300 x 200 cells and 200 x 133 keys at offsets 50 and 33.
    const int w = area.Width / columns, h = area.Height / rows;
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            const draw::Rect key{area.X + col * w + w / 6, area.Y + row * h + h / 6, w * 2 / 3,
                                 h * 2 / 3};
            canvas.Fill(key, kKey);
            canvas.Frame(key, draw::Pen{0, kEdge, false});
        }
    }
}

}  // namespace

void DrawModule(draw::Canvas& canvas, Module module, const draw::Rect& r) {
    const Look look = LookOf(module);
    const int w = r.Width, h = r.Height;
    // Slot modules and the battery are drawn completely here and return. Every other module gets
    // the common housing below.
    switch (module) {
        case Module::SlotSystem:
        case Module::SlotRing:
        case Module::SlotNetwork:
        case Module::SlotDisplay: {
            // A plug-in card: the board with its front plate and connector.
            canvas.Fill(r, kBoard);
            canvas.Frame(r, draw::Pen{15, kEdge, false});
            // The grey front plate takes the left fifth. Five gold contacts sit near the right
            // edge at sevenths of the height, and the mark is centred in the part right of the
            // plate.
            canvas.Fill({r.X, r.Y, w / 5, h}, {0xA0, 0xA0, 0xA0});
            for (int i = 1; i <= 5; ++i) {
                canvas.Fill({r.X + w - w / 8, r.Y + i * h / 7, w / 10, h / 16}, {0xD4, 0xAF, 0x37});
            }
            Mark(canvas, look.mark, {r.X + w / 5, r.Y, w - w / 5, h}, draw::kWhite);
            return;
        }
        case Module::Battery: {
            Housing(canvas, r, look.band);
            // The two poles, red on the left and edge-coloured on the right, are h/12 strips
            // ending at r.Y. They therefore lie outside the given rectangle on that side.
            canvas.Fill({r.X + w / 6, r.Y - h / 12, w / 8, h / 12}, kRed);
            canvas.Fill({r.X + w - w / 6 - w / 8, r.Y - h / 12, w / 8, h / 12}, kEdge);
            Mark(canvas, look.mark, r, kEdge);
            return;
        }
        default:
            break;
    }
    Housing(canvas, r, look.band);
    switch (module) {
        case Module::CentralComputer:
        case Module::OperatingPanel:
            canvas.Fill({r.X + w / 8, r.Y + h / 5, w * 3 / 4, h / 6}, kDisplay);
            Keys(canvas, {r.X + w / 8, r.Y + h * 2 / 5, w * 3 / 4, h / 3}, 4, 3);
            break;
        case Module::Pc:
            canvas.Fill({r.X + w / 8, r.Y + h / 5, w * 3 / 4, h / 3}, {0x40, 0x60, 0x90});
            Keys(canvas, {r.X + w / 8, r.Y + h * 3 / 5, w * 3 / 4, h / 8}, 8, 1);
            break;
        case Module::Supply:
        case Module::Charger: {
            // A lightning flash.
            const int cx = r.X + w / 2, top = r.Y + h / 5;
            // Six points around the centre line cx make the zigzag, reaching from the top fifth
            // down to half the height below it.
            const std::vector<draw::Point> flash{
                {cx + w / 12, top},         {cx - w / 10, top + h / 4}, {cx, top + h / 4},
                {cx - w / 12, top + h / 2}, {cx + w / 10, top + h / 5}, {cx, top + h / 5}};
            const draw::Rgb yellow{0xF0, 0xC8, 0x00};
            canvas.Polygon(flash, draw::Pen{0, kEdge, false}, &yellow);
            break;
        }
        default: {
            // A row of terminals along the bottom.
            for (int i = 0; i < 6; ++i) {
                // The terminals step 2w/15 apart from a tenth of the width in. For example, with w
                // 1500 they start at 150, 350, … 1150, each 107 wide, so the last ends at 1257,
                // inside the housing.
                canvas.Fill({r.X + w / 10 + i * w * 2 / 15, r.Y + h * 3 / 4, w / 14, h / 8}, kKey);
            }
            break;
        }
    }
    // Display and keys, or the flash, say what these are; the others carry their mark.
    const bool drawnFeatures = module == Module::CentralComputer ||
                               module == Module::OperatingPanel || module == Module::Supply ||
                               module == Module::Charger;
    // The mark goes in the upper three quarters, which keeps it clear of the terminal row starting
    // at h * 3/4. The PC is not in the list, so it gets its mark as well as its screen and keys.
    if (!drawnFeatures) Mark(canvas, look.mark, {r.X, r.Y, w, h * 3 / 4}, kEdge);
}

void DrawTick(draw::Canvas& canvas, bool ticked, draw::Point at) {
    // The box is inset 60 twips on each side, so a 400-twip tick area gives a 280 x 280 box.
    const draw::Rect box{at.X + 60, at.Y + 60, kTickSize - 120, kTickSize - 120};
    canvas.Fill(box, draw::kWhite);
    canvas.Frame(box, draw::Pen{15, kEdge, false});
    if (ticked) {
        const draw::Pen pen{40, draw::kBlack, false};
        // The tick's two strokes, from (50,140) to (120,220) to (240,50), stay inside the 280-twip
        // box.
        canvas.Line({box.X + 50, box.Y + 140}, {box.X + 120, box.Y + 220}, pen);
        canvas.Line({box.X + 120, box.Y + 220}, {box.X + 240, box.Y + 50}, pen);
    }
}

}  // namespace merlux::doc
