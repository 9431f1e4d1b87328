#include <gtest/gtest.h>

#include "base/CodePage.h"

namespace merlux {
namespace {

TEST(CodePage, GermanLettersOfTheProgrammingFile) {
    // The panel stores ä ö ü Ä Ö Ü ß as these OEM bytes.
    EXPECT_EQ(OemToUtf8("\x84\x94\x81\x8E\x99\x9A\xE1"), "äöüÄÖÜß");
    EXPECT_EQ(Utf8ToOem("äöüÄÖÜß"), "\x84\x94\x81\x8E\x99\x9A\xE1");
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToOem(OemToUtf8(one)), one) << "cp850 byte " << b;
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << "cp1252 byte " << b;
    }
}

TEST(CodePage, Cp1252Specials) {
    struct Row {
        uint8_t byte;
        char32_t cp;
    };
    // The five undefined bytes map to C1 controls as Windows maps them.
    for (Row r :
         {Row{0x80, 0x20AC}, Row{0x81, 0x81}, Row{0x8D, 0x8D}, Row{0x8F, 0x8F}, Row{0x90, 0x90},
          Row{0x9D, 0x9D}, Row{0x9F, 0x178}, Row{0xA0, 0xA0}, Row{0xE4, 0xE4}}) {
        EXPECT_EQ(Cp1252ToUnicode(r.byte), r.cp) << int(r.byte);
    }
    EXPECT_EQ(Cp850ToUnicode(0x00), U'\0');
    EXPECT_EQ(Cp850ToUnicode(0xB3), U'\u2502');
    EXPECT_EQ(OemToUtf8(std::string("A\0B", 3)), std::string("A\0B", 3));
}

TEST(CodePage, UnmappableCharactersBecomeTheFallback) {
    EXPECT_EQ(Utf8ToCp1252("a€b✓"),
              "a\x80"
              "b?");
    EXPECT_EQ(Utf8ToOem("€"), "?");
    // A malformed sequence does not swallow the next character.
    EXPECT_EQ(DecodeUtf8("\xC3"
                         "A"),
              (std::u32string{0xFFFD, U'A'}));
}

}  // namespace
}  // namespace merlux
