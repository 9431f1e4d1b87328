// Font records: descriptor values per family and style, widths from FontWidths.cpp.
#include "pdf/FontMetrics.h"

#include <cctype>

#include "pdf/FontWidths.h"

namespace merlux::pdf {
namespace {

// The fields are in the order that the records below list them and that DescriptorText prints
// them; the records fill them by position, so moving a field shifts every value.
struct Descriptor {
    int flags;
    int bbox[4];
    int missingWidth, stemV, stemH, italicAngle, capHeight, xHeight, ascent, descent, leading,
        maxWidth, avgWidth;
};

// widths[i] and descriptors[i] belong to the same style; each width table starts at character code
// first.
struct FamilyRecords {
    const char* baseFont;
    uint8_t first;
    const int16_t* widths[4];  // regular, bold, italic, bold italic
    Descriptor descriptors[4];
};

// clang-format off
const FamilyRecords kArial{"Arial", 32,
    {kWidthsArialRegular, kWidthsArialBold, kWidthsArialItalic, kWidthsArialBoldItalic},
    {{32, {-250, -221, 1190, 1000}, 272, 80, 80, 0, 905, 453, 905, -212, 150, 992, 441},
     {16416, {-250, -212, 1120, 1000}, 311, 153, 153, 0, 905, 453, 905, -212, 150, 933, 479},
     {96, {-250, -212, 1134, 1000}, 259, 80, 80, -11, 905, 453, 905, -212, 150, 945, 441},
     {16480, {-250, -212, 1120, 1000}, 311, 153, 153, -11, 905, 453, 905, -212, 150, 933, 479}}};

const FamilyRecords kTimes{"TimesNewRoman", 32,
    {kWidthsTimesNewRomanRegular, kWidthsTimesNewRomanBold, kWidthsTimesNewRomanItalic,
     kWidthsTimesNewRomanBoldItalic},
    {{34, {-250, -216, 1200, 1000}, 333, 73, 73, 0, 891, 446, 891, -216, 149, 1000, 401},
     {16418, {-250, -216, 1201, 1000}, 333, 136, 136, 0, 891, 446, 891, -216, 149, 1001, 401},
     {98, {-250, -216, 1200, 1000}, 333, 73, 73, -11, 891, 446, 891, -216, 149, 1000, 402},
     {16482, {-250, -216, 1200, 1000}, 333, 131, 131, -11, 891, 446, 891, -216, 149, 1000, 412}}};

const FamilyRecords kCourier{"CourierNew", 32,
    {kWidthsCourierNewRegular, kWidthsCourierNewBold, kWidthsCourierNewItalic,
     kWidthsCourierNewBoldItalic},
    {{34, {-250, -300, 720, 1000}, 600, 109, 109, 0, 833, 417, 833, -300, 133, 600, 600},
     {16418, {-250, -300, 720, 1000}, 600, 191, 191, 0, 833, 417, 833, -300, 133, 600, 600},
     {98, {-250, -300, 720, 1000}, 600, 109, 109, -11, 833, 417, 833, -300, 133, 600, 600},
     {16482, {-250, -300, 720, 1000}, 600, 191, 191, -11, 833, 417, 833, -300, 133, 600, 600}}};

// Symbol's widths start at code 30, so ChooseFontMetrics reads 226 of them where the other
// families read 224.
const FamilyRecords kSymbol{"Symbol", 30,
    {kWidthsSymbolRegular, kWidthsSymbolBold, kWidthsSymbolItalic, kWidthsSymbolBoldItalic},
    {{6, {-250, -220, 1246, 1005}, 332, 109, 109, 0, 1005, 503, 1005, -220, 225, 1038, 601},
     {16390, {-250, -220, 1246, 1005}, 332, 191, 191, 0, 1005, 503, 1005, -220, 225, 1038, 601},
     {70, {-250, -220, 1246, 1005}, 332, 109, 109, -11, 1005, 503, 1005, -220, 225, 1038, 601},
     {16454, {-250, -220, 1246, 1005}, 332, 191, 191, -11, 1005, 503, 1005, -220, 225, 1038, 600}}};
// clang-format on

const char* const kStyleSuffix[4] = {"", ",Bold", ",Italic", ",BoldItalic"};

// Gives the descriptor's entries as space-separated PDF keys and values, in field order, without
// enclosing dictionary brackets.
std::string DescriptorText(const Descriptor& d) {
    auto n = [](int v) { return std::to_string(v); };
    return "/Flags " + n(d.flags) + " /FontBBox [" + n(d.bbox[0]) + " " + n(d.bbox[1]) + " " +
           n(d.bbox[2]) + " " + n(d.bbox[3]) + "] /MissingWidth " + n(d.missingWidth) + " /StemV " +
           n(d.stemV) + " /StemH " + n(d.stemH) + " /ItalicAngle " + n(d.italicAngle) +
           " /CapHeight " + n(d.capHeight) + " /XHeight " + n(d.xHeight) + " /Ascent " +
           n(d.ascent) + " /Descent " + n(d.descent) + " /Leading " + n(d.leading) + " /MaxWidth " +
           n(d.maxWidth) + " /AvgWidth " + n(d.avgWidth);
}

}  // namespace

FontMetrics ChooseFontMetrics(std::string_view baseFont, int32_t style) {
    std::string key;
    // Spaces are dropped and letters upper-cased, so "Times New Roman" and "timesnewroman" both
    // become TIMESNEWROMAN.
    for (char c : baseFont) {
        if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Any name not matched below, an empty one included, gets the Arial records.
    const FamilyRecords* family = &kArial;
    if (key == "TIMESNEWROMAN") {
        family = &kTimes;
    } else if (key == "COURIERNEW") {
        family = &kCourier;
    } else if (key == "SYMBOL") {
        family = &kSymbol;
    }
    // Style 1 is regular, 2 bold and 3 italic; every other value, 0 or 4 for example, picks bold
    // italic.
    const int index = style == 1 ? 0 : style == 2 ? 1 : style == 3 ? 2 : 3;

    FontMetrics m;
    // The style suffix is appended, giving for example "CourierNew,Italic" for CourierNew at style
    // 3.
    m.BaseFont = std::string(family->baseFont) + kStyleSuffix[index];
    m.FirstChar = family->first;
    // LastChar is fixed at 255, so each width table must hold 256 - first entries.
    m.LastChar = 255;
    for (int code = m.FirstChar; code <= 255; ++code) {
        // Entries below FirstChar are not written here and keep the values FontMetrics starts them
        // with.
        m.Widths[code] = family->widths[index][code - m.FirstChar];
    }
    const Descriptor& d = family->descriptors[index];
    m.Descriptor = DescriptorText(d);
    // MissingWidth is copied out as a number as well as inside the descriptor text.
    m.MissingWidth = d.missingWidth;
    return m;
}

}  // namespace merlux::pdf
