// Helpers of the PDF tests: a writer with a fixed clock, the content stream of a page,
// and Windows bitmaps built in code.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pdf/EventTextPdf.h"
#include "pdf/clsPDFCreator.h"

namespace merlux::pdf::test {

inline PdfDateTime FixedClock() { return {2026, 1, 2, 3, 4, 5}; }

inline EventTextPdfOptions Options(std::vector<uint8_t> logo = {}) {
    EventTextPdfOptions o;
    o.VersionText = "4.0.4";
    o.DateText = "02.01.2026";
    o.LogoBmp = std::move(logo);
    return o;
}

// The bytes between "stream" CR LF and "endstream" of the first stream that starts at or
// after `from` in `doc`.
inline std::string StreamAfter(const std::string& doc, size_t from = 0) {
    const std::string open = "stream\r\n";
    const size_t begin = doc.find(open, from);
    if (begin == std::string::npos) return "<no stream>";
    const size_t end = doc.find("endstream", begin + open.size());
    return doc.substr(begin + open.size(), end - begin - open.size());
}

// Runs `draw` on page 1 of a fresh document and returns that page's content stream;
// `setup` runs after the document has begun, before the page.
inline std::string PageContent(const std::function<void(clsPDFCreator&)>& draw,
                               const std::function<void(clsPDFCreator&)>& setup = {}) {
    clsPDFCreator pdf(FixedClock);
    pdf.InitPDFDocument();
    if (setup) setup(pdf);
    pdf.StartPage();
    draw(pdf);
    pdf.EndPage();
    pdf.ClosePDFFile();
    const std::string& doc = pdf.Output();
    return StreamAfter(doc, doc.find("/Type /Page\r"));
}

// A Windows bitmap: 14-byte file header, 40-byte information header, palette of
// blue-green-red-reserved entries, rows as given (each already padded to 4 bytes).
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bpp,
                                    const std::vector<uint8_t>& palette,
                                    const std::vector<uint8_t>& rows) {
    std::vector<uint8_t> b;
    auto u16 = [&](uint32_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8 & 0xFF);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const uint32_t offset = 54 + static_cast<uint32_t>(palette.size());
    b.push_back('B');
    b.push_back('M');
    u32(offset + static_cast<uint32_t>(rows.size()));
    u32(0);
    u32(offset);
    u32(40);
    u32(static_cast<uint32_t>(width));
    u32(static_cast<uint32_t>(height));
    u16(1);
    u16(bpp);
    u32(0);
    u32(static_cast<uint32_t>(rows.size()));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b.insert(b.end(), palette.begin(), palette.end());
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

}  // namespace merlux::pdf::test
