// The libraries the build writes into bin/lang: the German table loads whole, the English
// one holds a text for every number the German one has, both hold the wordings other parts
// of the program search for, and the XML export's libraries hold their labels under the
// ids the export reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/CodePage.h"
#include "base/Files.h"
#include "base/LangSource.h"
#include "base/LangText.h"
#include "base/PeStrings.h"

using namespace merlux;

namespace {

std::map<int, std::string> SourceTexts(const std::string& name) {
    std::ifstream in(std::string(MERLUX_SOURCE_DIR) + "/lang/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto table = ParseLangSource(ss.str(), true);
    EXPECT_EQ(table.error, "");
    std::map<int, std::string> texts;
    for (const auto& [n, e] : table.entries) {
        std::string utf8;
        for (char16_t u : e.text) AppendUtf8(utf8, char32_t(u));
        texts[n] = utf8;
    }
    return texts;
}

class GermanTable : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll", table_));
        source_ = SourceTexts("lang_german.txt");
    }
    LangTable table_;
    std::map<int, std::string> source_;
};

}  // namespace

TEST_F(GermanTable, LoadsWholeAndAsWritten) {
    ASSERT_FALSE(source_.empty());
    const int last = source_.rbegin()->first;
    EXPECT_EQ(int(source_.size()), last + 1);
    EXPECT_LE(last, kLangTextCount - 1);
    for (const auto& [n, t] : source_) {
        EXPECT_FALSE(t.empty()) << n;
        EXPECT_EQ(table_[n], t) << "text " << n;
    }
    EXPECT_FALSE(table_[last].empty());
    EXPECT_EQ(table_[last + 1], "");
    EXPECT_EQ(table_[1], "Merlux");
    EXPECT_EQ(ReadLanguageText(1, MERLUX_LANG_DIR, "lang_german.dll"), "Merlux");
    for (int n : {0, 2, 3}) EXPECT_NE(ReadLanguageText(n, MERLUX_LANG_DIR, "lang_german.dll"), "-");
}

// The program's built-in fallback is the library's table, text for text, with nothing beyond.
TEST_F(GermanTable, BuiltInTextsAreTheLibrarys) {
    for (int n = 0; n < kLangTextCount; ++n) EXPECT_EQ(BuiltinGermanTexts()[n], table_[n]) << n;
}

// The libraries the start-up can choose: each holds the wordings the program searches for.
class LanguageTable : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, std::string(GetParam()) + ".dll", table_));
    }
    LangTable table_;
};

INSTANTIATE_TEST_SUITE_P(Libraries, LanguageTable,
                         ::testing::Values("lang_german", "lang_english"));

TEST_P(LanguageTable, WordingsOtherPartsRelyOn) {
    // Module-group nodes: the colour reset keeps the nodes beginning "|---" green, the
    // tree reset those beginning "|----".
    for (int n : {307, 308, 309}) EXPECT_EQ(table_[n].rfind("|----", 0), 0u) << n;
    // The element search builds text 1150 + address and finds the address nodes (335);
    // the control-link search builds text 264 + group.
    EXPECT_FALSE(table_[335].empty());
    EXPECT_EQ(table_[1150], table_[335]);
    EXPECT_EQ(table_[264], table_[335]);
    // Relay boards 1 to 7 and the element outputs of places 1 to 12.
    for (int board = 1; board <= 7; ++board)
        EXPECT_EQ(table_[883 + board], "Relaispl. " + std::to_string(board) + " ");
    for (int place = 1; place <= 12; ++place)
        EXPECT_EQ(table_[891 + place], table_[882] + " " + std::to_string(place));
    // "Anzeigen" of a control finds the element outputs named by their source kind.
    EXPECT_EQ(table_[1014], table_[849]);
    EXPECT_EQ(table_[1015], table_[853]);
    EXPECT_EQ(table_[1016], table_[856]);
    EXPECT_EQ(table_[1017], table_[857]);
    // German group detail nodes begin with the letters the group menu looks for (other
    // languages are known by their labels).
    for (int n : {329, 330, 331, 332}) {
        if (std::string(GetParam()) != "lang_german") break;
        const std::string two = table_[n].substr(0, 2);
        EXPECT_TRUE(two == "El" || two == "Al" || two == "No" || two == "Me") << n;
    }
    // Only panel outputs 4 to 16 begin like text 867 (they light the LED panel).
    for (int n = 841; n <= 904; ++n) {
        const bool panelOutput = n >= 867 && n <= 879;
        EXPECT_EQ(table_[n].rfind(table_[867].substr(0, 2), 0) == 0, panelOutput) << n;
    }
}

TEST_F(GermanTable, EnglishTableHoldsEveryNumber) {
    LangTable english;
    ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_english.dll", english));
    const auto source = SourceTexts("lang_english.txt");
    ASSERT_EQ(source.size(), source_.size());
    size_t translated = 0, used = 0;
    for (const auto& [n, german] : source_) {
        ASSERT_TRUE(source.count(n)) << "text " << n << " has no English text";
        const std::string& t = source.at(n);
        EXPECT_EQ(english[n], t) << "text " << n;
        // Unused numbers stay unused, and texts joined with values keep their blanks.
        EXPECT_EQ(t == "-", german == "-") << "text " << n;
        EXPECT_EQ(t.find_first_not_of(' '), german.find_first_not_of(' ')) << "text " << n;
        EXPECT_EQ(t.size() - t.find_last_not_of(' '), german.size() - german.find_last_not_of(' '))
            << "text " << n;
        translated += t != german;
        used += german != "-";
    }
    EXPECT_EQ(english[source.rbegin()->first + 1], "");
    // Listed in the options window, and described as English.
    EXPECT_EQ(ReadLanguageText(1, MERLUX_LANG_DIR, "lang_english.dll"), "Merlux");
    EXPECT_EQ(ReadLanguageText(0, MERLUX_LANG_DIR, "lang_english.dll"), "English");
    // Most texts in use differ from the German ones (names and numbers do not; the "-" of
    // the numbers kept free for later texts are none).
    EXPECT_GT(translated, used * 3 / 4);
}

TEST(ExportLibraries, LabelsUnderTheIdsTheExportReads) {
    for (const char* name : {"Lang_1031", "Lang_1033"}) {
        const auto bytes = ReadWholeFile(std::string(MERLUX_LANG_DIR) + "/" + name + ".dll");
        ASSERT_TRUE(bytes) << name;
        const auto strings = ReadPeStringTable(*bytes);
        ASSERT_TRUE(strings) << name;
        EXPECT_EQ(*strings, SourceTexts(std::string(name) + ".txt")) << name;
        for (int id : {8, 207, 209, 214, 215, 216, 217, 218, 228, 229}) {
            ASSERT_TRUE(strings->count(id)) << name << " " << id;
            const std::string& s = strings->at(id);
            const size_t pct = s.find('%');
            ASSERT_NE(pct, std::string::npos) << name << " " << id;
            EXPECT_GT(pct, 0u);
            EXPECT_GT(s.size(), pct + 4) << "a second part follows the three skipped characters";
            EXPECT_LE(s.size(), 254u);
        }
    }
    const auto en =
        ReadPeStringTable(*ReadWholeFile(std::string(MERLUX_LANG_DIR) + "/Lang_1033.dll"));
    const std::string dev = en->at(217);
    EXPECT_EQ(dev.substr(dev.find('%') + 4), "-Dev");  // "Zone-G-Dev E" as the English label
}
