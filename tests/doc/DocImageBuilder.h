// Programming images for the documentation tests and benchmark: named detector groups
// with their elements, laid out on the lines of the panel as the loader reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/CodePage.h"
#include "model/ProgImage.h"

namespace merlux::test {

struct DocGroup {
    int index = 0;                      // stored group index 1 to 255
    std::string text;                   // group text
    std::vector<std::string> elements;  // element texts, numbered 1, 2, ... in the group
};

// Elements go 127 to a line from line 1 on; `ungrouped` elements without a group follow.
inline std::vector<uint8_t> BuildDocImage(const std::string& installationName,
                                          const std::vector<DocGroup>& groups, int ungrouped = 0,
                                          int groupBase = 1) {
    std::vector<uint8_t> b(kImageSize, 0);
    namespace o = offsets;
    b[o::kFileVersion] = 1;
    b[o::kPanelType] = 1;  // Volmar 3000: all twelve places are read
    b[o::kGroupBase] = static_cast<uint8_t>(groupBase >> 8);
    b[o::kGroupBase + 1] = static_cast<uint8_t>(groupBase);
    // Texts are given in UTF-8 and stored in the panel's OEM code page.
    const std::string name = Utf8ToOem(installationName);
    for (size_t i = 0; i < name.size() && i < o::kInstallationNameMax - 1; ++i) {
        b[o::kInstallationName + i] = static_cast<uint8_t>(name[i]);
    }
    auto text = [&](size_t at, const std::string& utf8) {
        const std::string t = Utf8ToOem(utf8);
        for (size_t i = 0; i < o::kTextSize; ++i) {
            b[at + i] = static_cast<uint8_t>(i < t.size() ? t[i] : ' ');
        }
    };
    int e = 0;
    auto element = [&](int groupRaw, int number, const std::string& t) {
        b[o::kElementTypes + o::kElementTypeSize * e] = 1;  // a detector
        b[o::kElementAddresses + o::kElementAddressSize * e] = static_cast<uint8_t>(groupRaw);
        b[o::kElementAddresses + o::kElementAddressSize * e + 1] = static_cast<uint8_t>(number);
        text(o::kElementTexts + o::kTextRecordSize * e, t);
        ++e;
    };
    for (const DocGroup& g : groups) {
        const size_t rec = o::kGroupRecords + o::kGroupRecordSize * (g.index - 1);
        b[rec] = static_cast<uint8_t>(g.index);
        b[rec + 1] = static_cast<uint8_t>(g.elements.size());
        text(o::kGroupTexts + o::kTextRecordSize * (g.index - 1), g.text);
        for (size_t k = 0; k < g.elements.size(); ++k) {
            element(g.index, static_cast<int>(k) + 1, g.elements[k]);
        }
    }
    for (int k = 0; k < ungrouped; ++k) element(0, 0, "ohne Gruppe " + std::to_string(k + 1));
    // Line counts: 127 to a line, four lines to a place.
    for (int line = 0, left = e; left > 0; ++line, left -= 127) {
        const size_t place = o::kPlaces + o::kPlaceRecordSize * (line / 4);
        b[place] = 1;
        b[place + 1 + 2 * (line % 4)] = static_cast<uint8_t>(left < 127 ? left : 127);
    }
    return b;
}

}  // namespace merlux::test
