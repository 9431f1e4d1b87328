/*
 * Checks the language-text loader. ParseLanguageTable turns the bytes that MakeLangLibrary builds
 * into an ordered list of narrow strings. LoadLanguageFile and ReadLanguageText read such bytes
 * from a folder, into a LangTable or as a single text. LangTextOr and the SavedLangTexts guard
 * work on the shared table that LangTexts returns. The parsing tests need no files; the LangFiles
 * fixture gives each file test its own temporary folder, in which the test writes a library and
 * then loads it by name.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>

#include "LangLibraryFixture.h"
#include "base/LangText.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

using testing::MakeLangLibrary;

// Builds count texts "T0", "T1", … as UTF-16 by widening each ASCII char, so an entry can be
// checked against its own index: entry 1600 must read "T1600".
std::vector<std::u16string> Numbered(int count) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < count; ++i) {
        std::string s = "T" + std::to_string(i);
        texts.emplace_back(s.begin(), s.end());
    }
    return texts;
}

TEST(LangText, ReadsTextsInOrderAndSkipsPadding) {
    auto bytes = MakeLangLibrary({u"Deutsch", u"Merlux", u"Ä-Größe"}, {.padAfterFirst = true});
    auto texts = ParseLanguageTable(bytes, 1400);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (std::vector<std::string>{"Deutsch", "Merlux", "Ä-Größe"}));
}

TEST(LangText, FillsEntriesUpToTheTablesEndOnly) {
    // With kLangTextCount - 1 as the limit, 1700 texts give 1601 entries, indices 0 to 1600, so
    // the parser stops at the table's end although more texts follow.
    auto texts = ParseLanguageTable(MakeLangLibrary(Numbered(1700)), kLangTextCount - 1);
    ASSERT_TRUE(texts);
    ASSERT_EQ(texts->size(), 1601u);
    EXPECT_EQ(texts->back(), "T1600");
    LangTable table;
    // Set is given indices up to 1699, yet index 1601 reads empty, so the table holds nothing past
    // its range.
    for (int n = 0; n < 1700; ++n) table.Set(n, "T" + std::to_string(n));
    EXPECT_EQ(table[1600], "T1600");
    EXPECT_EQ(table[1601], "");
}

TEST(LangText, StartIsFoundAfterTheLastEntryOnly) {
    // One entry or many: the strings begin right after the last E4 04 entry.
    for (int entries : {1, 2, 7}) {
        auto texts =
            ParseLanguageTable(MakeLangLibrary({u"a", u"Merlux"}, {.entries = entries}), 10);
        ASSERT_TRUE(texts) << entries;
        EXPECT_EQ(*texts, (std::vector<std::string>{"a", "Merlux"})) << entries;
    }
}

TEST(LangText, NoStartMeansNoTable) {
    auto bytes = MakeLangLibrary({u"a", u"b"}, {.entries = 0});
    // Neither bytes without a start marker nor no bytes at all yield a table; the result tests
    // false instead of holding an empty list.
    EXPECT_FALSE(ParseLanguageTable(bytes, 1400));
    EXPECT_FALSE(ParseLanguageTable(std::vector<uint8_t>{}, 1400));
}

TEST(LangText, TruncatedFileStopsAtItsLastWholeText) {
    auto bytes = MakeLangLibrary({u"eins", u"zwei", u"dreiundzwanzig"}, {.terminate = false});
    // Cutting 0 or 1 trailing bytes still leaves all three texts, which fits the next test's
    // comment that the last unit's high byte is not looked at. Cutting 2 to 9 bytes breaks the
    // 14-unit last text, so it is dropped while the first two remain.
    for (size_t cut = 0; cut < 10; ++cut) {
        std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - cut);
        auto texts = ParseLanguageTable(shorter, 1400);
        ASSERT_TRUE(texts);
        const size_t expected = cut == 0 || cut == 1 ? 3 : 2;
        EXPECT_EQ(texts->size(), expected) << "cut " << cut;
    }
}

TEST(LangText, HighBytesBecomeSecondCharacters) {
    // The loader keeps low bytes and appends a non-zero high byte, except the last unit's,
    // which lies outside the bytes it looks at: U+0141 "x" reads "A", 0x01, "x".
    auto texts = ParseLanguageTable(MakeLangLibrary({u"\u0141x"}), 10);
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)[0], std::string("A\x01x"));
}

class LangFiles : public ::testing::Test {
  protected:
    // The folder name joins the run's random seed and the test name, so different tests, and runs
    // with different seeds, get different folders.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("merlux_lang_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Binary mode keeps the bytes unchanged; the stream is a temporary, so it is flushed and
        // closed at the end of the statement, before any load opens the file.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(LangFiles, LoadFillsTheTableAndLeavesTheRestEmpty) {
    Write("lang_test.dll", MakeLangLibrary({u"Test", u"Merlux", u"x"}));
    LangTable table;
    table.Set(5, "stale");
    ASSERT_TRUE(LoadLanguageFile(dir_, "lang_test.dll", table));
    EXPECT_EQ(table[1], "Merlux");
    EXPECT_EQ(table[2], "x");
    EXPECT_EQ(table[3], "");
    // Negative indices and indices past the table's range read as empty instead of failing.
    EXPECT_EQ(table[-1], "");
    EXPECT_EQ(table[1401], "");
}

TEST_F(LangFiles, MissingOrStartlessFileLeavesTheTableAlone) {
    // 300 copies of one byte value hold no start marker, so the load fails just as for the missing
    // file, and the entry set before it stays.
    Write("lang_bad.dll", std::vector<uint8_t>(300, 0x41));
    LangTable table;
    table.Set(1, "kept");
    EXPECT_FALSE(LoadLanguageFile(dir_, "lang_none.dll", table));
    EXPECT_FALSE(LoadLanguageFile(dir_, "lang_bad.dll", table));
    EXPECT_EQ(table[1], "kept");
}

TEST_F(LangFiles, ReadLanguageText) {
    Write("lang_big.dll", MakeLangLibrary(Numbered(900)));
    EXPECT_EQ(ReadLanguageText(1, dir_, "lang_big.dll"), "T1");
    EXPECT_EQ(ReadLanguageText(800, dir_, "lang_big.dll"), "T800");
    EXPECT_EQ(ReadLanguageText(801, dir_, "lang_big.dll"), "");  // beyond what it reads
    EXPECT_EQ(ReadLanguageText(5, dir_, "lang_missing.dll"), "");
    // A count whose low byte is 0 (256 units) ends its walk.
    std::vector<std::u16string> texts = {u"a", std::u16string(256, u'x'), u"c"};
    Write("lang_256.dll", MakeLangLibrary(texts));
    EXPECT_EQ(ReadLanguageText(0, dir_, "lang_256.dll"), "a");
    // Index 0 still reads, but the 256-unit text before index 2 stops the walk, so index 2 comes
    // back empty.
    EXPECT_EQ(ReadLanguageText(2, dir_, "lang_256.dll"), "");
}

TEST(LangText, LangTextOrFallsBackOnlyWhenTheTextIsMissing) {
    // The guard restores the shared table when the test ends, so these Set calls do not carry over
    // into other tests.
    const testing::SavedLangTexts saved;
    LangTexts().Set(189, "Dateidifferenz!");
    EXPECT_EQ(LangTextOr(189, "other"), "Dateidifferenz!");
    LangTexts().Set(189, "");
    EXPECT_EQ(LangTextOr(189, "fallback"), "fallback");
    // An index equal to kLangTextCount lies past the table's end and also takes the fallback.
    EXPECT_EQ(LangTextOr(kLangTextCount, "out of range"), "out of range");
}

// The guard the text-setting fixtures hold: a failed ASSERT leaves the test early, and the
// table is still what it was before.
TEST(LangText, SavedTableComesBackAfterAFailedAssertion) {
    const testing::SavedLangTexts outer;
    LangTexts().Set(7, "before");
    // EXPECT_FATAL_FAILURE runs the block as its own function and expects a fatal failure whose
    // message contains the given text, so the planted ASSERT ends only the block and the checks
    // below still run.
    EXPECT_FATAL_FAILURE(
        {
            const merlux::testing::SavedLangTexts saved;
            LangTexts().Set(7, "during");
            LangTexts().Set(8, "added");
            ASSERT_TRUE(false) << "planted failure";
        },
        "planted failure");
    EXPECT_EQ(LangText(7), "before");
    // Entry 8 was added only inside the block, so the restore takes back new entries as well as
    // changed ones.
    EXPECT_EQ(LangText(8), "");
}

}  // namespace
}  // namespace merlux
