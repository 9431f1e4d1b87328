// Fuzz target: the bitmap reader and the image objects made from what it accepts.
// Arbitrary bytes must give a result or a refusal, never a crash or a stray read.
#include <cstddef>
#include <cstdint>
#include <span>

#include "pdf/BmpReader.h"
#include "pdf/clsPDFCreator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (int32_t colourSpace : {0, 1}) {
        const merlux::pdf::BmpResult r = merlux::pdf::ReadBmp(bytes, colourSpace);
        if (!r.Ok) continue;
        merlux::pdf::clsPDFCreator pdf([] { return merlux::pdf::PdfDateTime{}; });
        pdf.SetEncodeASCII85(colourSpace == 1);
        pdf.InitPDFDocument();
        pdf.LoadImgFromBMPBytes("Img1", bytes, colourSpace);
        pdf.ClosePDFFile();
    }
    return 0;
}
