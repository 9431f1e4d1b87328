/*
 * Pins the behaviour of the hex, padding, number-parsing, filtering, JSON and date helpers, and of
 * the file helpers, with table-driven cases where each row pairs an input with its exact expected
 * output. The file tests write through WriteFileAtomically, whose empty-string result means
 * success, and read back with ReadWholeFile, whose empty optional means failure. Each file test
 * removes what it created under the temporary directory.
 */
#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/Hex.h"
#include "base/Text.h"

namespace merlux {
namespace {

TEST(Hex, HexToNumber) {
    struct Row {
        const char* text;
        int32_t value;
    };
    // The width decides the sign: up to four digits read as 16-bit, so "FFFF" is -1 and "8000" is
    // -32768. Five to eight digits read as 32-bit, so a leading zero in "0FFFF" makes it 65535.
    // The prefixes 0x, 0X, &H and &h are optional, and a bare string is still hex.
    for (Row r : {
             Row{"FFFF", -1},
             Row{"8000", -32768},
             Row{"7FFF", 32767},
             Row{"0x1f", 31},
             Row{"0X1F", 31},
             Row{"&H10", 16},
             Row{"&h10", 16},
             Row{"10", 16},
             Row{"1G", 1},  // digits stop at the first non-hex character
             Row{"FFFFF", 0xFFFFF},
             Row{"0FFFF", 0xFFFF},  // five digits: 32-bit
             Row{"FFFFFFFF", -1},
             Row{"80000000", INT32_MIN},
             Row{"123456789", 0},  // nine digits overflow: 0
             Row{"", 0},
             Row{"0x", 0},
             Row{"&H", 0},
             Row{"zz", 0},
             Row{"-1", 0},
         }) {
        EXPECT_EQ(HexToNumber(r.text), r.value) << r.text;
    }
}

// CharToHex looks only at the first character and gives its Windows-1252 byte, so the euro sign
// becomes 80 and an empty string gives an empty result.
TEST(Hex, CharToHexAndByteToHex) {
    EXPECT_EQ(CharToHex("A"), "41");
    EXPECT_EQ(CharToHex("\n"), "0A");
    EXPECT_EQ(CharToHex("äx"), "E4");  // Windows-1252 code of the first character
    EXPECT_EQ(CharToHex("€"), "80");
    EXPECT_EQ(CharToHex(""), "");
    EXPECT_EQ(ByteToHex(0x0F), "0F");
    EXPECT_EQ(ByteToHex(0xFF), "FF");
}

TEST(Hex, HexPairToDecimal) {
    struct Row {
        const char* pair;
        bool pad;
        const char* text;
    };
    // Only 0-9 and A-F count; a lower-case letter or G is worth 0, so "1a" is 1*16+0 = 16 and "a1"
    // is 0*16+1 = 1. With pad set, a result below 10 gets a leading zero, as "05" gives "05" and
    // "0" gives "00".
    for (Row r : {
             Row{"05", true, "05"},
             Row{"05", false, "5"},
             Row{"0A", true, "10"},
             Row{"0A", false, "10"},
             Row{"12", true, "18"},
             Row{"FF", false, "255"},
             Row{"1a", false, "16"},  // lower-case letters count 0
             Row{"a1", false, "1"},
             Row{"G0", true, "0"},
             Row{"00", true, "00"},
             Row{"0", true, "00"},
             Row{"", false, "0"},
         }) {
        EXPECT_EQ(HexPairToDecimal(r.pair, r.pad), r.text) << r.pair << " pad " << r.pad;
    }
}

TEST(Text, Pad3AndAddress) {
    EXPECT_EQ(Pad3(0), "000");
    EXPECT_EQ(Pad3(7), "007");
    EXPECT_EQ(Pad3(42), "042");
    EXPECT_EQ(Pad3(123), "123");
    EXPECT_EQ(Pad3(999), "999");
    EXPECT_EQ(Pad3(1234), "1234");
    EXPECT_EQ(Pad3(-5), "00-5");  // a negative number keeps the form it always had
    EXPECT_EQ(AddressText(0, 0), "000/000");
    EXPECT_EQ(AddressText(12, 5), "012/005");
    EXPECT_EQ(AddressText(1000, 7), "1000/007");
    EXPECT_EQ(AddressText(3, -1), "003/00-1");
}

// Only an all-digit text is padded, with leading zeros dropped first, so "0042" shows as "042". A
// sign, a blank or a letter leaves the text as typed, and so does an empty one.
TEST(Text, Pad3TextPadsTypedNumbersOnly) {
    for (const auto& [typed, shown] : std::initializer_list<std::pair<const char*, const char*>>{
             {"7", "007"},
             {"42", "042"},
             {"0042", "042"},
             {"1234", "1234"},
             {"999999999", "999999999"},    // nine digits still a number
             {"1234567890", "1234567890"},  // ten would overflow a long on some systems
             {"", ""},
             {"7a", "7a"},
             {"-7", "-7"},
             {" 7", " 7"}}) {
        EXPECT_EQ(Pad3Text(typed), shown) << '"' << typed << '"';
    }
}

// The number parser the customer-text keys, the clock fields, the stored printer and the
// baud rate share: the whole text or nothing.
TEST(Text, WholeNumberTakesTheWholeTextOrNothing) {
    for (const auto& [text, value] :
         std::initializer_list<std::pair<const char*, std::optional<int>>>{
             {"12", 12},
             {"007", 7},
             {"-3", -3},
             {"", std::nullopt},
             {"12a", std::nullopt},  // a key with a suffix is no number
             {" 1", std::nullopt},   // nor one with a blank in front
             {"+1", std::nullopt},
             {"99999999999", std::nullopt}}) {  // beyond int
        EXPECT_EQ(WholeNumber(text), value) << '"' << text << '"';
    }
}

// Pads to two characters; longer numbers and negatives come back unchanged.
TEST(Text, Pad2) {
    EXPECT_EQ(Pad2(0), "00");
    EXPECT_EQ(Pad2(7), "07");
    EXPECT_EQ(Pad2(10), "10");
    EXPECT_EQ(Pad2(2026), "2026");
    EXPECT_EQ(Pad2(-3), "-3");
}

// The third argument keeps the listed characters when true and removes them when false. Binary
// compares exact characters, so only "b" matches in the third case; Text ignores case, so "abcÄ"
// matches every letter of "AbCä".
TEST(Text, FilterChars) {
    EXPECT_EQ(FilterChars("\"/tmp/a b.big\"", "\"", false), "/tmp/a b.big");
    EXPECT_EQ(FilterChars("a1b2c3", "0123456789", true), "123");
    EXPECT_EQ(FilterChars("AbCä", "abcÄ", true, CompareMode::Binary), "b");
    EXPECT_EQ(FilterChars("AbCä", "abcÄ", true, CompareMode::Text), "AbCä");
    EXPECT_EQ(FilterChars("Straße", "ß", false, CompareMode::Text), "Strae");
    EXPECT_EQ(FilterChars("", "x", true), "");
}

TEST(Files, FileExistsNeverThrows) {
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists("/nonexistent/dir/file"));
    EXPECT_FALSE(FileExists("/tmp"));  // a folder is not a file
    const auto path = std::filesystem::temp_directory_path() / "merlux_fileexists_test";
    ASSERT_EQ(WriteFileAtomically(path, "x"), "");
    EXPECT_TRUE(FileExists(path));
    std::filesystem::remove(path);
}

TEST(Files, ReadWholeFileGivesEveryByteOrNothing) {
    EXPECT_FALSE(ReadWholeFile("/nonexistent/dir/file"));
    EXPECT_FALSE(ReadWholeFile(std::filesystem::temp_directory_path()));  // a folder, no throw
    const auto path = std::filesystem::temp_directory_path() / "merlux_readwhole_test";
    std::string bytes(250000, '\0');
    // The pattern repeats every 251 bytes, not 256, so a chunk read at the wrong offset no longer
    // matches.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    // The empty file must still read as an engaged optional holding no bytes, which is how an
    // empty file differs from a failed read.
    for (const std::string& content : {std::string(), std::string("x"), bytes}) {
        ASSERT_EQ(WriteFileAtomically(path, content), "");
        const auto read = ReadWholeFile(path);
        ASSERT_TRUE(read);
        EXPECT_EQ(std::string(read->begin(), read->end()), content);
    }
    std::filesystem::remove(path);
    // A file that reports no size is read to its end all the same.
    const auto status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(std::string(status->begin(), status->end()).find("Name:"), std::string::npos);
}

TEST(Files, AtomicWriteReportsFailureAndLeavesNothing) {
    EXPECT_NE(WriteFileAtomically("/nonexistent/dir/out.bin", "x"), "");
    const auto dir = std::filesystem::temp_directory_path() / "merlux_atomic_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "out.bin";
    ASSERT_EQ(WriteFileAtomically(path, "first"), "");
    ASSERT_EQ(WriteFileAtomically(path, "second"), "");
    // Exactly one entry after two writes shows that no temporary file is left beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

TEST(Text, JsonString) {
    EXPECT_EQ(JsonString("Küche \"A\"\\\n\t\x01"), "\"Küche \\\"A\\\"\\\\\\n\\t\\u0001\"");
    EXPECT_EQ(JsonString(std::string("a\0b", 3)), "\"a\\u0000b\"");
    EXPECT_EQ(JsonString("\xFF"), "\"\xEF\xBF\xBD\"");  // malformed: U+FFFD
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// Only the shape is checked, ten characters with dots at index 2 and 5, since the date changes
// from run to run.
TEST(Text, TodayTextIsADate) {
    const std::string today = TodayText();
    ASSERT_EQ(today.size(), 10u);
    EXPECT_EQ(today[2], '.');
    EXPECT_EQ(today[5], '.');
    EXPECT_EQ(LocalTimeText("%Y").size(), 4u);
}

}  // namespace
}  // namespace merlux
