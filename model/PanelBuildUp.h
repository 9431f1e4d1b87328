// The panel build-up ("Zentralenausbau"): the panel's hardware as the programming file
// describes it (slot modules, supply, battery, operating panel, ring positions, bus
// modules), read for the build-up window and the printed build-up page.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/ProgImage.h"

namespace merlux {

constexpr int kBuildUpSlots = 15;
constexpr int kBusEntries = 12;

struct BusModule {
    uint8_t kind = 0;    // 1 PC, 5 interface module, 6 operating panel run A, 7, 8 runs A+B
    uint8_t number = 0;  // module number
    uint8_t type = 0;    // type index 0 to 3 (texts 751 to 754)
};

using BusTable = std::array<BusModule, kBusEntries>;

struct PanelBuildUp {
    std::array<std::string, kBuildUpSlots> slotContents;  // fields 1 to 15: slot-module names
    std::string supplyCurrent;                            // field 16: "4", "8", "12" or empty
    std::string operatingPanel;        // field 17: texts 751 to 754, empty for none
    int batteryCapacity = 0;           // field 19, ampere-hours
    std::array<std::string, 4> rings;  // ring positions 1 to 4: text 749, 750 or empty
    BusTable bus1{};
    BusTable bus2{};
    BusTable bus3{};
};

constexpr size_t kBusTableOffsets[3] = {12650, 12696, 12742};
constexpr size_t kSlotContents = 245902;
constexpr size_t kSupplyCurrent = 245899;
constexpr size_t kOperatingPanel = 245900;
constexpr size_t kBatteryCapacity = 246915;
constexpr size_t kRingPositions = 245917;

// `ReadPanelBuildUp`: the record from the image. Slot bytes name texts 755 + byte (0 to
// 11); a byte beyond the list leaves the slot empty, as do supply and operating-panel
// bytes outside their tables.
PanelBuildUp ReadPanelBuildUp(const ProgImage& image);

}  // namespace merlux
