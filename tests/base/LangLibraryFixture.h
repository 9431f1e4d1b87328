// Builds the bytes of a small language library in memory: resource data entries back to
// back, then the string data the loader walks. Only what the loader relies on is real.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace merlux::testing {

struct LangFixtureOptions {
    int entries = 3;             // resource data entries before the string data
    bool padAfterFirst = false;  // put "PA" after text 0, as between blocks
    bool terminate = true;       // end with a zero count
};

// Texts are given as UTF-16 code units so that a test can place any unit it likes.
inline std::vector<uint8_t> MakeLangLibrary(const std::vector<std::u16string>& texts,
                                            LangFixtureOptions o = {}) {
    std::vector<uint8_t> bytes(64, 0);  // a stand-in header
    for (int e = 0; e < o.entries; ++e) {
        std::vector<uint8_t> entry(16, 0);
        entry[0] = 0x10;
        entry[8] = 0xE4;  // code page 1252, little-endian
        entry[9] = 0x04;
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        bytes.push_back(static_cast<uint8_t>(t.size() & 0xFF));
        bytes.push_back(static_cast<uint8_t>(t.size() >> 8));
        for (char16_t u : t) {
            bytes.push_back(static_cast<uint8_t>(u & 0xFF));
            bytes.push_back(static_cast<uint8_t>(u >> 8));
        }
        if (i == 0 && o.padAfterFirst) {
            bytes.push_back('P');
            bytes.push_back('A');
        }
    }
    if (o.terminate) {
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

}  // namespace merlux::testing
