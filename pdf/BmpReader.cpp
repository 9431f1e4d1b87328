// Windows bitmap reader. Nothing in the headers is trusted: the file size field is
// ignored, and every offset, palette and row is checked against the bytes present.
#include "pdf/BmpReader.h"

#include <algorithm>
#include <cmath>

namespace merlux::pdf {
namespace {

// 54 bytes of headers are required before any field is read, so the reads at offsets up to 49 stay
// inside the checked bytes.
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;

// Little-endian reads; callers check the bounds first.
uint32_t U16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint8_t Grey(uint8_t red, uint8_t green, uint8_t blue) {
    // The weights add up to 1.03, so white gives 262.65, rounded to 263, and min caps it at 255.
    const long grey = std::lround(red * 0.33 + green * 0.59 + blue * 0.11);
    return static_cast<uint8_t>(std::min(grey, 255L));
}

BmpResult Fail(std::string why) {
    BmpResult r;
    r.Error = std::move(why);
    return r;
}

}  // namespace

BmpResult ReadBmp(std::span<const uint8_t> bytes, int32_t colourSpace) {
    if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') {
        return Fail("not a Windows bitmap (no \"BM\" signature)");
    }
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) {
        return Fail("bitmap headers are cut short");
    }
    // Read as 64-bit values so that the sums and products below cannot wrap.
    const uint64_t dataOffset = U32(bytes, 10);
    const uint64_t infoSize = U32(bytes, 14);
    // Longer info headers are accepted; the palette then starts after the full declared size.
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > bytes.size()) {
        return Fail("unsupported bitmap header size " + std::to_string(infoSize));
    }
    const int32_t width = static_cast<int32_t>(U32(bytes, 18));
    const int32_t rawHeight = static_cast<int32_t>(U32(bytes, 22));
    const uint32_t bpp = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    const uint32_t coloursUsed = U32(bytes, 46);

    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) {
        return Fail("unsupported bitmap depth of " + std::to_string(bpp) + " bits");
    }
    if (compression != 0) {
        return Fail("compressed bitmaps are not supported");
    }
    // INT32_MIN is refused because its magnitude would not fit Height, an int32_t.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) {
        return Fail("bitmap has no pixels");
    }
    // A negative height marks rows stored top row first.
    const bool topDown = rawHeight < 0;
    const uint64_t height = static_cast<uint64_t>(topDown ? -int64_t{rawHeight} : rawHeight);

    BmpResult result;
    BmpImage& img = result.Image;
    img.Width = width;
    img.Height = static_cast<int32_t>(height);

    // Palette: as many entries as the header says are used (all 2^bpp when it says 0),
    // padded with black so that every index of the image has a colour.
    if (bpp <= 8) {
        const uint64_t maxEntries = uint64_t{1} << bpp;
        // Example: 8 bits with coloursUsed 16 reads 16 entries and leaves the other 240 black;
        // coloursUsed 0 or 300 reads all 256.
        const uint64_t entries =
            coloursUsed > 0 && coloursUsed < maxEntries ? coloursUsed : maxEntries;
        const uint64_t paletteAt = kFileHeaderSize + infoSize;
        if (paletteAt + entries * 4 > bytes.size()) {
            return Fail("bitmap palette is cut short");
        }
        // The palette is sized for all 2^bpp entries either way, so any stored index stays in
        // range.
        const size_t perEntry = colourSpace == 0 ? 3 : 1;
        img.Palette.assign(maxEntries * perEntry, 0);
        for (uint64_t e = 0; e < entries; ++e) {
            const uint8_t* p = bytes.data() + paletteAt + e * 4;  // blue, green, red, reserved
            if (colourSpace == 0) {
                img.Palette[e * 3] = p[2];
                img.Palette[e * 3 + 1] = p[1];
                img.Palette[e * 3 + 2] = p[0];
            } else {
                img.Palette[e] = Grey(p[2], p[1], p[0]);
            }
        }
    }

    // Every row must lie wholly inside the data; the division keeps the product in range.
    const uint64_t rowSize = (uint64_t{bpp} * static_cast<uint64_t>(width) + 31) / 32 * 4;
    // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes, stored as 32. dataOffset
    // is compared first so that the subtractions cannot go below zero.
    if (dataOffset > bytes.size() || rowSize > bytes.size() - dataOffset ||
        height > (bytes.size() - dataOffset) / rowSize) {
        return Fail("bitmap pixel data is cut short");
    }
    auto fileRow = [&](uint64_t row) {  // the bytes of the row-th row from the bottom
        // Row 0 is the bottom row; for a top-down file that is the last stored row.
        const uint64_t stored = topDown ? height - 1 - row : row;
        return bytes.data() + dataOffset + stored * rowSize;
    };

    if (bpp <= 8) {
        // packed drops the row padding: 10 pixels at 4 bits fill 5 bytes of an 8-byte stored row.
        const uint64_t packed = (static_cast<uint64_t>(width) * bpp + 7) / 8;
        img.BitsPerPixel = static_cast<uint8_t>(bpp);
        img.Samples.resize(packed * height);
        for (uint64_t row = 0; row < height; ++row) {
            std::copy_n(fileRow(row), packed, img.Samples.data() + row * packed);
        }
    } else {
        // stride is 3 or 4; for 32 bits the fourth byte of each pixel is skipped.
        const uint64_t stride = bpp / 8;
        img.BitsPerPixel = 24;
        if (colourSpace == 0) {
            // Pixels are written width x 3 bytes per row, back to back, so the bytes past the last
            // pixel keep the zeros from assign.
            img.Samples.assign(rowSize * height, 0);
        } else {
            img.Samples.resize(static_cast<uint64_t>(width) * height);
        }
        uint8_t* out = img.Samples.data();
        for (uint64_t row = 0; row < height; ++row) {
            // The file stores blue, green, red; the output is red, green, blue, or one grey byte.
            const uint8_t* p = fileRow(row);
            for (int32_t x = 0; x < width; ++x, p += stride) {
                if (colourSpace == 0) {
                    *out++ = p[2];
                    *out++ = p[1];
                    *out++ = p[0];
                } else {
                    *out++ = Grey(p[2], p[1], p[0]);
                }
            }
        }
    }
    result.Ok = true;
    return result;
}

}  // namespace merlux::pdf
