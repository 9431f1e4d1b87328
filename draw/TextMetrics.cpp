// Text widths from the PDF writer's font metrics.
#include "draw/TextMetrics.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "base/CodePage.h"
#include "pdf/FontMetrics.h"

namespace merlux::draw {

namespace {

// The style number handed to ChooseFontMetrics is 1 for regular, 2 for bold, 3 for italic and 4
// for bold italic.
int32_t StyleOf(const Font& font) {
    if (font.Bold && font.Italic) return 4;
    if (font.Bold) return 2;
    if (font.Italic) return 3;
    return 1;
}

// The metric records are built on demand; layout measures thousands of texts a document.
const pdf::FontMetrics& MetricsFor(const Font& font) {
    // Keyed by face and style only. Size and stretch are applied later, so one record serves every
    // size of a face.
    static std::map<std::pair<std::string, int32_t>, pdf::FontMetrics> cache;
    const auto key = std::make_pair(font.Face, StyleOf(font));
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(key, pdf::ChooseFontMetrics(font.Face, key.second)).first;
    }
    return it->second;
}

}  // namespace

int TextWidthTwips(std::string_view text, const Font& font) {
    const pdf::FontMetrics& metrics = MetricsFor(font);
    int64_t thousandths = 0;
    // Widths are indexed by Windows-1252 byte, so the text is converted first. A byte outside
    // FirstChar..LastChar, or one with width 0, counts as MissingWidth.
    for (unsigned char c : Utf8ToCp1252(text)) {
        const bool inRange = c >= metrics.FirstChar && c <= metrics.LastChar;
        const int32_t w = inRange ? metrics.Widths[c] : 0;
        thousandths += w != 0 ? w : metrics.MissingWidth;
    }
    // Widths are in thousandths of the font size. For example, a sum of 1000 at 12 pt gives
    // 1000/1000 × 12 × 20 = 240 twips, and a 50 percent stretch makes that 120.
    const double twips = static_cast<double>(thousandths) / 1000.0 * font.SizePt * kTwipsPerPoint *
                         font.StretchPercent / 100.0;
    return static_cast<int>(std::lround(twips));
}

int LineHeightTwips(const Font& font) {
    // For example, 10 pt gives 10 × 20 × 1.15 = 230 twips.
    return static_cast<int>(std::lround(font.SizePt * kTwipsPerPoint * 1.15));
}

}  // namespace merlux::draw
