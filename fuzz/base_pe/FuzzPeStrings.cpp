// Feeds arbitrary bytes to the resource-string reader of the export's label libraries.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/PeStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto strings = merlux::ReadPeStringTable(std::span<const uint8_t>(data, size));
    if (strings) {
        size_t total = 0;
        for (const auto& [id, text] : *strings) total += text.size() + static_cast<size_t>(id);
        (void)total;
    }
    return 0;
}
