// The colours that carry meaning, as 0xRRGGBB: tree nodes, marked grid rows and the main
// window's state buttons. Trees, grids and buttons take them from here, so a colour a
// technician learns in one view means the same in the next.
#pragma once

#include <cstdint>

namespace merlux {

constexpr uint32_t kNodeWhite = 0xFFFFFF;       // normal
constexpr uint32_t kNodeGreen = 0x00FF00;       // module groups at connect, found by the search
constexpr uint32_t kNodeBlue = 0x0000FF;        // switched off
constexpr uint32_t kNodeYellow = 0xFFFF00;      // in inspection
constexpr uint32_t kNodeMagenta = 0xFF00FF;     // fault or marked
constexpr uint32_t kNodeRed = 0xFF0000;         // activated control or alarm device
constexpr uint32_t kNodeFilterBlue = 0xC0C0FF;  // marked by the type filter
constexpr uint32_t kNodeTurquoise = 0x00C0C0;   // marked by "Elemente zeigen"

constexpr uint32_t kButtonLive = 0x00C800;     // connect button while the link is up
constexpr uint32_t kButtonOffline = 0xFF8000;  // connect button without a link

}  // namespace merlux
