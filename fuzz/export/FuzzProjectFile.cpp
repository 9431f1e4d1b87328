// Arbitrary bytes as a successor-tool project file: the reader must stop at the end of
// the bytes whatever they claim, and the JSON view must take whatever the reader made.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "export/ProjectFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so that a read one byte past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const merlux::ProjectModel m = merlux::ReadProjectFile(std::span<const uint8_t>(bytes));
    (void)merlux::ProjectModelToJson(m);
    return 0;
}
