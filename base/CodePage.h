// Code pages at the edges of the program: the panel speaks OEM code page 850, the
// documents and the language libraries Windows-1252; inside, text is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace merlux {

// One byte of code page 850 as a Unicode code point (every byte maps, 0 stays U+0000).
char32_t Cp850ToUnicode(uint8_t byte);
// One byte of Windows-1252; the five bytes 1252 leaves undefined map to U+0081, U+008D,
// U+008F, U+0090 and U+009D as Windows maps them.
char32_t Cp1252ToUnicode(uint8_t byte);
std::optional<uint8_t> UnicodeToCp850(char32_t cp);
std::optional<uint8_t> UnicodeToCp1252(char32_t cp);

// Whole texts. Every byte is kept; characters the target set lacks become `fallback`.
std::string OemToUtf8(std::string_view oemBytes);
std::string Utf8ToOem(std::string_view utf8, char fallback = '?');
std::string Cp1252ToUtf8(std::string_view bytes);
std::string Utf8ToCp1252(std::string_view utf8, char fallback = '?');

// UTF-8 helpers. A malformed sequence decodes as U+FFFD per bad byte.
// The code point that starts at utf8[at]; `at` moves past it. Lets a conversion walk a
// text once without a wide copy of it.
char32_t NextUtf8(std::string_view utf8, size_t& at);
std::u32string DecodeUtf8(std::string_view utf8);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace merlux
