#include "model/LoadChecks.h"

#include <algorithm>
#include <filesystem>

#include "base/LangText.h"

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
    if (const std::string faults = PlausibilityText(m); !faults.empty()) {
        if (!odd.empty()) odd += " ";
        odd += faults;
    }
    return odd;
}

namespace {

// The highest first number that leaves all 255 numbers of a table three digits long.
constexpr long kHighestFirstNumber = 999 - 254;

// OEM characters no programmed text holds: control codes and the frame and shade
// characters (a UTF-8 text read as OEM shows its umlauts as frame characters).
bool IsNonTextByte(uint8_t b) {
    if (b == 0) return false;  // unused bytes of a field
    if (b < 0x20 || b == 0x7F) return true;
    switch (b) {
        case 0xB0:
        case 0xB1:
        case 0xB2:
        case 0xB3:
        case 0xB4:
        case 0xB9:
        case 0xBA:
        case 0xBB:
        case 0xBC:
        case 0xBF:
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC3:
        case 0xC4:
        case 0xC5:
        case 0xC8:
        case 0xC9:
        case 0xCA:
        case 0xCB:
        case 0xCC:
        case 0xCD:
        case 0xCE:
        case 0xD9:
        case 0xDA:
        case 0xDB:
        case 0xDC:
        case 0xDF:
            return true;
        default:
            return false;
    }
}

// Text records from `offset` whose text bytes hold a non-text byte.
int NonTextFields(std::span<const uint8_t> bytes, size_t offset, size_t count) {
    int fields = 0;
    for (size_t f = 0; f < count; ++f) {
        const size_t start = offset + offsets::kTextRecordSize * f;
        if (start + offsets::kTextSize > bytes.size()) break;
        fields += std::any_of(
            bytes.begin() + static_cast<std::ptrdiff_t>(start),
            bytes.begin() + static_cast<std::ptrdiff_t>(start + offsets::kTextSize), IsNonTextByte);
    }
    return fields;
}

}  // namespace

std::vector<std::string> PlausibilityFaults(const Installation& m) {
    std::vector<std::string> faults;
    if (!m.Loaded()) return faults;
    const HeaderValues& h = m.header;
    auto range = [&](int text, const char* german, long first, long low) {
        if (first < low || first > kHighestFirstNumber) {
            faults.push_back(LangTextOr(text, german) + " " + std::to_string(first));
        }
    };
    range(1461, "Nummer der ersten Meldergruppe nicht zwischen 0 und 745:", h.groupBase, 0);
    range(1462, "Nummer der ersten Steuerung nicht zwischen 0 und 745:", h.controlBase + 1, 0);
    range(1463, "Nummer der ersten Alarmierung nicht zwischen 0 und 745:", h.alarmBase + 1, 0);
    if (h.panelTypeByte > 1) {
        faults.push_back(LangTextOr(1464, "Zentralentyp unbekannt:") + " " +
                         std::to_string(h.panelTypeByte));
    }
    // Type 0 marks an empty position; codes without a row are no element the panel knows.
    int typed = 0, unknown = 0;
    for (const Element& e : m.elements) {
        if (e.type == 0) continue;
        ++typed;
        unknown += FindElementType(e.type) == nullptr;
    }
    if (unknown > 2 && unknown * 4 > typed) {
        faults.push_back(LangTextOr(1465, "Elemente unbekannten Typs:") + " " +
                         std::to_string(unknown) + " / " + std::to_string(typed));
    }
    // A stray odd character in a text may be a technician's; many are no text at all.
    const std::span<const uint8_t> bytes = m.image->Bytes();
    namespace o = offsets;
    const int fields = NonTextFields(bytes, o::kElementTexts, m.elements.size()) +
                       NonTextFields(bytes, o::kGroupTexts, kGroupCount) +
                       NonTextFields(bytes, o::kControlTexts, kControlCount) +
                       NonTextFields(bytes, o::kAlarmTexts, kAlarmCount);
    if (fields > 2) {
        faults.push_back(LangTextOr(1466, "Textfelder mit Steuer- oder Rahmenzeichen:") + " " +
                         std::to_string(fields));
    }
    return faults;
}

std::string PlausibilityText(const Installation& m) {
    const std::vector<std::string> faults = PlausibilityFaults(m);
    if (faults.empty()) return {};
    std::string text = LangTextOr(1460, "keine Programmierdatei") + ":";
    for (size_t i = 0; i < faults.size(); ++i) text += (i ? "; " : " ") + faults[i];
    return text;
}

int DetectorPointCount(const Installation& m) {
    return static_cast<int>(std::count_if(m.detectorList.begin(), m.detectorList.end(),
                                          [](const DetectorRow& d) { return d.group != 0; }));
}

}  // namespace merlux
