// Width tables of the sixteen font records (generated into FontWidths.cpp by
// tools/pdf_metrics/gen_metrics.py). Entry i is the width of code first + i.
#pragma once

#include <cstdint>

namespace merlux::pdf {

extern const int16_t kWidthsArialRegular[224];
extern const int16_t kWidthsArialBold[224];
extern const int16_t kWidthsArialItalic[224];
extern const int16_t kWidthsArialBoldItalic[224];
extern const int16_t kWidthsTimesNewRomanRegular[224];
extern const int16_t kWidthsTimesNewRomanBold[224];
extern const int16_t kWidthsTimesNewRomanItalic[224];
extern const int16_t kWidthsTimesNewRomanBoldItalic[224];
extern const int16_t kWidthsCourierNewRegular[224];
extern const int16_t kWidthsCourierNewBold[224];
extern const int16_t kWidthsCourierNewItalic[224];
extern const int16_t kWidthsCourierNewBoldItalic[224];
extern const int16_t kWidthsSymbolRegular[226];
extern const int16_t kWidthsSymbolBold[226];
extern const int16_t kWidthsSymbolItalic[226];
extern const int16_t kWidthsSymbolBoldItalic[226];

}  // namespace merlux::pdf
