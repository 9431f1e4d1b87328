// The width metrics the PDF writer carries for the four font families it names without
// embedding (Arial, Times New Roman, Courier New, Symbol), each in four styles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace merlux::pdf {

struct FontMetrics {
    std::string BaseFont;  // "Arial", "Arial,Bold", ...
    uint8_t FirstChar = 32;
    uint8_t LastChar = 255;
    std::array<int32_t, 256> Widths{};  // entry c for code c, thousandths of the font size
    std::string Descriptor;             // "/Flags ... /AvgWidth n"
    int32_t MissingWidth = 0;
};

// The record for a base font name and style option. The name, upper-cased and without
// blanks, picks the family ("TIMESNEWROMAN", "COURIERNEW", "SYMBOL", anything else Arial);
// style 1 regular, 2 bold, 3 italic, any other bold italic.
FontMetrics ChooseFontMetrics(std::string_view baseFont, int32_t style);

}  // namespace merlux::pdf
