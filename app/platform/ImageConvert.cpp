/*
 * Loads any image Qt can read and returns it as BMP bytes built in memory, after blending it onto
 * white in RGB888 so that the result has no alpha.
 */
#include "app/platform/ImageConvert.h"

#include <QBuffer>
#include <QImage>

namespace merlux {

std::vector<uint8_t> ImageAsBmp(const QString& path) {
    QImage image(path);
    if (image.isNull()) return {};
    // Transparent parts (GIF, PNG) go onto white, as they look on the printed page.
    QImage flat(image.size(), QImage::Format_RGB888);
    flat.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double a = c.alphaF();
            // Each channel becomes c·a + (1 − a), a blend with white: a half-transparent black
            // gives 0.5 grey, and a fully transparent pixel gives white.
            flat.setPixelColor(x, y,
                               QColor::fromRgbF(c.redF() * a + (1 - a), c.greenF() * a + (1 - a),
                                                c.blueF() * a + (1 - a)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encode returns empty, the same as an unreadable file.
    if (!flat.save(&buffer, "BMP")) return {};
    return {bytes.begin(), bytes.end()};
}

}  // namespace merlux
