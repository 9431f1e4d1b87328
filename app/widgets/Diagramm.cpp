/*
 * Renders a scrolling trend chart in a widget. The constructor and the setters for grid step,
 * minimum and maximum rebuild the value buffer from the current style, so those changes discard
 * the values collected so far. The colour, spacing and border setters only repaint. paintEvent
 * scales the painter so the chart's fixed inner size fills the widget, draws the chart through a
 * QtCanvas, and then returns to widget pixels to draw the border.
 */
#include "app/widgets/Diagramm.h"

#include <QPainter>

#include "app/widgets/QtCanvas.h"

namespace merlux {

// buffer_ reads style_'s default grid step, units per pixel and range; style_ is declared before
// buffer_, so it is already built here. innerWidth comes from the argument because
// style_.innerWidth is only set in the body below.
Diagramm::Diagramm(double innerWidth, double innerHeight, QWidget* parent)
    : QWidget(parent),
      buffer_(innerWidth, style_.gridStep * style_.unitsPerPixel, style_.minValue,
              style_.maxValue) {
    style_.innerWidth = innerWidth;
    style_.innerHeight = innerHeight;
    // The palette's button colour is masked to 0xRRGGBB, dropping alpha, to match the other colour
    // fields.
    style_.backColor = static_cast<uint32_t>(palette().color(QPalette::Button).rgb() & 0xFFFFFF);
    setMinimumSize(200, 80);
}

// A whole new buffer replaces the old one, because step and range are fixed when the buffer is
// built.
void Diagramm::Rebuffer() {
    buffer_ = service::TrendBuffer(style_.innerWidth, style_.gridStep * style_.unitsPerPixel,
                                   style_.minValue, style_.maxValue);
    update();
}

void Diagramm::SetGridStep(double px) {
    style_.gridStep = px;
    Rebuffer();
}
void Diagramm::SetMinValue(double v) {
    style_.minValue = v;
    Rebuffer();
}
void Diagramm::SetMaxValue(double v) {
    style_.maxValue = v;
    Rebuffer();
}
void Diagramm::SetBorderStyle(int style) {
    borderStyle_ = style;
    update();
}

// The repaint happens only when the buffer accepts the value.
bool Diagramm::setValue(double y) {
    if (!buffer_.SetValue(y)) return false;
    update();
    return true;
}

void Diagramm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The inner coordinate system stretched over the widget.
    const double twipsToPx = logicalDpiX() / 1440.0;
    // Example: innerWidth 1440 twips at 96 dpi is 96 px, so a 192 px wide widget gets an x scale
    // of 2.
    p.scale(width() / (style_.innerWidth * twipsToPx),
            height() / (style_.innerHeight * logicalDpiY() / 1440.0));
    {
        // The braces destroy the canvas before the transform is reset.
        QtCanvas canvas(p, *this);
        service::DrawTrendChart(canvas, style_, buffer_.Values());
    }
    p.resetTransform();
    if (borderStyle_ == 1) {
        p.setPen(palette().color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the 1-pixel pen's right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace merlux
