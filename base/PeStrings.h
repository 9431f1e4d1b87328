// Reads the string table (RT_STRING) of a Windows resource library as plain data, for the
// libraries that are read by string id (the XML export's labels). Nothing in the file is
// trusted: every offset is checked against the data before it is followed.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace merlux {

// String id -> text (UTF-8) of every non-empty string of the library's RT_STRING
// resources; string k lies in block k / 16 + 1 at place k % 16. When a block exists in
// several languages the first one listed counts. Nothing when the bytes are not a PE
// image with a resource directory; an empty map when it holds no strings.
std::optional<std::map<int, std::string>> ReadPeStringTable(std::span<const uint8_t> bytes);

}  // namespace merlux
