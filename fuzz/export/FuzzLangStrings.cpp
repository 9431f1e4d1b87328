// Arbitrary bytes as a language library of the XML export: the string-table reader must
// check every offset and size the file claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/PeStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    (void)merlux::ReadPeStringTable(bytes);
    return 0;
}
