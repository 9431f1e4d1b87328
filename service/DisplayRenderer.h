// Draws the operating panel's display model on a draw::Canvas, in twips (15 to a pixel at
// 96 dpi) on a surface of 4185 x 2565: the inverse blocks first, the row-0 bands, then the
// characters, where the box-drawing codes the panel uses for its frames are drawn as
// line segments and every other code as its DOS glyph. Cells never given an attribute
// draw nothing.
#pragma once

#include <cstdint>
#include <string>

#include "draw/Canvas.h"
#include "service/PanelDisplay.h"

namespace merlux::service {

inline constexpr int kDisplayWidth = 4185;
inline constexpr int kDisplayHeight = 2565;
inline constexpr int kTwipsPerPixel = 15;
// The monospace face with every glyph of code page 850 (Debian's fonts-dejavu-core).
inline constexpr const char* kDisplayFace = "DejaVu Sans Mono";
inline constexpr double kDoubleSizePt = 12;
inline constexpr double kSingleSizePt = 7;

// x of a cell: 207 twips a cell in a double-size row, 104 otherwise.
int CellX(const DisplayRow& row, int cell);

// Colours as 0xRRGGBB.
void RenderDisplay(draw::Canvas& canvas, const PanelDisplay& display, uint32_t background,
                   uint32_t text);

draw::Rgb ToRgb(uint32_t rrggbb);

}  // namespace merlux::service
