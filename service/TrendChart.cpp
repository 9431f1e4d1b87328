/*
 * Draws the trend chart in inner units, converting pixel settings through unitsPerPixel. Values
 * are plotted from the right edge leftwards, one step per value, scaled between minValue and
 * maxValue with y inverted so that larger values sit higher.
 */
#include "service/TrendChart.h"

#include <cmath>
#include <string>

#include "service/DisplayRenderer.h"

namespace merlux::service {
namespace {

int Round(double v) { return static_cast<int>(std::lround(v)); }

std::string NumberText(float v) {
    // Whole values print with no decimals. Others keep to_string's six decimals minus trailing
    // zeros, so 2.5f gives 2.500000 and then 2.5.
    if (v == std::floor(v)) return std::to_string(static_cast<long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

void DrawTrendChart(draw::Canvas& canvas, const ChartStyle& st, const std::vector<float>& values) {
    const double w = st.innerWidth, h = st.innerHeight;
    canvas.Fill({0, 0, Round(w), Round(h)}, ToRgb(st.backColor));
    const draw::Pen grid{0, ToRgb(st.gridColor)};
    // With the defaults, 10 px times 15 gives a spacing of 150. Horizontal lines start at the
    // bottom edge; vertical lines start at 149.
    const double gy = st.gridSpaceY * st.unitsPerPixel, gx = st.gridSpaceX * st.unitsPerPixel;
    if (gy > 0) {
        for (double y = h; y >= 0; y -= gy) canvas.Line({0, Round(y)}, {Round(w), Round(y)}, grid);
    }
    if (gx > 0) {
        for (double x = gx - 1; x <= w; x += gx)
            canvas.Line({Round(x), 0}, {Round(x), Round(h)}, grid);
    }
    // At least two values and a nonzero range are needed; otherwise only the background and grid
    // are drawn.
    if (values.size() < 2 || st.maxValue == st.minValue) return;
    const double s = st.gridStep * st.unitsPerPixel;
    const double scale = h / (st.maxValue - st.minValue);
    const size_t n = values.size() - 1;
    draw::Rgb colour = ToRgb(st.graphColor);
    draw::Font label;
    label.Face = "Arial";
    label.SizePt = 7;
    for (size_t i = 1; i <= n; ++i) {
        const double ya = scale * (values[i - 1] - st.minValue);
        const double yb = scale * (values[i] - st.minValue);
        // Value i ends n-i steps left of the right edge. With the defaults a step is 2 times 15 =
        // 30, so the last segment runs from w-30 to w.
        const double x0 = w - static_cast<double>(n - i + 1) * s;
        const double x1 = w - static_cast<double>(n - i) * s;
        if (ya != yb) {
            // The new value's number: under the line where it fell, above where it rose.
            const double y = yb < ya ? h - yb : h - yb - 140;
            canvas.Text({Round(x0), Round(y)}, NumberText(values[i]), label, draw::Align::Left,
                        {255, 0, 0});
            // From the first change on, this segment and every later one is drawn in fixed green
            // instead of graphColor.
            colour = {0, 255, 0};
        }
        canvas.Line({Round(x0), Round(h - ya)}, {Round(x1), Round(h - yb)}, {0, colour});
    }
}

}  // namespace merlux::service
