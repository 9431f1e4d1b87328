// Layout walked: DOS header (e_lfanew at 0x3C) -> "PE\0\0" -> file header (section count,
// optional-header size) -> optional header (PE32 or PE32+, data directory 2 = resources)
// -> section table (to turn addresses into file offsets) -> resource directory three levels
// deep (type 6, block id, language) -> data entry -> 16 counted UTF-16LE strings a block,
// block id b holding the strings 16 (b - 1) to 16 (b - 1) + 15.
#include "export/PeStringTable.h"

#include <algorithm>
#include <vector>

#include "base/CodePage.h"

namespace merlux {

namespace {

constexpr uint32_t kRtString = 6;
// Caps the entries read from any one directory, whatever its header claims.
constexpr int kMaxEntries = 4096;  // a string table never needs more; bounds the walk

// Has checks at <= size first and then compares n with size - at, so a large offset cannot wrap
// around. U16 and U32 return nullopt past the end instead of reading.
struct Reader {
    std::span<const uint8_t> d;
    bool Has(uint64_t at, uint64_t n) const { return at <= d.size() && n <= d.size() - at; }
    std::optional<uint32_t> U16(uint64_t at) const {
        if (!Has(at, 2)) return std::nullopt;
        return d[at] | d[at + 1] << 8;
    }
    std::optional<uint32_t> U32(uint64_t at) const {
        if (!Has(at, 4)) return std::nullopt;
        // The top byte is widened to uint32_t before the shift by 24, so it does not shift into an
        // int's sign bit.
        return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
    }
};

// rva and size are the section's virtual address and size; raw and rawSize are where, and how much
// of, it is stored in the file.
struct Section {
    uint32_t rva, size, raw, rawSize;
};

struct DirEntry {
    uint32_t id;
    uint32_t offset;  // relative to the resource root
    bool subdirectory;
};

// A directory is a 16-byte header whose last two 16-bit fields count named and id entries,
// followed by 8-byte entries at at + 16 + 8i.
std::vector<DirEntry> ReadDirectory(const Reader& r, uint64_t at) {
    std::vector<DirEntry> out;
    const auto named = r.U16(at + 12), ids = r.U16(at + 14);
    if (!named || !ids) return out;
    const int count = static_cast<int>(*named + *ids);
    for (int i = 0; i < count && i < kMaxEntries; ++i) {
        const uint64_t e = at + 16 + 8 * static_cast<uint64_t>(i);
        const auto name = r.U32(e), off = r.U32(e + 4);
        // A truncated table ends the walk, keeping the entries already read.
        if (!name || !off) break;
        if (*name & 0x80000000u) continue;  // named entries are not string blocks
        // The offset's high bit marks a subdirectory; the other 31 bits are relative to the
        // resource root.
        out.push_back({*name, *off & 0x7FFFFFFFu, (*off & 0x80000000u) != 0});
    }
    return out;
}

}  // namespace

std::optional<std::map<int, std::string>> ReadPeStringTable(std::span<const uint8_t> bytes) {
    const Reader r{bytes};
    // 0x40 bytes are needed to read e_lfanew at 0x3C.
    if (!r.Has(0, 0x40) || bytes[0] != 'M' || bytes[1] != 'Z') return std::nullopt;
    const auto peAt = r.U32(0x3C);
    // 24 bytes: the 4-byte signature plus the 20-byte file header.
    if (!peAt || !r.Has(*peAt, 24) || bytes[*peAt] != 'P' || bytes[*peAt + 1] != 'E' ||
        bytes[*peAt + 2] != 0 || bytes[*peAt + 3] != 0) {
        return std::nullopt;
    }
    const uint64_t fileHeader = *peAt + 4;
    const auto sectionCount = r.U16(fileHeader + 2);
    const auto optionalSize = r.U16(fileHeader + 16);
    const uint64_t optional = fileHeader + 20;
    const auto magic = r.U16(optional);
    if (!sectionCount || !optionalSize || !magic) return std::nullopt;
    uint64_t directories;
    // The data directories start at offset 96 in a PE32 optional header and at 112 in PE32+, whose
    // earlier fields are wider.
    if (*magic == 0x10B) {
        directories = optional + 96;
    } else if (*magic == 0x20B) {
        directories = optional + 112;
    } else {
        return std::nullopt;
    }
    // The directory count is the 32-bit field just before the directories. Index 2 needs at least
    // three, and its 8 bytes at +16 must end inside the optional header, at directories + 24.
    const auto dirCount = r.U32(directories - 4);
    if (!dirCount || *dirCount < 3 || directories + 24 > optional + *optionalSize)
        return std::nullopt;
    const auto resourceRva = r.U32(directories + 16);
    if (!resourceRva || *resourceRva == 0) return std::nullopt;

    std::vector<Section> sections;
    // The section table follows the optional header, 40 bytes per section: virtual size at +8,
    // address at +12, stored size at +16, file offset at +20.
    const uint64_t table = optional + *optionalSize;
    for (uint32_t s = 0; s < *sectionCount; ++s) {
        const uint64_t at = table + 40 * static_cast<uint64_t>(s);
        const auto vsize = r.U32(at + 8), rva = r.U32(at + 12), rawSize = r.U32(at + 16),
                   raw = r.U32(at + 20);
        if (!vsize || !rva || !rawSize || !raw) return std::nullopt;
        sections.push_back({*rva, *vsize, *raw, *rawSize});
    }
    // File offset of an address, when the bytes lie in a section's stored part.
    auto toFile = [&](uint64_t rva, uint64_t n) -> std::optional<uint64_t> {
        for (const auto& s : sections) {
            // Only bytes that are both inside the virtual size and stored count, and a virtual
            // size of 0 falls back to the stored size. For example, with rva 0x2000, size 0x300,
            // rawSize 0x200 and raw 0x400, address 0x2100 with n 0x80 maps to 0x500, but 0x2180
            // with n 0x100 fails because only 0x80 stored bytes remain.
            const uint64_t stored = std::min<uint64_t>(s.size ? s.size : s.rawSize, s.rawSize);
            if (rva >= s.rva && rva - s.rva <= stored && n <= stored - (rva - s.rva)) {
                const uint64_t at = s.raw + (rva - s.rva);
                if (r.Has(at, n)) return at;
            }
        }
        return std::nullopt;
    };
    // 16 bytes, so that the root directory's header is readable.
    const auto root = toFile(*resourceRva, 16);
    if (!root) return std::nullopt;

    std::map<int, std::string> strings;
    bool found = false;
    for (const auto& type : ReadDirectory(r, *root)) {
        if (type.id != kRtString || !type.subdirectory) continue;
        for (const auto& block : ReadDirectory(r, *root + type.offset)) {
            // Block ids 1 to 4096 cover string ids 0 to 65535.
            if (!block.subdirectory || block.id == 0 || block.id > 4096) continue;
            const auto languages = ReadDirectory(r, *root + block.offset);
            // The first language that has a data entry.
            for (const auto& lang : languages) {
                if (lang.subdirectory) continue;
                const uint64_t entry = *root + lang.offset;
                // A data entry holds the data's address at +0 and its size at +4.
                const auto dataRva = r.U32(entry), dataSize = r.U32(entry + 4);
                if (!dataRva || !dataSize) continue;
                const auto data = toFile(*dataRva, *dataSize);
                if (!data) continue;
                // Set as soon as one block maps into the file, so a table whose strings are all
                // empty returns an empty map, not nullopt.
                found = true;
                uint64_t p = *data;
                const uint64_t end = *data + *dataSize;
                // Each string is a 16-bit unit count followed by that many UTF-16LE units. A count
                // running past the block's end stops the block.
                for (int i = 0; i < 16 && p + 2 <= end; ++i) {
                    // p + 2 <= end, and toFile mapped the whole block, so this read lies inside
                    // the bytes.
                    const uint32_t count = *r.U16(p);
                    p += 2;
                    if (p + 2ull * count > end) break;
                    std::u16string units;
                    for (uint32_t u = 0; u < count; ++u)
                        units.push_back(static_cast<char16_t>(*r.U16(p + 2 * u)));
                    p += 2ull * count;
                    std::u32string text;
                    for (size_t u = 0; u < units.size(); ++u) {
                        char32_t c = units[u];
                        // A surrogate pair is combined: D83D DE00 gives 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600. A lone surrogate becomes U+FFFD.
                        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units.size() &&
                            units[u + 1] >= 0xDC00 && units[u + 1] <= 0xDFFF) {
                            c = 0x10000 + ((c - 0xD800) << 10) + (units[u + 1] - 0xDC00);
                            ++u;
                        } else if (c >= 0xD800 && c <= 0xDFFF) {
                            c = 0xFFFD;
                        }
                        text.push_back(c);
                    }
                    // Empty strings get no entry. The id is 16 (block - 1) + i, so block 3, slot 5
                    // gives string 37.
                    if (count > 0)
                        strings[static_cast<int>((block.id - 1) * 16 + static_cast<uint32_t>(i))] =
                            EncodeUtf8(text);
                }
                // Only the first language with usable data is read for each block.
                break;
            }
        }
    }
    // nullopt when not one string block mapped into the file.
    if (!found) return std::nullopt;
    return strings;
}

}  // namespace merlux
