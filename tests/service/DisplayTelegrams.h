// Display telegrams as the panel sends them, for the service tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/Telegram.h"

namespace merlux::service::test {

// A 35-byte panel telegram: destination, code, parameters from byte 8 on.
inline link::Bytes Telegram(uint8_t destination, uint8_t code, std::vector<uint8_t> params,
                            uint8_t length = 0x23) {
    link::Bytes t(length, 0);
    t[0] = length;
    t[1] = destination;
    t[2] = 0x50;
    t[3] = 2;
    t[4] = 1;
    t[6] = code;
    for (size_t i = 0; i < params.size() && 7 + i < t.size() - 1u; ++i) t[7 + i] = params[i];
    link::SetChecksum(t);
    return t;
}

// 0xF8: start column, row, kind, format (double 0x80, inverse 0x40, count), characters.
inline link::Bytes Text(uint8_t destination, uint8_t column, uint8_t row, uint8_t kind,
                        uint8_t format, const std::string& chars) {
    std::vector<uint8_t> p{column, row, kind, format};
    for (char c : chars) p.push_back(static_cast<uint8_t>(c));
    return Telegram(destination, 0xF8, p);
}
inline uint8_t Format(size_t count, bool dbl = false, bool inverse = false) {
    return static_cast<uint8_t>((dbl ? 0x80 : 0) | (inverse ? 0x40 : 0) | (count & 0x1F));
}

// 0xF7: character, attribute byte, kind, up to seven runs (start, row, count).
struct Run {
    uint8_t start, row, count;
};
inline link::Bytes Fill(uint8_t destination, uint8_t code, uint8_t attribute, uint8_t kind,
                        std::vector<Run> runs) {
    std::vector<uint8_t> p{code, attribute, kind};
    for (const Run& r : runs) {
        p.push_back(r.start);
        p.push_back(r.row);
        p.push_back(r.count);
    }
    return Telegram(destination, 0xF7, p);
}

}  // namespace merlux::service::test
