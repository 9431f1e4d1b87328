// Helpers of the PDF tests: a writer with a fixed clock, the content stream of a page,
// and Windows bitmaps built in code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pdf/clsPDFCreator.h"

namespace merlux::pdf::test {

inline PdfDateTime FixedClock() { return {2026, 1, 2, 3, 4, 5}; }

// The bytes between "stream" CR LF and "endstream" of the first stream that starts at or
// after `from` in `doc`.
inline std::string StreamAfter(const std::string& doc, size_t from = 0) {
    const std::string open = "stream\r\n";
    const size_t begin = doc.find(open, from);
    if (begin == std::string::npos) return "<no stream>";
    const size_t end = doc.find("endstream", begin + open.size());
    return doc.substr(begin + open.size(), end - begin - open.size());
}

// Walks a finished document by its cross-reference table and says where it holds bytes
// outside the structure: anything but the header before the first object, between one
// object's "endobj" and the next object, or between the last object and "xref".
// Returns "" for a clean document.
inline std::string BytesOutsideObjects(const std::string& doc) {
    const std::string header = "%PDF-1.3\r\n";
    if (doc.compare(0, header.size(), header) != 0) return "no header";
    const size_t startxref = doc.rfind("startxref\r");
    if (startxref == std::string::npos) return "no startxref";
    const size_t xref = std::stoul(doc.substr(startxref + 10));
    if (doc.compare(xref, 6, "xref\r\n") != 0) return "startxref does not point at xref";
    size_t at = xref + 6;
    const size_t count = std::stoul(doc.substr(at + 2));  // "0 N"
    at = doc.find("\r\n", at) + 2;
    std::vector<std::pair<size_t, size_t>> objects;  // offset, number
    for (size_t n = 0; n < count; ++n, at += 20) {
        const std::string entry = doc.substr(at, 18);
        if (entry.substr(11) == "00000 n") objects.emplace_back(std::stoul(entry.substr(0, 10)), n);
    }
    std::sort(objects.begin(), objects.end());
    size_t expected = header.size();
    for (size_t i = 0; i < objects.size(); ++i) {
        const auto [offset, number] = objects[i];
        const std::string where = "object " + std::to_string(number);
        if (offset != expected) {
            return std::to_string(offset - expected) + " bytes before " + where + ": " +
                   doc.substr(expected, std::min<size_t>(offset - expected, 40));
        }
        const size_t end = i + 1 < objects.size() ? objects[i + 1].first : xref;
        const std::string body = doc.substr(offset, end - offset);
        if (body.rfind(std::to_string(number) + " 0 obj\r\n", 0) != 0)
            return where + " has no head";
        // Stream data may hold any byte: the object's end is looked for after it.
        const size_t streamEnd = body.rfind("endstream\r\n");
        const size_t close =
            body.find("endobj\r\n", streamEnd == std::string::npos ? 0 : streamEnd);
        if (close == std::string::npos) return where + " has no endobj";
        expected = offset + close + 8;
        if (expected != end) {
            return std::to_string(end - expected) + " bytes after " + where + ": " +
                   doc.substr(expected, std::min<size_t>(end - expected, 40));
        }
    }
    return "";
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
