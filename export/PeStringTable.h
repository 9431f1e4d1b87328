// Reads the string table (RT_STRING resources) of a Windows library file as plain bytes:
// the language libraries of the XML export are never loaded as code. Every offset and
// size read from the file is checked against the file's length.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace merlux {

// String id -> text (UTF-8) of the library's first language; nothing when the bytes are
// not a library with a string table.
std::optional<std::map<int, std::string>> ReadPeStringTable(std::span<const uint8_t> bytes);

}  // namespace merlux
