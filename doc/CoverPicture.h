// The cover picture of the PDF documentation: a drawing of a panel, a detector and a
// manual call point, made in code so that nothing has to be read from the program folder.
#pragma once

#include <cstdint>
#include <vector>

namespace merlux::doc {

constexpr int kCoverPictureWidth = 560;  // pixels; drawn 140 x 54 mm on the cover
constexpr int kCoverPictureHeight = 216;

// The picture as a 4-bit Windows bitmap (16 colours), drawn once per process.
const std::vector<uint8_t>& CoverPictureBmp();

}  // namespace merlux::doc
