// The element symbols of the loop plans and the legend, drawn on a canvas so they stay
// crisp at any resolution: one per element type (the tree's image index = the type
// code), the line-start symbol (31) and the line-end symbol (32).
#pragma once

#include "draw/Canvas.h"

namespace merlux::doc {

constexpr int kSymbolSize = 480;  // twips: a symbol's own size, square
constexpr int kLineStartSymbol = 31;
constexpr int kLineEndSymbol = 32;

// Whether a type code has a symbol of its own (1 to 20 and 22 to 24).
bool HasSymbol(int typeCode);

// The symbol with image index `index` with its top-left corner at `at`, `size` twips
// square. Indexes without a symbol draw nothing.
void DrawSymbol(draw::Canvas& canvas, int index, draw::Point at, int size = kSymbolSize);

}  // namespace merlux::doc
