// Start-value decoding over small images: a zero image plus the bytes a case patches.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "base/LangText.h"
#include "model/StartValues.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

using Image = std::vector<uint8_t>;

// A zero image of 250000 bytes, so every offset the cases patch (the highest is 246914) lies
// inside it; ShortImageReadsAsZeroFilled covers images that end too early.
Image ZeroImage() { return Image(250000, 0); }

// Starts from zeros each time, so a case sees only the bytes it names; the map holds each offset
// once.
Image Patched(std::map<uint32_t, uint8_t> patches) {
    Image image = ZeroImage();
    for (auto [offset, value] : patches) image[offset] = value;
    return image;
}

// Numbered value names stand in as "T<n>", so a case shows which text a byte chose.
class StartValuesTest : public merlux::testing::LangTextsTest {
  protected:
    // Only texts 1095 to 1118 are renamed, the range the choice tables draw on; for example,
    // country byte 0 then reads "T1097" instead of a language text.
    void SetUp() override {
        for (int n = 1095; n <= 1118; ++n) LangTexts().Set(n, "T" + std::to_string(n));
    }

    // Decodes the whole image and picks one field by its caption number. A missing caption is a
    // non-fatal failure, and a default StartField is returned so the calling loop goes on checking
    // the remaining cases.
    static StartField Field(const Image& image, int caption) {
        const auto fields = DecodeStartValues(image);
        const StartField* f = FindStartField(fields, caption);
        EXPECT_NE(f, nullptr) << caption;
        return f ? *f : StartField{};
    }
};

struct ChoiceCase {
    std::map<uint32_t, uint8_t> patches;
    int caption;
    std::string text;  // what the field shows
    bool valid;        // false: the byte lies beyond the field's table
};

// Going by these rows, country byte n reads text 1097+n up to byte 11 (T1108), then "Land n+1"
// (byte 12 gives "Land 13", byte 19 gives "Land 20"), and byte 25 shows its own number. The 16-bit
// rows read the lower offset as the high byte: 0x01,0x02 gives 258.
TEST_F(StartValuesTest, ValueFieldsShowTheirTableEntry) {
    const std::vector<ChoiceCase> cases = {
        // Country code: numbered texts, then "Land n", then the bare number.
        {{{37802, 0}}, 1048, "T1097", true},
        {{{37802, 5}}, 1048, "T1102", true},
        {{{37802, 11}}, 1048, "T1108", true},
        {{{37802, 12}}, 1048, "Land 13", true},
        {{{37802, 15}}, 1048, "Land 16", true},
        {{{37802, 19}}, 1048, "Land 20", true},
        {{{37802, 25}}, 1048, "25", true},
        {{{12576, 0}}, 1049, "T1109", true},
        {{{12576, 1}}, 1049, "T1110", true},
        {{{12576, 2}}, 1049, "T1095", true},
        {{{12576, 3}}, 1049, "", false},
        // Numbering: byte and big-endian 16-bit values.
        {{{37799, 7}}, 1053, "7", true},
        {{{37795, 0x01}, {37796, 0x02}}, 1054, "258", true},
        {{{37793, 0x00}, {37794, 0x65}}, 1055, "101", true},
        {{{37793, 0x01}, {37794, 0x00}}, 1055, "256", true},
        {{{37797, 0xFF}, {37798, 0xFF}}, 1056, "65535", true},
        // Table A: the regular steps, both minute forms, and the panel's labels above 57.
        {{{37806, 0}}, 1058, "T1095", true},
        {{{37806, 1}}, 1058, "5 sec.", true},
        {{{37806, 11}}, 1058, "55 sec.", true},
        {{{37806, 12}}, 1058, "1 min 00 sec.", true},
        {{{37806, 13}}, 1058, "1 min 05 sec.", true},
        {{{37806, 48}}, 1058, "4 min 00 sec.", true},
        {{{37806, 49}}, 1058, "4 min. 30 sec.", true},
        {{{37806, 57}}, 1058, "8 min. 30 sec.", true},
        {{{37806, 58}}, 1058, "9 min. 30 sec.", true},
        {{{37806, 59}}, 1058, "10 min. 00 sec.", true},
        {{{37806, 64}}, 1058, "12 min. 30 sec.", true},
        {{{37806, 65}}, 1058, "9 min. 00 sec.", true},
        {{{37806, 68}}, 1058, "9 min. 00 sec.", true},
        {{{37806, 69}}, 1058, "", false},
        // Table B, every change of form and step.
        {{{37805, 0}}, 1059, "T1096", true},
        {{{37805, 1}}, 1059, "30 sec.", true},
        {{{37805, 2}}, 1059, "1 min 00 sec.", true},
        {{{37805, 3}}, 1059, "1 min 30 sec.", true},
        {{{37805, 48}}, 1059, "24 min 00 sec.", true},
        {{{37805, 49}}, 1059, "24 min. 30 sec.", true},
        {{{37805, 57}}, 1059, "28 min. 30 sec.", true},
        {{{37805, 58}}, 1059, "29 min. 30 sec.", true},
        {{{37805, 68}}, 1059, "34 min. 30 sec.", true},
        {{{37805, 69}}, 1059, "35 min 00 sec.", true},
        {{{37805, 87}}, 1059, "44 min 00 sec.", true},
        {{{37805, 88}}, 1059, "44 min. 30 sec.", true},
        {{{37805, 96}}, 1059, "48 min. 30 sec.", true},
        {{{37805, 97}}, 1059, "49 min. 30 sec.", true},
        {{{37805, 115}}, 1059, "58 min. 30 sec.", true},
        {{{37805, 116}}, 1059, "59 min. 30 sec.", true},
        {{{37805, 117}}, 1059, "60 min. 00 sec.", true},
        {{{37805, 118}}, 1059, "", false},
        // Tables C, E, D and the fault verification time.
        {{{37814, 0}}, 1062, "0 min", true},
        {{{37814, 12}}, 1062, "60 min", true},
        {{{37814, 13}}, 1062, "", false},
        {{{37801, 0}}, 1063, "6 Sek", true},
        {{{37801, 1}}, 1063, "7,5 Sek", true},
        {{{37801, 35}}, 1063, "58,5 Sek", true},
        {{{37801, 36}}, 1063, "1 Min", true},
        {{{37801, 37}}, 1063, "1 Min 1,5 Sek", true},
        {{{37801, 38}}, 1063, "1 Min 3 Sek", true},
        {{{37801, 254}}, 1063, "6 Min 27 Sek", true},
        {{{37801, 255}}, 1063, "", false},
        {{{37816, 0}}, 1064, "1 min", true},
        {{{37816, 13}}, 1064, "14 min", true},
        {{{37816, 14}}, 1064, "", false},
        {{{37818, 4}}, 1065, "5 sec", true},
        {{{37818, 255}}, 1065, "256 sec", true},
        // Emergency lines: line 2 shows other bytes as numbers, line 3 leaves them empty.
        {{{37807, 0}}, 1067, "T1111", true},
        {{{37807, 1}}, 1067, "T1112", true},
        {{{37807, 7}}, 1067, "7", true},
        {{{37808, 0}}, 1068, "T1111", true},
        {{{37808, 1}}, 1068, "T1113", true},
        {{{37808, 2}}, 1068, "T1114", true},
        {{{37808, 3}}, 1068, "", false},
        {{{37803, 200}}, 1070, "200", true},
        {{{37800, 127}}, 1079, "127", true},
        // Display options.
        {{{245939, 0}}, 1081, "T1115", true},
        {{{245939, 1}}, 1081, "T1116", true},
        {{{245939, 2}}, 1081, "", false},
        {{{245940, 0}}, 1082, "T1117", true},
        {{{245940, 1}}, 1082, "T1118", true},
        // Project identification.
        {{{246133, 3}, {246134, 12}}, 1085, "3.12", true},
        {{{246135, 'A'}, {246136, 'B'}, {246137, 'C'}, {246139, 'X'}}, 1084, "ABC", true},
        {{{246135, 0x84}, {246136, 0x99}, {246137, 0xE1}}, 1084, "äÖß", true},
        // Bit groups, box 1 first.
        {{{37815, 0x81}}, 1060, "10000001", true},
        {{{37804, 0x40}}, 1071, "01000000", true},
    };
    // Each case is decoded from a fresh image, so bytes patched by one case never reach the next.
    // The message shows the byte at the lowest patched offset, which in the 16-bit cases is the
    // high byte.
    for (const ChoiceCase& c : cases) {
        const StartField f = Field(Patched(c.patches), c.caption);
        EXPECT_EQ(f.text, c.text) << "caption " << c.caption << ", first byte "
                                  << int(c.patches.begin()->second);
        EXPECT_EQ(f.valid, c.valid) << "caption " << c.caption;
    }
}

// Country byte 5 keeps text number 1102 even though that text is now empty. A "Land n" entry (byte
// 15) is not a language text, so its textNumber is 0.
TEST_F(StartValuesTest, NumberedValuesKeepTheirTextNumberWithoutALanguage) {
    LangTexts().Set(1102, "");
    const StartField country = Field(Patched({{37802, 5}}), 1048);
    EXPECT_EQ(country.textNumber, 1102);
    EXPECT_TRUE(country.valid);  // a missing language text is not a bad byte
    EXPECT_EQ(Field(Patched({{37802, 15}}), 1048).textNumber, 0);
}

TEST_F(StartValuesTest, EachCheckBoxReadsItsOwnByte) {
    // Check boxes ticked when the byte is 1, each with its own offset: setting one byte
    // ticks exactly that box, so swapped offsets show.
    const std::map<int, uint32_t> tickedWhenOne = {{1051, 37817},  {1073, 37809}, {1074, 37811},
                                                   {1075, 37813},  {1076, 37812}, {1077, 37810},
                                                   {1087, 246149}, {1088, 246150}};
    for (auto [caption, offset] : tickedWhenOne) {
        // Byte 12577 set to 1 unticks box 1050, which a zero image leaves ticked (see below), so
        // in each round exactly one check box should be ticked.
        const auto fields = DecodeStartValues(Patched({{offset, 1}, {12577, 1}}));
        for (const StartField& f : fields) {
            if (f.kind != StartFieldKind::CheckBox) continue;
            EXPECT_EQ(f.ticked, f.caption == caption)
                << "byte " << offset << " set, box " << f.caption;
        }
        // A byte of 2 must leave the box unticked: only the value 1 counts, not any nonzero byte.
        EXPECT_FALSE(FindStartField(DecodeStartValues(Patched({{offset, 2}})), caption)->ticked)
            << "only 1 ticks box " << caption;
    }
    // "Freigabe Programmierung" is ticked by 0.
    EXPECT_TRUE(Field(ZeroImage(), 1050).ticked);
    // Box 1050 is driven by byte 12577 the other way round: 0 ticks it and 1 clears it.
    EXPECT_FALSE(Field(Patched({{12577, 1}}), 1050).ticked);
}

TEST_F(StartValuesTest, BoxGroupsShowEachBit) {
    const StartField f = Field(Patched({{37815, 0x81}}), 1060);
    EXPECT_EQ(f.kind, StartFieldKind::BoxGroup);
    // 0x81 reads the same from either end, so this checks which bits are set but not their order.
    // The order is pinned by the 0x40 row in the table, whose text "01000000" lists the most
    // significant bit first.
    const std::array<bool, 8> expected = {true, false, false, false, false, false, false, true};
    EXPECT_EQ(f.boxes, expected);
    EXPECT_EQ(f.number, 0x81);
}

TEST_F(StartValuesTest, ProjectNameStopsAtZeroOrFiftyBytes) {
    Image image = ZeroImage();
    // 64 letters a..z repeating, with no zero byte among them, so only the 50-byte limit ends the
    // name. The zero image ends it at once and gives an empty name.
    for (int i = 0; i < 64; ++i) image[246135 + i] = static_cast<uint8_t>('a' + i % 26);
    const std::string name = Field(image, 1084).text;
    EXPECT_EQ(name.size(), 50u);
    EXPECT_EQ(name.substr(0, 3), "abc");
    // StartValuesProjectName must read the same bytes and the same limit as caption 1084.
    EXPECT_EQ(StartValuesProjectName(image), name);
    EXPECT_EQ(Field(ZeroImage(), 1084).text, "");
}

TEST_F(StartValuesTest, LoopsReadEveryOtherByte) {
    // Buffer field 1090 reads the odd offsets 246907 to 246913, and wait field 1091 reads the even
    // ones 246908 to 246914, one byte per loop.
    const Image image = Patched({{246907, 0},
                                 {246909, 3},
                                 {246911, 11},
                                 {246913, 12},
                                 {246908, 0},
                                 {246910, 13},
                                 {246912, 6},
                                 {246914, 14}});
    const StartField buffer = Field(image, 1090);
    EXPECT_EQ(buffer.kind, StartFieldKind::LoopChoices);
    EXPECT_EQ(buffer.loops, (std::vector<std::string>{"0,5 sec", "2,0 sec", "10,0 sec", ""}));
    // Buffer byte 12 is past its table (byte 11 is its last entry), so loop 4 reads empty. One bad
    // loop makes the whole field invalid.
    EXPECT_FALSE(buffer.valid);
    const StartField wait = Field(image, 1091);
    // Wait byte 13 is the last entry of table G ("60 sec", as TablesListTheirEntries confirms), so
    // byte 14 reads empty.
    EXPECT_EQ(wait.loops, (std::vector<std::string>{"5 sec", "60 sec", "25 sec", ""}));
    EXPECT_EQ(wait.offsets, (std::vector<uint32_t>{246908, 246910, 246912, 246914}));
    // The field keeps each loop's offset and raw byte beside the text, in loop order.
    EXPECT_EQ(wait.raw, (std::vector<uint8_t>{0, 13, 6, 14}));
}

TEST_F(StartValuesTest, ShortImageReadsAsZeroFilled) {
    // Every offset the decoder uses lies beyond these 100 bytes, so fields read as zero, not 0xFF:
    // the country shows byte 0's text and the version shows "0.0". The field count stays 33
    // whatever the image length, even for an empty image.
    const Image shortImage(100, 0xFF);
    const auto fields = DecodeStartValues(shortImage);
    ASSERT_EQ(fields.size(), 33u);
    EXPECT_EQ(FindStartField(fields, 1048)->text, "T1097");
    EXPECT_EQ(FindStartField(fields, 1085)->text, "0.0");
    EXPECT_EQ(XmlLanguageIndex(shortImage), 0);
    EXPECT_TRUE(DecodeStartValues({}).size() == 33u);
}

TEST_F(StartValuesTest, OtherReadersShareTheOffsets) {
    // XmlLanguageIndex reads the country byte (37802), PanelNumber reads the numbering byte of
    // caption 1053 (37799), and ProjectVersion reads the two bytes of caption 1085.
    const Image image = Patched({{37802, 9}, {37799, 42}, {246133, 2}, {246134, 7}});
    EXPECT_EQ(XmlLanguageIndex(image), 9);
    EXPECT_EQ(PanelNumber(image), 42);
    EXPECT_EQ(ProjectVersion(image), std::make_pair(uint8_t{2}, uint8_t{7}));
    EXPECT_EQ(ProjectVersionText(image), "2.7");
}

TEST_F(StartValuesTest, DumpHasEveryKeyWithItsJsonKind) {
    const Image image = Patched({{37815, 0x81}, {246907, 1}, {246135, 'Z'}});
    // The dump lists the captions in the same order as the decoder. Check boxes come out as bool,
    // the two loop fields as four strings, and every other field, bit groups and numbers included,
    // as a string.
    const auto dump = StartValuesDump(image);
    const std::vector<std::string> keys = {
        "1048", "1049", "1050", "1051", "1053", "1054", "1055", "1056", "1058", "1059", "1060",
        "1062", "1063", "1064", "1065", "1067", "1068", "1070", "1071", "1073", "1074", "1075",
        "1076", "1077", "1079", "1081", "1082", "1084", "1085", "1087", "1088", "1090", "1091"};
    ASSERT_EQ(dump.size(), keys.size());
    const std::vector<std::string> bools = {"1050", "1051", "1073", "1074", "1075",
                                            "1076", "1077", "1087", "1088"};
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& [key, value] = dump[i];
        EXPECT_EQ(key, keys[i]);
        if (key == "1090" || key == "1091") {
            ASSERT_TRUE(std::holds_alternative<std::vector<std::string>>(value)) << key;
            EXPECT_EQ(std::get<std::vector<std::string>>(value).size(), 4u);
        } else if (std::find(bools.begin(), bools.end(), key) != bools.end()) {
            EXPECT_TRUE(std::holds_alternative<bool>(value)) << key;
        } else {
            EXPECT_TRUE(std::holds_alternative<std::string>(value)) << key;
        }
    }
    auto at = [&](const std::string& key) {
        return std::find_if(dump.begin(), dump.end(), [&](auto& kv) { return kv.first == key; })
            ->second;
    };
    EXPECT_EQ(std::get<std::string>(at("1060")), "10000001");
    EXPECT_EQ(std::get<std::string>(at("1071")), "00000000");
    EXPECT_EQ(std::get<std::string>(at("1084")), "Z");
    EXPECT_EQ(std::get<bool>(at("1050")), true);
    // Loop 1 of the buffer field holds byte 1, which picks the second buffer entry; byte 0 would
    // give "0,5 sec".
    EXPECT_EQ(std::get<std::vector<std::string>>(at("1090"))[0], "1,0 sec");
}

TEST_F(StartValuesTest, TablesListTheirEntries) {
    // The sizes match the first out-of-range bytes in the choice cases: table A fails at 69, table
    // B at 118, and table E (caption 1063) at 255. Country entry 19 is the one byte 19 showed.
    EXPECT_EQ(StartValueTable(StartTable::DelayA).size(), 69u);
    EXPECT_EQ(StartValueTable(StartTable::ExplorationB).size(), 118u);
    EXPECT_EQ(StartValueTable(StartTable::AlarmResetE).size(), 255u);
    EXPECT_EQ(StartValueTable(StartTable::WaitTimeG).back(), "60 sec");
    EXPECT_EQ(StartValueTable(StartTable::Country)[19], "Land 20");
    // A negative index reads as empty text rather than as an entry.
    EXPECT_EQ(StartValueText(StartTable::ChargeFailureC, -1), "");
}

}  // namespace
}  // namespace merlux
