// Text measuring without a device: the widths of the PDF writer's standard faces (Arial,
// Times New Roman, Courier New, Symbol in four styles). Layout code that has no device at
// hand, and the recording canvas, measure with it.
#pragma once

#include <string_view>

#include "draw/Canvas.h"

namespace merlux::draw {

// Width of a text (UTF-8) in twips: the face picks the family as the PDF writer does
// (unknown faces measure as Arial), the style from bold/italic, the stretch applied.
int TextWidthTwips(std::string_view text, const Font& font);

// Height of one line of text in twips (1.15 times the size, as the common faces set it).
int LineHeightTwips(const Font& font);

}  // namespace merlux::draw
