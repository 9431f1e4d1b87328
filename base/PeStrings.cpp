/*
 * Reads the string resources of a PE image held in memory, without loading it. PeView takes the
 * resource directory's RVA and the section table from the headers, maps RVAs to file offsets and
 * lists the entries of one resource directory. ReadPeStringTable walks the type, block and
 * language directories down to each data entry and splits its block into 16 counted UTF-16
 * strings. U16 and U32 check no bounds, so every read goes through Has or Map first. One entry
 * budget is shared by all Directory calls of a walk.
 */
#include "PeStrings.h"

#include <algorithm>
#include <vector>

#include "CodePage.h"

namespace merlux {

namespace {

// Type id of string tables; named types, whose id has the high bit set, never match it.
constexpr uint32_t kRtString = 6;
// Set in an entry's target, the low 31 bits give a subdirectory; clear, they give a data entry.
constexpr uint32_t kSubdirectory = 0x80000000u;
// Directory entries may point at each other in any way; a budget keeps a crafted file
// from making the walk quadratic.
constexpr size_t kEntryBudget = 1u << 20;

class PeView {
  public:
    explicit PeView(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    uint16_t U16(uint64_t at) const {
        return static_cast<uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    uint32_t U32(uint64_t at) const {
        return static_cast<uint32_t>(U16(at)) | static_cast<uint32_t>(U16(at + 2)) << 16;
    }

    // Needs, in this order: the MZ mark, "PE\0\0" at the offset stored at 0x3C, a PE32 (0x10B) or
    // PE32+ (0x20B) optional header listing at least three data directories, and a non-zero
    // resource directory, which is the third of them.
    bool ReadHeaders() {
        if (!Has(0, 64) || bytes_[0] != 'M' || bytes_[1] != 'Z') return false;
        const uint64_t pe = U32(0x3C);
        if (!Has(pe, 24) || bytes_[pe] != 'P' || bytes_[pe + 1] != 'E' || bytes_[pe + 2] != 0 ||
            bytes_[pe + 3] != 0)
            return false;
        const uint16_t sectionCount = U16(pe + 6);
        const uint16_t optionalSize = U16(pe + 20);
        const uint64_t opt = pe + 24;
        if (!Has(opt, optionalSize) || optionalSize < 2) return false;
        uint64_t dirs = 0;
        uint64_t countAt = 0;
        const uint16_t magic = U16(opt);
        if (magic == 0x10B) {
            countAt = 92, dirs = 96;
        } else if (magic == 0x20B) {
            countAt = 108, dirs = 112;
        } else {
            return false;
        }
        if (optionalSize < dirs || U32(opt + countAt) < 3 || optionalSize < dirs + 3 * 8)
            return false;
        resourceRva_ = U32(opt + dirs + 2 * 8);
        if (resourceRva_ == 0) return false;
        const uint64_t table = opt + optionalSize;
        for (uint16_t i = 0; i < sectionCount; ++i) {
            const uint64_t s = table + 40ull * i;
            if (!Has(s, 40)) return false;
            sections_.push_back({U32(s + 12), U32(s + 8), U32(s + 16), U32(s + 20)});
        }
        return true;
    }

    // File offset of `length` bytes at `rva`, when all of them lie in one section's raw data.
    std::optional<uint64_t> Map(uint64_t rva, uint64_t length) const {
        for (const Section& s : sections_) {
            if (rva < s.rva) continue;
            const uint64_t into = rva - s.rva;
            // The first section covering the RVA decides; bytes that run past its raw data give
            // nothing rather than a try at another section. Example: a section at RVA 0x1000 with
            // virtual size 0x2000 and 0x800 raw bytes at file offset 0x400 maps RVA 0x1100 to
            // 0x500 and RVA 0x1900 to nothing.
            if (into >= std::max(s.virtualSize, s.rawSize)) continue;
            if (into > s.rawSize || length > s.rawSize - into) return std::nullopt;
            const uint64_t offset = uint64_t{s.rawOffset} + into;
            if (!Has(offset, length)) return std::nullopt;
            return offset;
        }
        return std::nullopt;
    }

    // Entries of the resource directory `dirOffset` bytes into the resource data.
    struct Entry {
        uint32_t name;
        uint32_t target;
    };
    std::vector<Entry> Directory(uint32_t dirOffset, size_t& budget) const {
        std::vector<Entry> entries;
        const auto head = Map(uint64_t{resourceRva_} + dirOffset, 16);
        if (!head) return entries;
        const size_t count = size_t{U16(*head + 12)} + U16(*head + 14);
        // Each entry read spends one unit of the shared budget; once it is spent, later
        // directories come back short or empty.
        for (size_t i = 0; i < count && budget > 0; ++i, --budget) {
            const auto at = Map(uint64_t{resourceRva_} + dirOffset + 16 + 8 * i, 8);
            if (!at) break;
            entries.push_back({U32(*at), U32(*at + 4)});
        }
        return entries;
    }

    uint32_t ResourceRva() const { return resourceRva_; }
    std::span<const uint8_t> Bytes() const { return bytes_; }

  private:
    struct Section {
        uint32_t rva, virtualSize, rawSize, rawOffset;
    };
    std::span<const uint8_t> bytes_;
    std::vector<Section> sections_;
    uint32_t resourceRva_ = 0;
};

// Joins a high surrogate and a following low one, e.g. D83D DE00 into U+1F600; a surrogate without
// its partner becomes U+FFFD.
std::string Utf16ToUtf8(const PeView& pe, uint64_t at, size_t units) {
    std::string out;
    for (size_t i = 0; i < units; ++i) {
        char32_t cp = pe.U16(at + 2 * i);
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units) {
            const char32_t low = pe.U16(at + 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // a lone surrogate
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace

std::optional<std::map<int, std::string>> ReadPeStringTable(std::span<const uint8_t> bytes) {
    PeView pe(bytes);
    if (!pe.ReadHeaders() || !pe.Map(pe.ResourceRva(), 16)) return std::nullopt;
    std::map<int, std::string> strings;
    size_t budget = kEntryBudget;
    for (const auto& type : pe.Directory(0, budget)) {
        if (type.name != kRtString || !(type.target & kSubdirectory)) continue;
        for (const auto& block : pe.Directory(type.target & ~kSubdirectory, budget)) {
            const uint32_t blockId = block.name;
            // Block ids 1 to 4096 give string ids 0 to 65535.
            if (blockId == 0 || blockId > 4096 || !(block.target & kSubdirectory)) continue;
            for (const auto& lang : pe.Directory(block.target & ~kSubdirectory, budget)) {
                if (lang.target & kSubdirectory) continue;
                // The leaf's offset is relative to the resource directory, but the data entry's
                // first field is an RVA of the whole image.
                const auto entry = pe.Map(uint64_t{pe.ResourceRva()} + lang.target, 16);
                if (!entry) continue;
                const uint32_t dataRva = pe.U32(*entry);
                const uint32_t size = pe.U32(*entry + 4);
                const auto data = pe.Map(dataRva, size);
                if (!data) continue;
                uint64_t pos = 0;
                // Each of up to 16 strings is a 16-bit unit count followed by the units; a count
                // running past the block ends the block.
                for (int i = 0; i < 16 && pos + 2 <= size; ++i) {
                    const size_t units = pe.U16(*data + pos);
                    pos += 2;
                    if (units * 2 > size - pos) break;
                    if (units > 0) {
                        // Example: block 3, place 5 gives id 37. emplace keeps an id already read
                        // from a language listed earlier.
                        const int id = static_cast<int>(blockId - 1) * 16 + i;
                        strings.emplace(id, Utf16ToUtf8(pe, *data + pos, units));
                    }
                    pos += units * 2;
                }
            }
        }
    }
    return strings;
}

}  // namespace merlux
