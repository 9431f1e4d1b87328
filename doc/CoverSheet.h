// The cover sheet ("Deckblatt") and the element-symbol legend, printed and on the screen.
#pragma once

#include <array>

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

// `PrintCoverSheet`: the cover sheet, one page.
void PrintCoverSheet(draw::Canvas& canvas, const PrintContext& context);

// The legend page: `PrintSymbolLegend` (printed) and `DrawSymbolLegend` (screen: the
// frame's right edge at 11700).
void PrintSymbolLegend(draw::Canvas& canvas, const PrintContext& context);
void DrawSymbolLegend(draw::Canvas& canvas, const PrintContext& context);

// The legend rows: symbol image index and the text number beside it.
struct LegendRow {
    int symbol;
    int text;
};
const std::array<LegendRow, 18>& LegendRows();

// The cover picture carried with the program, as a canvas picture named "cover".
draw::Image CoverImage();

}  // namespace merlux::doc
