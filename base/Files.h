// File helpers: existence checks that never throw, whole-file reads, and writes that
// never leave half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace merlux {

// True when the path names an existing regular file; any error counts as false.
bool FileExists(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a
// failure leaves either the old file or none, never half of the new one. Returns an
// empty string on success, otherwise a readable reason.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace merlux
