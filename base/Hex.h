// Hexadecimal helpers shared by the panel link and the service windows. They keep the
// forgiving rules the panel texts were always read with: malformed text gives 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace merlux {

// "0X1F", "&h1f" or "1F": digits up to the first non-hex character. Up to four digits
// are a signed 16-bit value ("FFFF" = -1), five to eight a signed 32-bit value; no digits
// or more than eight give 0.
int32_t HexToNumber(std::string_view text);

// Code of the first character (Windows-1252; a character outside it counts as '?') as two
// upper-case hex digits; "" for an empty text.
std::string CharToHex(std::string_view utf8);

// A byte as two upper-case hex digits: 0x0F -> "0F".
std::string ByteToHex(uint8_t byte);

// Two characters "0"-"9"/"A"-"F" (anything else, lower case included, counts 0) to a
// decimal text. First "0": the second's value, "0"-padded below 10 when `pad` is set.
std::string HexPairToDecimal(std::string_view pair, bool pad);

}  // namespace merlux
