// Cover sheet and symbol legend at their fixed twip positions.
#include "doc/CoverSheet.h"

#include "base/LangText.h"
#include "doc/CoverPicture.h"
#include "doc/PageParts.h"
#include "doc/Symbols.h"
#include "pdf/BmpReader.h"

namespace merlux::doc {

// Reads back the generated bitmap and expands each 4-bit index to an RGBA pixel with full alpha.
// If reading fails, or the depth is not 4 bits, the image keeps only its name and has zero size
// and no pixels.
draw::Image CoverImage() {
    const std::vector<uint8_t> bmp = CoverPictureBmp();
    const pdf::BmpResult read = pdf::ReadBmp(bmp, 0);
    draw::Image image;
    image.Name = "cover";
    if (!read.Ok || read.Image.BitsPerPixel != 4) return image;
    const pdf::BmpImage& b = read.Image;
    image.Width = b.Width;
    image.Height = b.Height;
    image.Rgba.resize(static_cast<size_t>(b.Width) * b.Height * 4);
    // Treats the samples as rows packed without BMP padding, ⌈width·4/8⌉ bytes each: 280 for width
    // 560. The rows are also taken as bottom-up, so output row y reads stored row Height − 1 − y.
    const size_t rowBytes = (static_cast<size_t>(b.Width) * 4 + 7) / 8;
    for (int y = 0; y < b.Height; ++y) {
        const uint8_t* row = b.Samples.data() + static_cast<size_t>(b.Height - 1 - y) * rowBytes;
        for (int x = 0; x < b.Width; ++x) {
            // Even x takes the high nibble, matching the order the writer packed them in.
            const uint8_t index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            uint8_t* px = image.Rgba.data() + (static_cast<size_t>(y) * b.Width + x) * 4;
            // Copies the three palette bytes of the index in the order ReadBmp lists them, at 3
            // bytes per entry.
            px[0] = b.Palette[index * 3u];
            px[1] = b.Palette[index * 3u + 1];
            px[2] = b.Palette[index * 3u + 2];
            px[3] = 255;
        }
    }
    return image;
}

void PrintCoverSheet(draw::Canvas& canvas, const PrintContext& context) {
    canvas.Text({4200, 1000}, "Volmar", Arial(48, true));
    canvas.Text({7000, 1000}, "\xC2\xAE", Arial(30));  // the registered sign
    canvas.Text({1300, 2000}, LangText(1210), Arial(48, true));
    canvas.Text({2300, 10000}, LangText(1132), Arial(48, true));
    canvas.Text({800, 12000}, LangText(1176) + context.installationName, Arial(24));
    canvas.Text({800, 15000}, LangText(1211) + "G000 000", Arial(16));
    canvas.Text({800, 15500}, LangText(1134) + " " + context.versionText + "   " + context.dateText,
                Arial(10));
    // Decoded once per process and reused for every later cover sheet.
    static const draw::Image cover = CoverImage();
    canvas.Picture(cover, {700, 5000, 10000, 3800});
    // The logo appears only when the context has one. Otherwise the space stays empty.
    if (context.HasLogo()) canvas.Picture(context.logo, {7500, 14800, 3000, 700});
}

// Rows print in this order. The symbol numbers skip 14, 15 and 20 to 23, while the text numbers
// run without gaps from 1216 to 1233.
const std::array<LegendRow, 18>& LegendRows() {
    static const std::array<LegendRow, 18> rows = {{{1, 1216},
                                                    {2, 1217},
                                                    {3, 1218},
                                                    {4, 1219},
                                                    {5, 1220},
                                                    {6, 1221},
                                                    {7, 1222},
                                                    {8, 1223},
                                                    {9, 1224},
                                                    {10, 1225},
                                                    {11, 1226},
                                                    {12, 1227},
                                                    {13, 1228},
                                                    {16, 1229},
                                                    {17, 1230},
                                                    {18, 1231},
                                                    {19, 1232},
                                                    {24, 1233}}};
    return rows;
}

namespace {

// Each row is 600 twips below the last, with its text 100 twips lower than its symbol. The 18th
// row therefore has its symbol at y 11400.
void LegendBody(draw::Canvas& canvas) {
    DrawSectionTitle(canvas, LangText(1215));
    int r = 0;
    for (const LegendRow& row : LegendRows()) {
        DrawSymbol(canvas, row.symbol, {600, 1200 + 600 * r});
        canvas.Text({1200, 1300 + 600 * r}, LangText(row.text), Arial(12));
        ++r;
    }
}

}  // namespace

// The only difference from DrawSymbolLegend is the frame, which keeps its default right edge here.
void PrintSymbolLegend(draw::Canvas& canvas, const PrintContext& context) {
    DrawLogo(canvas, context);
    DrawPageFrame(canvas);
    LegendBody(canvas);
}

// Uses the screen frame edge kFrameRightScreen. The logo and body are the same as on the printed
// legend.
void DrawSymbolLegend(draw::Canvas& canvas, const PrintContext& context) {
    DrawLogo(canvas, context);
    DrawPageFrame(canvas, kFrameRightScreen);
    LegendBody(canvas);
}

}  // namespace merlux::doc
