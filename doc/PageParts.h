// The pieces many drawn pages share: the A4 page frame, the logo, the section title, and
// the draw widths of the drawn sections.
#pragma once

#include <string_view>

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

// Draw width n of the drawn pages (n = 1 is the thin rule) in twips.
constexpr draw::Pen DrawWidth(int n) { return draw::Pen{10 * n, draw::kBlack, false}; }

constexpr int kFrameLeft = 400;
constexpr int kFrameTop = 100;
constexpr int kFrameBottom = 15000;
constexpr int kFrameRightPrinted = 11300;
constexpr int kFrameRightScreen = 11700;

// The four lines of the page frame, (400,100) to (right,15000), width 1 in black.
void DrawPageFrame(draw::Canvas& canvas, int right = kFrameRightPrinted);
// The logo, if one is set, at (8300,100) 2900 x 600.
void DrawLogo(draw::Canvas& canvas, const PrintContext& context);
// A section title at (600,500), Arial 14 pt bold.
void DrawSectionTitle(draw::Canvas& canvas, std::string_view title);

draw::Font Arial(double size, bool bold = false);

}  // namespace merlux::doc
