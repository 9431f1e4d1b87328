// ASCII85 encoding of image data as the PDF writer embeds it (ends with "~>").
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace merlux::pdf {

// Groups of four bytes become five characters ('!' + base-85 digit, most significant
// first); a whole group of four zero bytes becomes "z"; a last group of k < 4 bytes is
// padded with zeros and gives its first k + 1 characters.
std::string Ascii85Encode(std::span<const uint8_t> bytes);

}  // namespace merlux::pdf
