// Reading the panel build-up record from its bytes in the programming file.
#include "model/PanelBuildUp.h"

#include "base/LangText.h"

namespace merlux {

namespace {

// Reads kBusEntries three-byte entries from offset, each as kind, number, type, which is 36 bytes
// in all. Byte returns 0 past the image, so an entry there reads as all zero.
BusTable ReadBusTable(const ProgImage& image, size_t offset) {
    BusTable table{};
    for (int i = 0; i < kBusEntries; ++i) {
        const size_t at = offset + 3 * static_cast<size_t>(i);
        table[static_cast<size_t>(i)] = {image.Byte(at), image.Byte(at + 1), image.Byte(at + 2)};
    }
    return table;
}

}  // namespace

// The maps are: ring byte 1 to text 749, 2 to text 750; slot byte v from 0 to 11 to text 755 + v.
// Supply byte 0, 1 or 2 gives "4", "8" or "12" (4 * (byte + 1)). Operating-panel byte 1 to 4 gives
// texts 751 to 754. Other values leave the field empty. Battery capacity is taken as the raw byte.
PanelBuildUp ReadPanelBuildUp(const ProgImage& image) {
    PanelBuildUp b;
    b.bus1 = ReadBusTable(image, kBusTableOffsets[0]);
    b.bus2 = ReadBusTable(image, kBusTableOffsets[1]);
    b.bus3 = ReadBusTable(image, kBusTableOffsets[2]);
    for (size_t p = 0; p < b.rings.size(); ++p) {
        const uint8_t v = image.Byte(kRingPositions + p);
        b.rings[p] = v == 1 ? LangText(749) : v == 2 ? LangText(750) : std::string();
    }
    for (size_t s = 0; s < b.slotContents.size(); ++s) {
        const uint8_t v = image.Byte(kSlotContents + s);
        b.slotContents[s] = v <= 11 ? LangText(755 + v) : std::string();
    }
    const uint8_t supply = image.Byte(kSupplyCurrent);
    if (supply <= 2) b.supplyCurrent = std::to_string(4 * (supply + 1));
    b.batteryCapacity = image.Byte(kBatteryCapacity);
    const uint8_t panel = image.Byte(kOperatingPanel);
    if (panel >= 1 && panel <= 4) b.operatingPanel = LangText(750 + panel);
    return b;
}

}  // namespace merlux
