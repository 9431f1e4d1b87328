// QtCanvas: twips to device pixels, pens no thinner than one device pixel, text placed by
// the top of its line.
#include "app/widgets/QtCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <cstring>

namespace merlux {

QtCanvas::QtCanvas(QPainter& painter, QPaintDevice& device, double zoom)
    : painter_(painter), device_(device), zoom_(zoom) {
    // Device pixels per twip are the device's logical dots per inch times the zoom, divided by
    // draw::kTwipsPerInch. Every coordinate below is multiplied by these, so doubling the zoom
    // doubles every distance.
    scaleX_ = device.logicalDpiX() * zoom / draw::kTwipsPerInch;
    scaleY_ = device.logicalDpiY() * zoom / draw::kTwipsPerInch;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

QtCanvas::QtCanvas(QPainter& painter, QPagedPaintDevice& device)
    : QtCanvas(painter, static_cast<QPaintDevice&>(device), 1.0) {
    // The lambda keeps a reference to the device, as painter_ and device_ do, so both must outlive
    // the canvas. The other constructor leaves newPage_ empty.
    newPage_ = [&device] { device.newPage(); };
}

// The device's size in pixels is divided back by the scales and rounded, so the drawing code sees
// the page in twips.
draw::Size QtCanvas::PageSize() const {
    return {static_cast<int>(std::lround(device_.width() / scaleX_)),
            static_cast<int>(std::lround(device_.height() / scaleY_))};
}

QColor QtCanvas::Colour(draw::Rgb rgb) const {
    if (!monochrome_) return QColor(rgb.R, rgb.G, rgb.B);
    const int grey = qGray(rgb.R, rgb.G, rgb.B);
    return QColor(grey, grey, grey);
}

void QtCanvas::UsePen(const draw::Pen& pen) {
    // One width serves both directions, taken with the smaller of the two scales.
    const double widthPx = pen.Width * std::min(scaleX_, scaleY_);
    QPen qpen(Colour(pen.Colour));
    // Flat caps end a line exactly at its end points instead of half a pen width beyond them;
    // miter joins keep frame corners square.
    qpen.setCapStyle(Qt::FlatCap);
    qpen.setJoinStyle(Qt::MiterJoin);
    if (pen.Dotted) qpen.setStyle(Qt::DotLine);
    // A pen thinner than one device pixel, a width of zero twips included, would vanish or blur;
    // width 0 has Qt draw it one device pixel wide at any zoom.
    if (widthPx < 1.0) {
        qpen.setWidth(0);  // cosmetic: one device pixel
    } else {
        qpen.setWidthF(widthPx);
    }
    painter_.setPen(qpen);
}

static QRectF DeviceRect(const draw::Rect& r, double sx, double sy) {
    return QRectF(r.X * sx, r.Y * sy, r.Width * sx, r.Height * sy);
}

void QtCanvas::Line(draw::Point from, draw::Point to, const draw::Pen& pen) {
    UsePen(pen);
    painter_.drawLine(QPointF(from.X * scaleX_, from.Y * scaleY_),
                      QPointF(to.X * scaleX_, to.Y * scaleY_));
}

void QtCanvas::Frame(const draw::Rect& rect, const draw::Pen& pen) {
    UsePen(pen);
    // drawRect fills with the current brush, so the brush is cleared first; Ellipse and Polygon
    // also leave NoBrush behind.
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(DeviceRect(rect, scaleX_, scaleY_));
}

void QtCanvas::Fill(const draw::Rect& rect, draw::Rgb colour) {
    painter_.fillRect(DeviceRect(rect, scaleX_, scaleY_), Colour(colour));
}

void QtCanvas::Ellipse(const draw::Rect& rect, const draw::Pen& pen, const draw::Rgb* fill) {
    UsePen(pen);
    painter_.setBrush(fill ? QBrush(Colour(*fill)) : QBrush(Qt::NoBrush));
    painter_.drawEllipse(DeviceRect(rect, scaleX_, scaleY_));
    painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::Polygon(const std::vector<draw::Point>& points, const draw::Pen& pen,
                       const draw::Rgb* fill) {
    QPolygonF polygon;
    for (const draw::Point& p : points) polygon << QPointF(p.X * scaleX_, p.Y * scaleY_);
    UsePen(pen);
    painter_.setBrush(fill ? QBrush(Colour(*fill)) : QBrush(Qt::NoBrush));
    painter_.drawPolygon(polygon);
    painter_.setBrush(Qt::NoBrush);
}

QFont QtCanvas::DeviceFont(const draw::Font& font) const {
    QFont qfont(QString::fromStdString(font.Face));
    // Point sizes are turned into pixels by the device's own resolution; the zoom of a
    // screen view scales them like every coordinate.
    qfont.setPointSizeF(font.SizePt * zoom_);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    return qfont;
}

void QtCanvas::Text(draw::Point at, std::string_view text, const draw::Font& font,
                    draw::Align align, draw::Rgb colour) {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFont qfont = DeviceFont(font);
    // Metrics for device_ measure in the device's own pixels, so a printer and a screen both get
    // widths that match the scales above.
    const QFontMetricsF metrics(qfont, &device_);
    const double stretch = font.StretchPercent / 100.0;
    const double width = metrics.horizontalAdvance(qtext) * stretch;
    double x = at.X * scaleX_;
    // at.X is the text's left, centre or right edge; for example, a centred text 200 pixels wide
    // at x = 1000 pixels starts at 900.
    if (align == draw::Align::Centre) x -= width / 2;
    if (align == draw::Align::Right) x -= width;
    painter_.save();
    painter_.setFont(qfont);
    painter_.setPen(Colour(colour));
    // at.Y is the top of the line; adding the ascent moves the origin down to the baseline that
    // drawText expects.
    painter_.translate(x, at.Y * scaleY_ + metrics.ascent());
    // Scaling after the translation stretches the text about its left edge, so the measured width
    // and the alignment above still agree.
    painter_.scale(stretch, 1.0);
    painter_.drawText(QPointF(0, 0), qtext);
    painter_.restore();
}

draw::Size QtCanvas::MeasureText(std::string_view text, const draw::Font& font) const {
    const QString qtext = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetricsF metrics(DeviceFont(font), &device_);
    // This is the same measurement as Text, converted back to twips; the height is the font's full
    // line height, not the ink of these characters.
    const double width = metrics.horizontalAdvance(qtext) * font.StretchPercent / 100.0;
    return {static_cast<int>(std::lround(width / scaleX_)),
            static_cast<int>(std::lround(metrics.height() / scaleY_))};
}

void QtCanvas::Picture(const draw::Image& image, const draw::Rect& rect) {
    // The QImage below wraps these bytes without copying them, with rows Width * 4 bytes apart, so
    // a shorter buffer draws nothing.
    if (image.Empty() || image.Rgba.size() < static_cast<size_t>(image.Width) * image.Height * 4) {
        return;
    }
    QImage picture(image.Rgba.data(), image.Width, image.Height, image.Width * 4,
                   QImage::Format_RGBA8888);
    // convertToFormat returns a new image, so the grey copy no longer refers to image.Rgba.
    if (monochrome_) picture = picture.convertToFormat(QImage::Format_Grayscale8);
    painter_.drawImage(DeviceRect(rect, scaleX_, scaleY_), picture);
}

void QtCanvas::NewPage() {
    if (newPage_) newPage_();
}

draw::Image ToDrawImage(const QImage& image, const std::string& name) {
    draw::Image out;
    out.Name = name;
    if (image.isNull()) return out;
    // Any source format becomes four bytes R, G, B, A per pixel. Rows are copied one by one
    // through constScanLine rather than assuming they lie back to back.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    out.Width = rgba.width();
    out.Height = rgba.height();
    out.Rgba.resize(static_cast<size_t>(out.Width) * out.Height * 4);
    for (int y = 0; y < out.Height; ++y) {
        std::memcpy(out.Rgba.data() + static_cast<size_t>(y) * out.Width * 4, rgba.constScanLine(y),
                    static_cast<size_t>(out.Width) * 4);
    }
    return out;
}

}  // namespace merlux
