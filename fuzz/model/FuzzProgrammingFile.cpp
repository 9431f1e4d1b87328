// Arbitrary bytes into the loader and the tree builder. The first byte picks how the rest
// is read: even = the image itself; odd = patches (three offset bytes, one value) over an
// accepted empty image, which reaches the regions far into the file with short inputs.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/LangText.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (int n = 0; n < merlux::kLangTextCount; ++n) {
        merlux::LangTexts().Set(n, "[" + std::to_string(n) + "]");
    }
    for (int j = 1; j <= 7; ++j) {
        merlux::LangTexts().Set(883 + j, "Relaispl. " + std::to_string(j) + " ");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::vector<uint8_t> image;
    if (data[0] % 2 == 0) {
        image.assign(data + 1, data + size);
    } else {
        image.assign(merlux::kImageSize, 0);
        image[merlux::offsets::kFileVersion] = 1;
        image[merlux::offsets::kPanelType] = 1;
        for (size_t i = 1; i + 4 <= size; i += 4) {
            const size_t off = (size_t{data[i]} << 16 | size_t{data[i + 1]} << 8 | data[i + 2]) %
                               merlux::kImageSize;
            image[off] = data[i + 3];
        }
    }
    const merlux::LoadResult r =
        merlux::OpenProgrammingImage(image, {data[0] & 2 ? "Volmar 1000" : ""});
    if (!r.Ok()) {
        merlux::Installation previous = merlux::Installation::Empty();
        (void)merlux::ApplyFailedLoad(previous, *r.failure);
        return 0;
    }
    merlux::OverviewTrees trees = merlux::BuildOverviewTrees(*r.installation);
    (void)merlux::FindNode(trees.installation, "[335]001/001");
    (void)merlux::FilterByType(trees.installation, "[358]");
    (void)merlux::FindElement(trees.installation, true, "1", "1");
    merlux::ResetTreeColours(trees);
    return 0;
}
