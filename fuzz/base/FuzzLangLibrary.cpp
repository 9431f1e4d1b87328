// Arbitrary bytes as a language library: the loader must never read past the data.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/LangText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    merlux::ParseLanguageTable(bytes, merlux::kLangTextCount - 1);
    merlux::ParseLanguageTable(bytes, merlux::kReadLanguageLimit, true);
    return 0;
}
