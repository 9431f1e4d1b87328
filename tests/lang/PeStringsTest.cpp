// The resource-string reader never trusts the file: cut, bent or hostile libraries give
// nothing or fewer strings, never a read outside the bytes.
#include <gtest/gtest.h>

#include <random>

#include "base/PeStrings.h"
#include "tools/langtool/PeStringLibrary.h"

using namespace merlux;

namespace {

std::vector<uint8_t> Library(const std::map<int, std::u16string>& strings,
                             uint16_t language = langtool::kLanguageEnglishUs) {
    // The tool's own builder makes the library; the language defaults to English (US).
    auto lib = langtool::BuildStringLibrary(strings, language);
    EXPECT_EQ(lib.error, "");
    return lib.bytes;
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
}

// The four ids fall into four different blocks of 16 (0, 12, 13 and 14), so reading them crosses
// blocks.
const std::map<int, std::u16string> kLabels{
    {8, u"Zone%1s|-Zone"}, {207, u"Man. Activation"}, {217, u"Dev%1s|-Dev"}, {229, u"Loop"}};

}  // namespace

TEST(PeStrings, ReadsStringsByIdAcrossBlocks) {
    const auto strings = ReadPeStringTable(Library(kLabels));
    ASSERT_TRUE(strings);
    const std::map<int, std::string> expected{
        {8, "Zone%1s|-Zone"}, {207, "Man. Activation"}, {217, "Dev%1s|-Dev"}, {229, "Loop"}};
    EXPECT_EQ(*strings, expected);
}

// A surrogate pair decodes to one 4-byte UTF-8 character, and a lone high surrogate becomes U+FFFD
// (EF BF BD).
TEST(PeStrings, DecodesUtf16IncludingSurrogates) {
    const auto strings =
        ReadPeStringTable(Library({{0, u"Gr\u00FC\u00DFe"},
                                   {1, u"\U0001F600"},
                                   {2, std::u16string(1, char16_t(0xD800)) + u"x"}}));
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->at(0), "Grüße");
    EXPECT_EQ(strings->at(1), "\xF0\x9F\x98\x80");
    EXPECT_EQ(strings->at(2), "\xEF\xBF\xBDx");
}

TEST(PeStrings, NotAResourceLibrary) {
    const std::vector<std::vector<uint8_t>> inputs{
        {}, {'M', 'Z'}, std::vector<uint8_t>(64, 0), std::vector<uint8_t>(4096, 0xFF)};
    for (const auto& in : inputs) EXPECT_FALSE(ReadPeStringTable(in)) << in.size();
    // The MZ signature followed by plain text must be refused like the inputs above.
    std::vector<uint8_t> text(600, 'A');
    text[0] = 'M', text[1] = 'Z';
    EXPECT_FALSE(ReadPeStringTable(text));
}

TEST(PeStrings, EveryCutOfALibraryIsSafe) {
    const auto full = Library(kLabels);
    // Every prefix of a valid library is read; a result may be missing or partial, but it never
    // holds more strings than were written.
    for (size_t n = 0; n < full.size(); ++n) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + long(n));
        const auto strings = ReadPeStringTable(cut);
        if (strings) {
            EXPECT_LE(strings->size(), kLabels.size());
        }
    }
}

TEST(PeStrings, BentFieldsGiveFewerStringsNotAFault) {
    const auto good = Library(kLabels);
    // Offsets inside the library langtool writes: PE header at 0x40, .rsrc at 0x200.
    struct Bend {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // 0x40 + 24 is the optional header, whose data directories start at 96; the resource directory
    // is the third entry, 16 bytes in. Sections follow the 0xE0-byte optional header, with the raw
    // size at 16 and the raw offset at 20. Writing at 0x40 + 4 keeps machine 0x014C and sets 65535
    // sections. 0x200 + 12 holds the root's two entry counts, and at 0x200 + 20 a subdirectory
    // flag with offset 0 points back at the root.
    const Bend bends[] = {
        {"PE offset past the end", 0x3C, 0xFFFFFFF0},
        {"resource RVA unmapped", 0x40 + 24 + 96 + 16, 0x7FFFFFFF},
        {"section raw offset past the end", 0x40 + 24 + 0xE0 + 20, 0xFFFFFF00},
        {"section raw size huge", 0x40 + 24 + 0xE0 + 16, 0xFFFFFFFF},
        {"many sections", 0x40 + 4, 0xFFFF0000 | 0x014C},
        {"directory with 65535 + 65535 entries", 0x200 + 12, 0xFFFFFFFF},
        {"type entry pointing back at the root", 0x200 + 20, 0x80000000},
        {"data entry RVA past the section", 0x200 + 24 + 16 + 8 * 3 + 24 * 3, 0xFFFFFFF0},
        {"data entry size huge", 0x200 + 24 + 16 + 8 * 3 + 24 * 3 + 4, 0x7FFFFFFF},
    };
    for (const Bend& b : bends) {
        auto bytes = good;
        Put32(bytes, b.at, b.value);
        const auto strings = ReadPeStringTable(bytes);
        if (strings) {
            EXPECT_LE(strings->size(), kLabels.size()) << b.what;
        }
    }
}

TEST(PeStrings, RandomDamageIsSafe) {
    const auto good = Library(kLabels);
    std::mt19937 rng(5);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = good;
        // Each round overwrites 1 to 8 random bytes.
        for (int k = 1 + int(rng() % 8); k > 0; --k) bytes[rng() % bytes.size()] = uint8_t(rng());
        const auto strings = ReadPeStringTable(bytes);
        if (strings) {
            // A string's length is a 16-bit count of UTF-16 units, and each unit yields at most
            // three UTF-8 bytes, which bounds the text.
            for (const auto& [id, text] : *strings) EXPECT_LE(text.size(), 3u * 65535u) << id;
        }
    }
}
