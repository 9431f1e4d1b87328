// Pictures for the writers: a logo in JPEG, BMP or GIF becomes the 24-bit Windows bitmap the
// PDF writer reads.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace merlux {

// The image as a 24-bit Windows bitmap; empty when it cannot be read.
std::vector<uint8_t> ImageAsBmp(const QString& path);

}  // namespace merlux
