// The panel build-up diagram ("Zentralenausbau"): computer, supply, charger and batteries,
// operating panel, the four ring positions, PC, interface and bus modules, slot column.
// The printed page and the build-up window draw it with their own small differences.
#pragma once

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

enum class BuildUpStyle { Printed, Screen };

// `PrintPanelBuildUp` (Printed) and `DrawPanelBuildUp` (Screen) of context.buildUp.
void DrawPanelBuildUp(draw::Canvas& canvas, const PrintContext& context, BuildUpStyle style);

}  // namespace merlux::doc
