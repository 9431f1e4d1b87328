// Drawn pages on the screen and as pictures.
#include "app/doc/DrawingView.h"

#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "app/widgets/QtCanvas.h"

namespace merlux {

namespace {

// Rounded conversion: at 96 dpi, 12000 twips give 12000 * 96 / 1440 = 800 pixels.
int ToPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / draw::kTwipsPerInch));
}

}  // namespace

DrawingSurface::DrawingSurface(draw::Size twips, QWidget* parent) : QWidget(parent), twips_(twips) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The surface is fixed to the page size at the screen's logical resolution, so the scroll area
    // scrolls instead of shrinking it.
    setFixedSize(ToPixels(twips.Width, logicalDpiX()), ToPixels(twips.Height, logicalDpiY()));
}

void DrawingSurface::SetDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    update();
}

void DrawingSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // With no drawing set, only the white page is painted.
    if (!drawing_) return;
    QtCanvas canvas(painter, *this);
    drawing_(canvas);
}

DrawingView::DrawingView(draw::Size twips, QWidget* parent) : QScrollArea(parent) {
    surface_ = new DrawingSurface(twips, this);
    setWidget(surface_);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackgroundRole(QPalette::Dark);
    // A scroll step is a twentieth of the page vertically and a tenth horizontally, at least 1
    // pixel, taken from the page steps at construction.
    verticalScrollBar()->setSingleStep(std::max(1, verticalScrollBar()->pageStep() / 20));
    horizontalScrollBar()->setSingleStep(std::max(1, horizontalScrollBar()->pageStep() / 10));
}

QImage RenderDrawing(const Drawing& drawing, draw::Size twips, int dpi) {
    QImage image(ToPixels(twips.Width, dpi), ToPixels(twips.Height, dpi), QImage::Format_RGB32);
    // The resolution is stored in dots per metre: 96 dpi gives about 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtCanvas canvas(painter, image);
    if (drawing) drawing(canvas);
    return image;
}

}  // namespace merlux
