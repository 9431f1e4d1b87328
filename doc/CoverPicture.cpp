// Cover artwork drawn into a 16-colour raster: panel housing with its red head band,
// display, LEDs and keys; beside it a ceiling detector and a manual call point.
#include "doc/CoverPicture.h"

#include <array>
#include <cmath>

namespace merlux::doc {
namespace {

// Each value is a 4-bit palette index, so there can be at most 16 colours. The order must stay the
// same as the rows of kPalette.
enum Colour : uint8_t {
    kWhite,
    kBlack,
    kBody,
    kKey,
    kDark,
    kRed,
    kDarkRed,
    kYellow,
    kGreen,
    kLcd,
    kLcdDark,
    kBackground,
    kShadow,
    kFloor,
    kGlass,
    kLedOff
};

// Blue, green, red of each colour, in the order of the enumeration.
constexpr std::array<std::array<uint8_t, 3>, 16> kPalette = {{
    {255, 255, 255},
    {0, 0, 0},
    {232, 232, 228},
    {190, 190, 186},
    {80, 80, 80},
    {30, 20, 200},
    {20, 10, 130},
    {0, 200, 240},
    {60, 160, 40},
    {140, 200, 155},
    {40, 70, 45},
    {242, 234, 226},
    {210, 200, 190},
    {225, 215, 205},
    {250, 245, 240},
    {150, 150, 150},
}};

// Holds one byte per pixel, a palette index, and starts with every pixel set to the background
// colour.
class Canvas {
  public:
    Canvas()
        : pixels_(static_cast<size_t>(kCoverPictureWidth) * kCoverPictureHeight, kBackground) {}

    // Clips silently, so shapes may reach past the picture edges without harm to the buffer.
    void Put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < kCoverPictureWidth && y < kCoverPictureHeight) {
            pixels_[static_cast<size_t>(y) * kCoverPictureWidth + x] = c;
        }
    }
    // Rectangle from (x0, y0) to (x1, y1) inclusive, y downward, corners rounded by r.
    void Box(int x0, int y0, int x1, int y1, uint8_t c, int r = 0) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Clamps the point into the rectangle shrunk by r and keeps the pixel only when it
                // lies within r of that point. The corners become quarter circles while the edges
                // stay straight. Example: with r = 10, the corner pixel (x0, y0) is √200 away from
                // (x0+10, y0+10), so it stays unpainted. With r = 0 every pixel is kept.
                const int cx = x < x0 + r ? x0 + r : x > x1 - r ? x1 - r : x;
                const int cy = y < y0 + r ? y0 + r : y > y1 - r ? y1 - r : y;
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Put(x, y, c);
            }
        }
    }
    void Framed(int x0, int y0, int x1, int y1, uint8_t fill, uint8_t frame, int width, int r) {
        Box(x0, y0, x1, y1, frame, r);
        // The inner radius shrinks by the frame width (never below 0), so the frame band keeps an
        // even thickness around the corners.
        Box(x0 + width, y0 + width, x1 - width, y1 - width, fill, r > width ? r - width : 0);
    }
    void Disc(int cx, int cy, int rx, int ry, uint8_t c) {
        for (int y = cy - ry; y <= cy + ry; ++y) {
            for (int x = cx - rx; x <= cx + rx; ++x) {
                // rx and ry serve as divisors, so callers must pass positive radii.
                const double dx = double(x - cx) / rx, dy = double(y - cy) / ry;
                if (dx * dx + dy * dy <= 1.0) Put(x, y, c);
            }
        }
    }
    // Unlike Put, this does not clip. Callers must stay within the picture.
    uint8_t At(int x, int y) const {
        return pixels_[static_cast<size_t>(y) * kCoverPictureWidth + x];
    }

  private:
    std::vector<uint8_t> pixels_;
};

void DrawPanel(Canvas& c) {
    // The shadow is drawn first and offset by 8 pixels, so the housing covers all of it except the
    // lower right edge.
    c.Box(46, 28, 338, 202, kShadow, 10);  // shadow
    c.Framed(38, 18, 330, 194, kBody, kDark, 2, 10);
    c.Box(40, 20, 328, 52, kRed, 8);
    // Repaints the lower part of the rounded head band square, so only its top corners stay
    // rounded.
    c.Box(40, 40, 328, 52, kRed);
    c.Box(40, 52, 328, 54, kDarkRed);
    for (int x = 60; x <= 140; x += 16) c.Box(x, 32, x + 10, 40, kWhite, 2);  // name plate
    c.Framed(66, 66, 302, 118, kLcd, kLcdDark, 3, 3);
    const int bars[4][2] = {{78, 230}, {78, 280}, {78, 200}, {78, 250}};
    for (int i = 0; i < 4; ++i) c.Box(bars[i][0], 74 + 10 * i, bars[i][1], 79 + 10 * i, kLcdDark);
    const uint8_t leds[6] = {kRed, kYellow, kYellow, kGreen, kLedOff, kLedOff};
    for (int i = 0; i < 6; ++i) {
        // A dark disc of radius 7 under a colour disc of radius 5 leaves a 2-pixel rim around each
        // LED.
        c.Disc(82 + 40 * i, 136, 7, 7, kDark);
        c.Disc(82 + 40 * i, 136, 5, 5, leds[i]);
    }
    for (int row = 0; row < 2; ++row) {
        for (int k = 0; k < 7; ++k) {
            const int x = 70 + 33 * k, y = 152 + 20 * row;
            // Two rows of seven keys, 33 pixels apart. Only the first key of the top row is red.
            c.Framed(x, y, x + 26, y + 14, k == 0 && row == 0 ? kRed : kKey, kDark, 1, 3);
        }
    }
}

void DrawDetector(Canvas& c) {
    c.Box(370, 10, 540, 14, kDark);  // ceiling
    c.Box(420, 15, 490, 24, kKey, 2);
    c.Disc(455, 34, 58, 20, kDark);
    c.Disc(455, 33, 56, 18, kWhite);
    // Paints the upper half of the dome back to background, so only the lower bulge shows below
    // the body drawn next. Moving this call would change the shape.
    c.Box(399, 15, 511, 33, kBackground);
    c.Framed(400, 15, 510, 38, kWhite, kDark, 2, 4);
    for (int x = 412; x <= 496; x += 12) c.Box(x, 26, x + 6, 30, kKey);
    c.Disc(455, 48, 6, 6, kRed);  // alarm LED
}

void DrawCallPoint(Canvas& c) {
    // The shadow is offset by 6 pixels, as under the panel.
    c.Box(414, 104, 514, 204, kShadow, 6);
    c.Framed(408, 98, 508, 198, kRed, kDarkRed, 3, 6);
    c.Framed(428, 118, 488, 178, kGlass, kDark, 2, 2);
    c.Box(436, 144, 480, 152, kRed);  // the bar behind the glass
    c.Disc(458, 148, 8, 8, kRed);
}

std::vector<uint8_t> DrawCoverPictureBmp() {
    Canvas c;
    // The floor goes in first, so the three objects drawn afterwards cover it.
    c.Box(0, 204, kCoverPictureWidth - 1, kCoverPictureHeight - 1, kFloor);
    DrawPanel(c);
    DrawDetector(c);
    DrawCallPoint(c);

    const int w = kCoverPictureWidth, h = kCoverPictureHeight;
    // Four bits per pixel, rounded up to whole 32-bit words. Width 560 gives (2240 + 31) / 32 · 4
    // = 280 bytes per row. The pixel data then starts at 14 + 40 + 64 = 118, and the file is 118 +
    // 280 · 216 = 60598 bytes.
    const uint32_t rowSize = (4 * w + 31) / 32 * 4;
    const uint32_t paletteSize = 16 * 4;
    const uint32_t offset = 14 + 40 + paletteSize;
    const uint32_t fileSize = offset + rowSize * h;
    std::vector<uint8_t> b;
    b.reserve(fileSize);
    // Writes little-endian, the byte order BMP headers use.
    auto u16 = [&](uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    b.push_back('B');
    b.push_back('M');
    // File header (size, two zero reserved words, pixel offset), then the 40-byte info header with
    // width and height. A positive height means the rows are stored bottom-up.
    for (uint32_t v : {fileSize, 0u, offset, 40u, uint32_t(w), uint32_t(h)}) u32(v);
    // One plane and 4 bits per pixel.
    u16(1);
    u16(4);
    // No compression, the pixel data size, 2835 pixels per metre (about 72 dpi) both ways, 16
    // colours used, and 0 important colours.
    for (uint32_t v : {0u, rowSize * h, 2835u, 2835u, 16u, 0u}) u32(v);
    // Each palette entry is the stored blue, green, red bytes followed by a zero byte.
    for (const auto& bgr : kPalette) {
        b.insert(b.end(), bgr.begin(), bgr.end());
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {  // bottom row first
        uint32_t written = 0;
        for (int x = 0; x < w; x += 2, ++written) {
            // The left pixel goes into the high nibble. An odd width would fill the last low
            // nibble with 0. At 560 that never happens.
            b.push_back(static_cast<uint8_t>(c.At(x, y) << 4 | (x + 1 < w ? c.At(x + 1, y) : 0)));
        }
        // Pads each row to rowSize. At width 560 a row is exactly 280 bytes, so no padding is
        // added.
        for (; written < rowSize; ++written) b.push_back(0);
    }
    return b;
}

}  // namespace

const std::vector<uint8_t>& CoverPictureBmp() {
    // The picture is drawn on the first call only. C++ guarantees that this static is initialised
    // exactly once, even with concurrent callers.
    static const std::vector<uint8_t> picture = DrawCoverPictureBmp();
    return picture;
}

}  // namespace merlux::doc
