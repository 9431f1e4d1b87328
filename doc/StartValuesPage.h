// The start-value page ("Startwerte, Sommerzeiten, Man. Alarm."): the panel's general
// settings, the manual-alarm texts and the summer-time table on one page.
#pragma once

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

// `PrintStartValues`.
void PrintStartValues(draw::Canvas& canvas, const PrintContext& context);

}  // namespace merlux::doc
