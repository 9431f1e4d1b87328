// Bitmaps into image objects: the bitmap reader's conversions and refusals, and the exact
// image objects the writer makes from 1-, 4-, 8- and 24-bit pictures.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "pdf/BmpReader.h"
#include "pdf/clsPDFCreator.h"
#include "tests/pdf/PdfTestSupport.h"

namespace merlux::pdf {
namespace {

using test::FixedClock;
using test::MakeBmp;

// Two palette entries in blue-green-red-reserved order: entry 0 black, entry 1 white.
const std::vector<uint8_t> kBlackWhite = {0, 0, 0, 0, 255, 255, 255, 0};

// 3 pixels wide, 1 bit: 1 byte of pixels and 3 of padding a row in the file.
std::vector<uint8_t> OneBitBmp() {
    // Each row holds one used byte and three padding bytes. The 0xEE padding of the second row
    // shows that padding content is ignored.
    return MakeBmp(3, 2, 1, kBlackWhite, {0xA0, 0, 0, 0, 0x40, 0xEE, 0xEE, 0xEE});
}

// Writes the value little-endian, as the bitmap headers store it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A fixed clock keeps the bytes independent of time. Taking only what follows InitPDFDocument's
// output makes the golden strings start at the image object.
std::string ImageObjects(const std::vector<uint8_t>& bmp, int32_t colourSpace, bool ascii85) {
    clsPDFCreator pdf(FixedClock);
    pdf.SetEncodeASCII85(ascii85);
    pdf.InitPDFDocument();
    const size_t start = pdf.Output().size();
    EXPECT_TRUE(pdf.LoadImgFromBMPBytes("Img1", bmp, colourSpace)) << pdf.LastError();
    return pdf.Output().substr(start);
}

TEST(PdfImageGolden, OneBitBitmapKeepsOnePackedByteARow) {
    // Object 5 holds only the two used bytes A0 and 40, with padding dropped. Object 6 is its
    // length, 2. Object 7 is the palette as RGB, and "1" is the highest palette index.
    EXPECT_EQ(ImageObjects(OneBitBmp(), 0, false),
              std::string("5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Image\r/Name /Img1\r/Width 3\r"
                          "/Height 2\r\n/BitsPerComponent 1\r/ColorSpace [/Indexed /DeviceRGB 1 "
                          "7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\n\xA0\x40\rendstream\r\n"
                          "endobj\r\n6 0 obj\r\n2\r\nendobj\r\n7 0 obj\r\n<</Length 6 >>\r"
                          "stream\r\n") +
                  std::string("\0\0\0\xFF\xFF\xFF", 6) + "\rendstream\r\nendobj\r\n");
}

TEST(PdfImageGolden, Ascii85GreyImageCountsEveryDataByte) {
    // Colour space 1 gives a grey palette. With ASCII85 each length counts the encoded characters,
    // including the closing "~>" (5 for the image and 5 for the palette).
    EXPECT_EQ(ImageObjects(OneBitBmp(), 1, true),
              "5 0 obj\r\n<<\r/Type /XObject\r/Subtype /Image\r/Name /Img1\r/Width 3\r"
              "/Height 2\r/Filter /ASCII85Decode\r\n/BitsPerComponent 1\r/ColorSpace "
              "[/Indexed /DeviceGray 1 7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\nTKi~>\rendstream\r\n"
              "endobj\r\n6 0 obj\r\n5\r\nendobj\r\n7 0 obj\r\n<<\r/Filter /ASCII85Decode"
              "/Length 5 >>\rstream\r\n!<3~>\rendstream\r\nendobj\r\n");
}

// 20 pixels at 8 bits make 20 bytes a row, already a multiple of 4, so no padding. Three rows give
// the length 60, and 256 entries times 3 give 768.
TEST(PdfImageGolden, EightBitBitmapTwentyPixelsWideKeepsAllItsRows) {
    std::vector<uint8_t> palette(256 * 4), rows(20 * 3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i);
    // Red is the third byte of a file entry, so the last palette entry becomes FF 00 00, which
    // ends the palette stream.
    palette[4 * 255 + 2] = 255;  // the last entry is red
    const std::string objects = ImageObjects(MakeBmp(20, 3, 8, palette, rows), 0, false);
    EXPECT_NE(objects.find("/Width 20\r/Height 3\r\n/BitsPerComponent 8\r/ColorSpace [/Indexed "
                           "/DeviceRGB 255 7 0 R]\r/Length 6 0 R\r\n>>\rstream\r\n" +
                           std::string(rows.begin(), rows.end()) + "\rendstream\r\n"),
              std::string::npos);
    EXPECT_NE(objects.find("6 0 obj\r\n60\r\nendobj"), std::string::npos);
    EXPECT_NE(objects.find("7 0 obj\r\n<</Length 768 >>\r"), std::string::npos);
    EXPECT_NE(objects.find(std::string("\xFF\0\0", 3) + "\rendstream"), std::string::npos);
}

// 3 pixels at 4 bits need 2 bytes a row, so the 0xAA and 0xBB padding pairs go. 16 entries times 3
// give a 48-byte palette.
TEST(BmpReader, FourBitRowsArePackedAndPaddingDropped) {
    std::vector<uint8_t> palette(16 * 4, 0);
    const BmpResult r =
        ReadBmp(MakeBmp(3, 2, 4, palette, {0x12, 0x30, 0xAA, 0xAA, 0x45, 0x60, 0xBB, 0xBB}), 0);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Image.BitsPerPixel, 4);
    EXPECT_EQ(r.Image.Samples, (std::vector<uint8_t>{0x12, 0x30, 0x45, 0x60}));
    EXPECT_EQ(r.Image.Palette.size(), 48u);
}

TEST(BmpReader, TwentyFourBitsInColourAndGrey) {
    // 2 x 2 pixels, rows of 6 bytes and 2 of padding; blue, green, red in the file.
    const std::vector<uint8_t> rows = {10, 20, 30, 255, 255, 255, 9, 9, 0, 0, 255, 0, 255, 0, 9, 9};
    const BmpResult colour = ReadBmp(MakeBmp(2, 2, 24, {}, rows), 0);
    ASSERT_TRUE(colour.Ok) << colour.Error;
    EXPECT_EQ(colour.Image.BitsPerPixel, 24);
    // The buffer keeps rows x row size; the bytes after the last sample stay 0.
    EXPECT_EQ(colour.Image.Samples,
              (std::vector<uint8_t>{30, 20, 10, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0}));
    // Colour space 1 turns each pixel into a single grey byte and drops the palette.
    const BmpResult grey = ReadBmp(MakeBmp(2, 2, 24, {}, rows), 1);
    ASSERT_TRUE(grey.Ok) << grey.Error;
    // 30 x 0.33 + 20 x 0.59 + 10 x 0.11 = 22.8; white gives 262.65, limited to 255.
    EXPECT_EQ(grey.Image.Samples, (std::vector<uint8_t>{23, 255, 84, 150}));
    EXPECT_TRUE(grey.Image.Palette.empty());
}

TEST(BmpReader, TopDownRowsAreTurnedBottomFirst) {
    // A negative height marks top-down rows. The reader reports height 2 and reverses the rows, so
    // 0x40, last in the file, comes first.
    const BmpResult r = ReadBmp(MakeBmp(3, -2, 1, kBlackWhite, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}), 0);
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Image.Height, 2);
    EXPECT_EQ(r.Image.Samples, (std::vector<uint8_t>{0x40, 0xA0}));
}

TEST(BmpReader, ShortPaletteIsPaddedWithBlack) {
    std::vector<uint8_t> bmp = MakeBmp(4, 1, 8, {0, 0, 255, 0, 0, 255, 0, 0}, {0, 1, 1, 0});
    // Offset 46 is the colours-used field. With 2, only red and green are read, and the other 254
    // entries of the 768-byte palette are black.
    Put32(bmp, 46, 2);  // two colours used
    const BmpResult r = ReadBmp(bmp, 0);
    ASSERT_TRUE(r.Ok) << r.Error;
    ASSERT_EQ(r.Image.Palette.size(), 768u);
    EXPECT_EQ(std::vector<uint8_t>(r.Image.Palette.begin(), r.Image.Palette.begin() + 9),
              (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 0}));
    EXPECT_EQ(r.Image.Samples, (std::vector<uint8_t>{0, 1, 1, 0}));
}

// Each case breaks one field of the good one-bit bitmap: data offset at 10, header size at 14,
// width at 18, height at 22, bits per pixel at 28, compression at 30. Height 3 needs 12 row bytes
// where the file has 8, and 58 bytes end halfway through the palette.
TEST(BmpReader, MalformedDataIsRefusedWithAReason) {
    const std::vector<uint8_t> good = OneBitBmp();
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        Put32(b, at, value);
        return b;
    };
    auto withBpp = [&](uint16_t bpp) {
        std::vector<uint8_t> b = good;
        // Bits per pixel is a 16-bit little-endian field at offset 28.
        b[28] = static_cast<uint8_t>(bpp);
        b[29] = static_cast<uint8_t>(bpp >> 8);
        return b;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"no signature", std::vector<uint8_t>(good.begin() + 1, good.end())},
        {"headers cut", std::vector<uint8_t>(good.begin(), good.begin() + 40)},
        {"old core header", patched(14, 12)},
        {"header larger than file", patched(14, 0xFFFFFFF0)},
        {"zero width", patched(18, 0)},
        {"negative width", patched(18, 0xFFFFFFFF)},
        {"zero height", patched(22, 0)},
        {"lowest height", patched(22, static_cast<uint32_t>(INT_MIN))},
        {"huge width", patched(18, 0x7FFFFFFF)},
        {"more rows than data", patched(22, 3)},
        {"data offset past the end", patched(10, 0xFFFFFFFF)},
        {"16 bits", withBpp(16)},
        {"2 bits", withBpp(2)},
        {"compressed", patched(30, 1)},
        {"palette cut", std::vector<uint8_t>(good.begin(), good.begin() + 58)},
    };
    for (const auto& c : cases) {
        const BmpResult r = ReadBmp(c.bytes, 0);
        EXPECT_FALSE(r.Ok) << c.what;
        // Every refusal must come with a non-empty reason, not just a false Ok.
        EXPECT_FALSE(r.Error.empty()) << c.what;
    }
}

TEST(PdfImage, RefusedBitmapWritesNothing) {
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    const std::string before = pdf.Output();
    const std::vector<uint8_t> notBmp = {'G', 'I', 'F', '8', '9', 'a'};
    // Neither refused bytes nor an unreadable file may add anything to the output.
    EXPECT_FALSE(pdf.LoadImgFromBMPBytes("Img1", notBmp, 0));
    EXPECT_FALSE(pdf.LoadImgFromBMPFile("Img1", "/nonexistent/x.bmp", 0));
    EXPECT_FALSE(pdf.LastError().empty());
    EXPECT_EQ(pdf.Output(), before);
    pdf.ClosePDFFile();
    // Even after closing, a refused image leaves no image object and no "/ImageB" in the document.
    EXPECT_EQ(pdf.Output().find("/XObject"), std::string::npos);
    EXPECT_EQ(pdf.Output().find("/ImageB"), std::string::npos);
}

}  // namespace
}  // namespace merlux::pdf
