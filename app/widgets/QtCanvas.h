// draw::Canvas over a QPainter: one drawing in twips serves a widget, a QImage, a QPrinter
// and a QPdfWriter. Twips map to device pixels by the device's resolution (times a zoom
// for the screen); fonts are sized in points at that resolution.
#pragma once

#include <functional>
#include <string>

#include "draw/Canvas.h"

class QImage;
class QPainter;
class QPaintDevice;
class QPagedPaintDevice;
class QColor;
class QFont;

namespace merlux {

class QtCanvas : public draw::Canvas {
  public:
    // A device without pages (a widget, an image): NewPage does nothing.
    QtCanvas(QPainter& painter, QPaintDevice& device, double zoom = 1.0);
    // A printer or PDF writer: NewPage starts the device's next page.
    QtCanvas(QPainter& painter, QPagedPaintDevice& device);

    // Monochrome output draws every colour as its grey (for devices that print colour
    // whatever they are told, such as PDF files).
    void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }

    draw::Size PageSize() const override;
    void Line(draw::Point from, draw::Point to, const draw::Pen& pen) override;
    void Frame(const draw::Rect& rect, const draw::Pen& pen) override;
    void Fill(const draw::Rect& rect, draw::Rgb colour) override;
    void Ellipse(const draw::Rect& rect, const draw::Pen& pen, const draw::Rgb* fill) override;
    void Polygon(const std::vector<draw::Point>& points, const draw::Pen& pen,
                 const draw::Rgb* fill) override;
    void Text(draw::Point at, std::string_view text, const draw::Font& font, draw::Align align,
              draw::Rgb colour) override;
    draw::Size MeasureText(std::string_view text, const draw::Font& font) const override;
    void Picture(const draw::Image& image, const draw::Rect& rect) override;
    void NewPage() override;

    // Device pixels per twip in x and y.
    double ScaleX() const { return scaleX_; }
    double ScaleY() const { return scaleY_; }

  private:
    void UsePen(const draw::Pen& pen);
    QColor Colour(draw::Rgb rgb) const;
    QFont DeviceFont(const draw::Font& font) const;

    QPainter& painter_;
    QPaintDevice& device_;
    std::function<void()> newPage_;
    double zoom_ = 1.0;
    double scaleX_ = 1.0;
    double scaleY_ = 1.0;
    bool monochrome_ = false;
};

// A QImage as a picture for the canvas (empty when the image is null).
draw::Image ToDrawImage(const QImage& image, const std::string& name);

}  // namespace merlux
