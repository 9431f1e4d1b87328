#include "model/LoadChecks.h"

#include <algorithm>
#include <filesystem>

namespace merlux {

std::string FileOddity(const Installation& m) {
    if (!m.Loaded()) return {};
    std::string odd;
    // Only the first 250000 bytes are read: the size on disk tells a short or long file.
    std::error_code ec;
    const std::uintmax_t size =
        m.path.empty() ? kImageSize : std::filesystem::file_size(m.path, ec);
    if (ec) {
        // Gone or unreadable since it was loaded: nothing to say about its size.
    } else if (size < kImageSize) {
        odd = "Datei unvollständig: " + std::to_string(size) + " von " +
              std::to_string(kImageSize) + " Bytes, der Rest wird als 0 gelesen.";
    } else if (size > kImageSize) {
        odd = "Datei zu groß: " + std::to_string(size) + " Bytes, eine Programmierdatei hat " +
              std::to_string(kImageSize) + "; nur der Anfang wird gelesen.";
    }
    if (m.header.panelTypeByte > 1) {
        if (!odd.empty()) odd += " ";
        odd += "Der Zentralentyp (" + std::to_string(m.header.panelTypeByte) +
               ") ist unbekannt: keine Programmierdatei einer bekannten Zentrale.";
    }
    return odd;
}

int DetectorPointCount(const Installation& m) {
    return static_cast<int>(std::count_if(m.detectorList.begin(), m.detectorList.end(),
                                          [](const DetectorRow& d) { return d.group != 0; }));
}

}  // namespace merlux
