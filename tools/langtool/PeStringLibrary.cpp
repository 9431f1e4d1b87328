#include "tools/langtool/PeStringLibrary.h"

#include <set>

#include "base/LangText.h"

namespace merlux::langtool {

namespace {

constexpr uint32_t kSectionRva = 0x1000;
constexpr uint32_t kSectionAlignment = 0x1000;
constexpr uint32_t kFileAlignment = 0x200;
constexpr uint32_t kHeadersSize = 0x200;
constexpr uint32_t kPeOffset = 0x40;
constexpr uint16_t kCodePage1252 = 1252;
constexpr uint32_t kRtString = 6;
// The loader looks for the code page 1252 (E4 04) as a little-endian word: no other
// 16-bit value in the file may take this form.
constexpr uint16_t kCodePageWord = 0x04E4;

uint32_t AlignUp(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

struct Block {
    int id = 0;                 // resource name: first string id / 16 + 1
    std::vector<uint8_t> data;  // 16 counted strings (and a trailing "PA" if any)
};

std::vector<Block> MakeBlocks(const std::map<int, std::u16string>& strings) {
    std::vector<Block> blocks;
    for (auto it = strings.begin(); it != strings.end();) {
        Block block;
        block.id = it->first / 16 + 1;
        const int first = (block.id - 1) * 16;
        for (int n = first; n < first + 16; ++n) {
            const auto found = strings.find(n);
            const std::u16string empty;
            const std::u16string& text = found == strings.end() ? empty : found->second;
            block.data.push_back(uint8_t(text.size()));
            block.data.push_back(uint8_t(text.size() >> 8));
            for (char16_t u : text) {
                block.data.push_back(uint8_t(u));
                block.data.push_back(uint8_t(u >> 8));
            }
        }
        blocks.push_back(std::move(block));
        it = strings.lower_bound(first + 16);
    }
    return blocks;
}

}  // namespace

std::vector<size_t> StrayCodePagePairs(const std::vector<uint8_t>& bytes, size_t entryTable,
                                       size_t entryCount) {
    std::vector<size_t> stray;
    for (size_t k = 0; k + 1 < bytes.size(); ++k) {
        if (bytes[k] != 0xE4 || bytes[k + 1] != 0x04) continue;
        const bool inTable = k >= entryTable + 8 && k < entryTable + 16 * entryCount &&
                             (k - entryTable - 8) % 16 == 0;
        if (!inTable) stray.push_back(k);
    }
    return stray;
}

LibraryResult BuildStringLibrary(const std::map<int, std::u16string>& strings,
                                 uint16_t languageId) {
    LibraryResult result;
    if (strings.empty()) {
        result.error = "no strings to store";
        return result;
    }
    std::vector<Block> blocks = MakeBlocks(strings);
    const uint32_t count = static_cast<uint32_t>(blocks.size());

    // .rsrc: root directory, RT_STRING directory, one language directory per block, the
    // data entries, then the string data.
    const uint32_t typeDir = 16 + 8;
    const uint32_t langDirs = typeDir + 16 + 8 * count;
    const uint32_t entryTable = langDirs + 24 * count;
    const uint32_t stringData = entryTable + 16 * count;

    std::vector<uint32_t> blockOffset(count);
    std::vector<uint32_t> blockSize(count);
    std::vector<uint8_t> rsrc(stringData, 0);
    bool trailingPad = false;  // the previous block already ends in "PA"
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t pos = static_cast<uint32_t>(rsrc.size());
        if (i > 0 && !trailingPad) {
            // Blocks start on 4-byte boundaries where "PA" allows it; a start whose RVA
            // would hold E4 04 moves by the two bytes of "PA" instead.
            bool pad = pos % 4 == 2;
            if (((kSectionRva + pos + (pad ? 2 : 0)) & 0xFFFF) == kCodePageWord) pad = !pad;
            if (pad) {
                rsrc.push_back('P');
                rsrc.push_back('A');
                pos += 2;
            }
        }
        std::vector<uint8_t>& data = blocks[i].data;
        trailingPad = false;
        if (data.size() == kCodePageWord && i + 1 < count) {
            // A size of 1252 would read as a code page: count the following "PA" in.
            data.push_back('P');
            data.push_back('A');
            trailingPad = true;
        }
        blockOffset[i] = pos;
        blockSize[i] = static_cast<uint32_t>(data.size());
        rsrc.insert(rsrc.end(), data.begin(), data.end());
    }
    // A zero count after the last string ends the walk even when the last block is full.
    rsrc.push_back(0);
    rsrc.push_back(0);
    while (rsrc.size() % 4 != 0) rsrc.push_back(0);
    if ((rsrc.size() & 0xFFFF) == kCodePageWord) rsrc.insert(rsrc.end(), 4, 0);
    const uint32_t rsrcSize = static_cast<uint32_t>(rsrc.size());

    // Root: one id entry, RT_STRING -> the type directory.
    Put16(rsrc, 14, 1);
    Put32(rsrc, 16, kRtString);
    Put32(rsrc, 20, 0x80000000u | typeDir);
    Put16(rsrc, typeDir + 14, count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t entry = typeDir + 16 + 8 * i;
        const uint32_t langDir = langDirs + 24 * i;
        Put32(rsrc, entry, static_cast<uint32_t>(blocks[i].id));
        Put32(rsrc, entry + 4, 0x80000000u | langDir);
        Put16(rsrc, langDir + 14, 1);
        Put32(rsrc, langDir + 16, languageId);
        Put32(rsrc, langDir + 20, entryTable + 16 * i);
        const uint32_t dataEntry = entryTable + 16 * i;
        Put32(rsrc, dataEntry, kSectionRva + blockOffset[i]);
        Put32(rsrc, dataEntry + 4, blockSize[i]);
        Put32(rsrc, dataEntry + 8, kCodePage1252);
    }

    const uint32_t rawSize = AlignUp(rsrcSize, kFileAlignment);
    std::vector<uint8_t> out(kHeadersSize + rawSize, 0);
    // DOS header: "MZ" and where the PE header stands.
    out[0] = 'M';
    out[1] = 'Z';
    Put32(out, 0x3C, kPeOffset);
    // PE signature and file header.
    size_t p = kPeOffset;
    out[p] = 'P';
    out[p + 1] = 'E';
    Put16(out, p + 4, 0x014C);   // i386
    Put16(out, p + 6, 1);        // one section
    Put32(out, p + 8, 0);        // no time stamp: the same source gives the same bytes
    Put16(out, p + 20, 0xE0);    // size of the PE32 optional header
    Put16(out, p + 22, 0x2102);  // executable image, 32-bit machine, DLL
    // Optional header (PE32).
    const size_t o = p + 24;
    Put16(out, o, 0x010B);
    out[o + 2] = 1;                   // linker version 1.0
    Put32(out, o + 8, rawSize);       // initialised data
    Put32(out, o + 16, 0);            // no entry point: no code
    Put32(out, o + 24, kSectionRva);  // base of data
    Put32(out, o + 28, 0x10000000);   // image base
    Put32(out, o + 32, kSectionAlignment);
    Put32(out, o + 36, kFileAlignment);
    Put16(out, o + 40, 4);  // OS version 4.0
    Put16(out, o + 48, 4);  // subsystem version 4.0
    Put32(out, o + 56, kSectionRva + AlignUp(rsrcSize, kSectionAlignment));  // image size
    Put32(out, o + 60, kHeadersSize);
    Put16(out, o + 68, 2);                    // Windows GUI
    Put16(out, o + 70, 0x0500);               // NX compatible, no SEH
    Put32(out, o + 72, 0x100000);             // stack reserve
    Put32(out, o + 76, 0x1000);               // stack commit
    Put32(out, o + 80, 0x100000);             // heap reserve
    Put32(out, o + 84, 0x1000);               // heap commit
    Put32(out, o + 92, 16);                   // data directories
    Put32(out, o + 96 + 2 * 8, kSectionRva);  // resource directory
    Put32(out, o + 96 + 2 * 8 + 4, rsrcSize);
    // Section header.
    const size_t s = o + 0xE0;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int k = 0; k < 8; ++k) out[s + k] = uint8_t(name[k]);
    Put32(out, s + 8, rsrcSize);
    Put32(out, s + 12, kSectionRva);
    Put32(out, s + 16, rawSize);
    Put32(out, s + 20, kHeadersSize);
    Put32(out, s + 36, 0x40000040);  // initialised data, readable
    std::copy(rsrc.begin(), rsrc.end(), out.begin() + kHeadersSize);

    // What the loader relies on, checked on the finished bytes.
    const size_t fileEntryTable = kHeadersSize + entryTable;
    const auto stray = StrayCodePagePairs(out, fileEntryTable, count);
    if (!stray.empty()) {
        result.error = "the byte pair E4 04 would stand at file offset " +
                       std::to_string(stray.front()) +
                       ", where the loader would take it for a code page";
        return result;
    }
    const long start = FindLanguageStart(out);
    if (start != static_cast<long>(kHeadersSize + stringData)) {
        // The byte the loader stumbled on lies 8 bytes into the string data.
        size_t at = 0;
        const std::vector<uint8_t>& first = blocks.front().data;
        for (int n = 0; n < 16 && at < first.size(); ++n) {
            const size_t next = at + 2 + 2 * (first[at] | first[at + 1] << 8);
            if (8 < next) {
                result.errorId = (blocks.front().id - 1) * 16 + n;
                break;
            }
            at = next;
        }
        result.error =
            "the first texts would be read as one more resource entry (a byte E4, the "
            "character \xC3\xA4, 16 bytes after the last entry's code page): change the "
            "first texts";
        return result;
    }
    result.bytes = std::move(out);
    return result;
}

}  // namespace merlux::langtool
