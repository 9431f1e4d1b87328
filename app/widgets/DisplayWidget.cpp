/*
 * Turns the operating panel's display model into pixels. RenderDisplayImage draws the model into
 * an RGB32 image whose size comes from the display's twips at 15 twips a pixel, times a zoom.
 * DisplayWidget registers with the panel for its lifetime. The panel's Render callback redraws the
 * image from the model, and SurfaceCleared replaces it with a blank image in the background
 * colour. paintEvent stretches whichever image is current over the widget, and a mouse press only
 * forwards to onClick.
 */
#include "app/widgets/DisplayWidget.h"

#include <QPainter>
#include <cmath>

#include "app/widgets/QtCanvas.h"
#include "service/DisplayRenderer.h"

namespace merlux {

QImage RenderDisplayImage(const service::PanelDisplay& display, const service::PanelColours& c,
                          uint32_t background, double zoom) {
    // Example: a width of 4800 twips at zoom 1.5 gives lround(4800 / 15 * 1.5) = 480 pixels.
    QImage image(static_cast<int>(std::lround(service::kDisplayWidth / 15.0 * zoom)),
                 static_cast<int>(std::lround(service::kDisplayHeight / 15.0 * zoom)),
                 QImage::Format_RGB32);
    // 96 dots per inch: 15 twips a pixel before the zoom.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    QPainter painter(&image);
    // The zoom goes to the canvas so model coordinates in twips land on the enlarged image.
    QtCanvas canvas(painter, image, zoom);
    // Of the colours, only the text colour is passed on.
    service::RenderDisplay(canvas, display, background, c.text);
    return image;
}

DisplayWidget::DisplayWidget(service::OperatingPanel& panel, double zoom, QWidget* parent)
    : QWidget(parent), panel_(panel), zoom_(zoom) {
    // Clearing right after subscribing means image_ is never null, even before the first render.
    panel_.Subscribe(this);
    SurfaceCleared();
}

// Unsubscribing here stops the panel from calling back into a destroyed widget.
DisplayWidget::~DisplayWidget() { panel_.Unsubscribe(this); }

void DisplayWidget::RenderNow() {
    image_ = RenderDisplayImage(panel_.Display(), panel_.Colours(), panel_.Background(), zoom_);
    update();
}

void DisplayWidget::SurfaceCleared() {
    const uint32_t bg = panel_.Background();
    image_ = QImage(static_cast<int>(std::lround(service::kDisplayWidth / 15.0 * zoom_)),
                    static_cast<int>(std::lround(service::kDisplayHeight / 15.0 * zoom_)),
                    QImage::Format_RGB32);
    // The background is unpacked as 0xRRGGBB into its three channels.
    image_.fill(QColor((bg >> 16) & 0xFF, (bg >> 8) & 0xFF, bg & 0xFF));
    update();
}

void DisplayWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The image rarely matches the widget's size, so smoothing softens the stretch.
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(rect(), image_);
}

void DisplayWidget::mousePressEvent(QMouseEvent*) {
    // onClick may be left empty; then a click does nothing.
    if (onClick) onClick();
}

QSize DisplayWidget::sizeHint() const {
    // The hint is the zoom-1 size whatever zoom_ is, using integer division.
    return {service::kDisplayWidth / 15, service::kDisplayHeight / 15};
}

}  // namespace merlux
