// Reader of Windows bitmap files for the PDF writer. Bitmaps come from outside (the
// user's logo, pictures carried with the program), so every size in the headers is
// checked against the bytes that are really there; malformed data is an error result.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace merlux::pdf {

struct BmpImage {
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t BitsPerPixel = 0;  // 1, 4, 8 (indexed) or 24
    // Rows bottom row first. Indexed: ((Width * bpp + 7) / 8) bytes a row. 24 bits in
    // colour: red, green, blue a pixel, the buffer keeping the file's rows x row size with
    // zeros after the last sample; 24 bits in grey: one byte a pixel.
    std::vector<uint8_t> Samples;
    // Indexed only: 2^bpp entries, red green blue (colour) or one grey byte each.
    std::vector<uint8_t> Palette;
};

struct BmpResult {
    bool Ok = false;
    std::string Error;  // why the data was refused, empty when Ok
    BmpImage Image;
};

// Reads an uncompressed bitmap of 1, 4, 8, 24 or 32 bits a pixel (32 bits is read as 24,
// the fourth byte dropped). colourSpace 0 keeps colour, any other value turns the
// picture grey (red x 0.33 + green x 0.59 + blue x 0.11, rounded, at most 255).
BmpResult ReadBmp(std::span<const uint8_t> bytes, int32_t colourSpace);

}  // namespace merlux::pdf
