// The printed detector list ("Melder"): the elements in detector-group order, 59 lines a
// page, optionally with a heading line per group.
#pragma once

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

constexpr int kDetectorLinesPerPage = 59;

// `PrintDetectorList`. Uses the model's detector list, or builds it when it is empty.
void PrintDetectorList(draw::Canvas& canvas, const PrintContext& context, bool withGroupText);

}  // namespace merlux::doc
