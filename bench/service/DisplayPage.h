// A full display page for the benchmarks: 16 rows, double-size titles, inverse bars, frames.
#pragma once

#include <string>
#include <vector>

#include "link/Telegram.h"
#include "service/PanelDisplay.h"

namespace merlux::bench {

// Builds a 35-byte telegram. Byte 0 holds the length, bytes 7 to 9 the column, row and kind, and
// byte 10 the format ORed with the character count: format 0x80 and 23 characters give 0x97. The
// characters fill bytes 11 to 33, so at most 23 are copied. The checksum is set last, after every
// other byte.
inline link::Bytes TextTelegram(uint8_t column, uint8_t row, uint8_t format,
                                const std::string& chars, uint8_t kind = 0x01) {
    link::Bytes t(35, 0);
    t[0] = 35;
    t[1] = service::kDisplayUnlocked;
    t[6] = 0xF8;
    t[7] = column;
    t[8] = row;
    t[9] = kind;
    t[10] = static_cast<uint8_t>(format | chars.size());
    for (size_t i = 0; i < chars.size() && 11 + i < 34; ++i)
        t[11 + i] = static_cast<uint8_t>(chars[i]);
    link::SetChecksum(t);
    return t;
}

// Every row written: double-size inverse title, a frame, text rows, an inverse bar.
inline service::PanelDisplay FullPage() {
    service::PanelDisplay d;
    // Every text is applied as the display would receive it while unlocked, building the page one
    // telegram at a time.
    auto put = [&](uint8_t col, uint8_t row, uint8_t format, const std::string& s) {
        d.ApplyText(TextTelegram(col, row, format, s), service::AccessState::Unlocked);
    };
    put(0, 0, 0xC0, "Volmar 3000 Zentrale");
    const std::string top = "\xDA" + std::string(21, '\xC4');
    put(0, 2, 0, top);
    put(22, 2, 0, std::string(17, '\xC4') + "\xBF");
    // Rows 3 to 13 are written in two halves, at columns 0 and 22. Only row 5's right half uses
    // format 0x40.
    for (uint8_t r = 3; r < 14; ++r) {
        put(0, r, 0, "\xB3 Meldung " + std::to_string(r) + " Feuer 005/003 ");
        put(22, r, r == 5 ? 0x40 : 0, "Kreiskrankenhaus \xB3");
    }
    put(0, 14, 0, "\xC0" + std::string(21, '\xC4'));
    put(0, 15, 0x40,
        "Zur\x81"
        "ck   \x18      \x19        OK");
    return d;
}

}  // namespace merlux::bench
