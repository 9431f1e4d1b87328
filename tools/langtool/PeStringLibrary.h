// Writes a string table as a resource-only PE32 library (no code, one .rsrc section) laid
// out so that the sequential language loader finds every string in order: resource data
// entries back to back with code page 1252, the string data right after the last entry,
// blocks in identifier order with at most "PA" between them, and no other byte pair E4 04.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace merlux::langtool {

constexpr uint16_t kLanguageGerman = 1031;
constexpr uint16_t kLanguageEnglishUs = 1033;

struct LibraryResult {
    std::vector<uint8_t> bytes;  // the whole file; empty on failure
    std::string error;           // why no library could be laid out
    int errorId = -1;            // the string the error lies in, when it lies in one
};

// `strings`: string id -> text (UTF-16 units, or empty). Ids without an entry
// are stored as empty strings inside their block; blocks holding no id are left out.
LibraryResult BuildStringLibrary(const std::map<int, std::u16string>& strings, uint16_t languageId);

// Offsets of every byte pair E4 04 in `bytes` that is not the code-page field of one of
// the resource data entries at `entryTable` (count entries of 16 bytes).
std::vector<size_t> StrayCodePagePairs(const std::vector<uint8_t>& bytes, size_t entryTable,
                                       size_t entryCount);

}  // namespace merlux::langtool
