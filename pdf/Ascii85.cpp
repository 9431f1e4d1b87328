// ASCII85 encoder for image streams.
#include "pdf/Ascii85.h"

namespace merlux::pdf {

std::string Ascii85Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() / 4 * 5 + 7);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // k is 4 except in a short last group; the missing bytes shift in as zeros, so the bytes
        // 01 02 give the value 0x01020000.
        const size_t k = std::min<size_t>(4, bytes.size() - i);
        uint32_t value = 0;
        for (size_t j = 0; j < 4; ++j) {
            value = value << 8 | (j < k ? bytes[i + j] : 0u);
        }
        // Only a full group becomes "z"; a short group of zero bytes still gives k + 1 '!'
        // characters.
        if (k == 4 && value == 0) {
            out += 'z';
            continue;
        }
        char digits[5];
        for (int d = 4; d >= 0; --d) {
            digits[d] = static_cast<char>('!' + value % 85);
            value /= 85;
        }
        out.append(digits, k + 1);
    }
    out += "~>";
    return out;
}

}  // namespace merlux::pdf
