// The trend chart's drawing (the chart control "Diagramm"): grid, the values as a line that
// scrolls left with each new value, and a number in red wherever the value changed. In
// the chart's inner units (x to the right 0..W, y down 0..H), on a draw::Canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/Canvas.h"

namespace merlux::service {

struct ChartStyle {
    uint32_t backColor = 0xF0F0F0;  // 0xRRGGBB
    uint32_t graphColor = 0x00FF00;
    uint32_t gridColor = 0x008000;
    double gridSpaceX = 10;  // pixels
    double gridSpaceY = 10;
    double gridStep = 2;  // pixels between two values
    double minValue = 0;
    double maxValue = 100;
    double innerWidth = 2715;
    double innerHeight = 1635;
    double unitsPerPixel = 15;  // ScaleMode 1: twips
};

void DrawTrendChart(draw::Canvas& canvas, const ChartStyle& style,
                    const std::vector<float>& values);

}  // namespace merlux::service
