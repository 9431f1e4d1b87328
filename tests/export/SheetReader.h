// Reads back the text cells and column widths of a BIFF2 worksheet the exports wrote, so
// the tests can state the layout as rows of texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/CodePage.h"

namespace merlux::testing {

struct SheetContent {
    std::vector<std::vector<std::string>> rows;  // 1-based rows become index 0..
    std::vector<std::vector<int>> widths;        // {first, last, width} 1-based
    bool wellFramed = false;                     // BOF first, EOF last, lengths consistent
};

inline SheetContent ReadSheet(const std::string& bytes) {
    SheetContent s;
    size_t p = 0;
    bool first = true, sawEof = false;
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
               static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    while (p + 4 <= bytes.size()) {
        const unsigned code = u16(p), len = u16(p + 2);
        if (p + 4 + len > bytes.size()) return s;
        const size_t d = p + 4;
        if (first && code != 9) return s;
        first = false;
        if (code == 4) {
            const unsigned row = u16(d), col = u16(d + 2), n = static_cast<uint8_t>(bytes[d + 7]);
            if (s.rows.size() <= row) s.rows.resize(row + 1);
            if (s.rows[row].size() <= col) s.rows[row].resize(col + 1);
            s.rows[row][col] = Cp1252ToUtf8(bytes.substr(d + 8, n));
        } else if (code == 36) {
            s.widths.push_back({static_cast<uint8_t>(bytes[d]) + 1,
                                static_cast<uint8_t>(bytes[d + 1]) + 1,
                                static_cast<int>(u16(d + 2) / 256)});
        } else if (code == 10) {
            sawEof = p + 4 == bytes.size();
        }
        p = d + len;
    }
    s.wellFramed = sawEof && p == bytes.size();
    return s;
}

}  // namespace merlux::testing
