// Summer-time table: the built-in periods, block choice, reading, and the in-place writer
// on real files in a scratch folder (compared byte for byte before and after).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "base/Files.h"
#include "model/SummerTime.h"

namespace merlux {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The European summer-time periods 2004 to 2020 (start in March, end in October).
struct KnownPeriod {
    // Per year, the day of the March start and the day of the October end.
    int year, startDay, endDay;
};
constexpr KnownPeriod kKnown[] = {
    {2004, 28, 31}, {2005, 27, 30}, {2006, 26, 29}, {2007, 25, 28}, {2008, 30, 26}, {2009, 29, 25},
    {2010, 28, 31}, {2011, 27, 30}, {2012, 25, 28}, {2013, 31, 27}, {2014, 30, 26}, {2015, 29, 25},
    {2016, 27, 30}, {2017, 26, 29}, {2018, 25, 28}, {2019, 31, 27}, {2020, 29, 25}};

// periods[i] is compared with kKnown[i], so the defaults must start at 2004 and run in year order;
// 2004 to 2099 is 96 years. The text helpers pad day and month to two digits and keep two year
// digits: 2008 gives "30.03.08".
TEST(SummerDefaultsTest, KnownYearsGiveTheStatedPeriods) {
    const auto& periods = SummerDefaults();
    ASSERT_EQ(periods.size(), 96u);  // 2004 to 2099
    for (size_t i = 0; i < std::size(kKnown); ++i) {
        const SummerPeriod& p = periods[i];
        EXPECT_EQ(p.year, kKnown[i].year);
        EXPECT_EQ(p.startDay, kKnown[i].startDay) << p.year;
        EXPECT_EQ(p.startMonth, 3);
        EXPECT_EQ(p.endDay, kKnown[i].endDay) << p.year;
        EXPECT_EQ(p.endMonth, 10);
    }
    const SummerPeriod& p2008 = periods[4];
    EXPECT_EQ(p2008.StartDayText() + "." + p2008.StartMonthText() + "." + p2008.StartYearText(),
              "30.03.08");
    EXPECT_EQ(p2008.EndDayText() + "." + p2008.EndMonthText() + "." + p2008.EndYearText(),
              "26.10.08");
}

TEST(SummerDefaultsTest, EveryYearStartsAndEndsOnTheLastSunday) {
    using namespace std::chrono;
    for (const SummerPeriod& p : SummerDefaults()) {
        // Both March and October have 31 days, so a Sunday whose day+7 exceeds 31 is the month's
        // last; for example, 26 October 2008 gives 33.
        for (auto [month, day] : {std::pair{p.startMonth, p.startDay}, {p.endMonth, p.endDay}}) {
            const year_month_day date{year{p.year}, std::chrono::month(month),
                                      std::chrono::day(day)};
            ASSERT_TRUE(date.ok()) << p.year;
            EXPECT_EQ(weekday{sys_days{date}}, Sunday) << p.year << "-" << month << "-" << day;
            EXPECT_GT(day + 7, 31) << "not the last Sunday: " << p.year << "-" << month;
        }
    }
    EXPECT_EQ(SummerDefaults().back().year, 2099);
}

TEST(SummerBlockTest, ChooserOffersEveryYearWithTenYearsAhead) {
    // A block spans ten years, so 2090 (2090 to 2099) is the last first year the 2099 defaults can
    // fill. 2004 to 2090 makes 87 years, and 2091, 2003 and 0 have no block.
    const auto years = SummerFirstYears();
    ASSERT_FALSE(years.empty());
    EXPECT_EQ(years.front(), 2004);
    EXPECT_EQ(years.back(), 2090);
    EXPECT_EQ(years.size(), 87u);
    for (int y : years) EXPECT_TRUE(ChooseSummerBlock(y).has_value()) << y;
    EXPECT_FALSE(ChooseSummerBlock(2003));
    EXPECT_FALSE(ChooseSummerBlock(2091));
    EXPECT_FALSE(ChooseSummerBlock(0));
}

TEST(SummerBlockTest, BlockShowsAndWritesTenYears) {
    // Going by these bytes, each year takes six in the order start day, end day, start month, end
    // month, start year, end year (two digits). 2004 gives 28,31,3,10,4,4, and ten years make 60
    // bytes.
    const auto block = ChooseSummerBlock(2004);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->rows[0].start, "28.03.04");
    EXPECT_EQ(block->rows[0].end, "31.10.04");
    EXPECT_EQ(block->rows[9].start, "31.03.13");
    EXPECT_EQ(block->rows[9].end, "27.10.13");
    const auto bytes = SummerTableBytes(*block);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 6), (Bytes{28, 31, 3, 10, 4, 4}));
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{31, 27, 3, 10, 13, 13}));

    const auto from2010 = ChooseSummerBlock(2010);
    ASSERT_TRUE(from2010);
    EXPECT_EQ(from2010->rows[0].start, "28.03.10");
    EXPECT_EQ(from2010->rows[9].end, "27.10.19");

    const auto last = ChooseSummerBlock(2090);
    ASSERT_TRUE(last);
    // The tenth record of the 2090 block is 2099, stored as year byte 99.
    EXPECT_EQ(last->records[9].startYear, 99);
    EXPECT_EQ(last->records[9].startDay, 29);  // 29 March 2099
}

TEST(SummerTableTest, ReadsRecordsAsTheWindowShowsThem) {
    // The reader pads only the year ("27.3.05"), unlike the block rows ("28.03.04"). Record 9
    // starts 54 bytes in, at 9 times 6.
    Bytes image(250000, 0);
    const Bytes record0 = {27, 30, 3, 10, 5, 5};
    std::copy(record0.begin(), record0.end(), image.begin() + kSummerTableOffset);
    const Bytes record9 = {31, 27, 3, 10, 13, 14};
    std::copy(record9.begin(), record9.end(), image.begin() + kSummerTableOffset + 54);
    const auto rows = ReadSummerTable(image);
    EXPECT_EQ(rows[0].start, "27.3.05");
    EXPECT_EQ(rows[0].end, "30.10.05");
    EXPECT_EQ(rows[9].start, "31.3.13");
    EXPECT_EQ(rows[9].end, "27.10.14");  // start and end year are separate bytes
    EXPECT_EQ(rows[1].start, "0.0.00");
    // Ten bytes hold no table, so the short image reads as zero records.
    EXPECT_EQ(ReadSummerTable(Bytes(10, 7))[0].start, "0.0.00");  // short image
}

// A scratch folder per test, removed afterwards.
class SummerWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep concurrent runs apart. Removing the folder first
        // clears anything a crashed run left behind.
        dir_ = fs::temp_directory_path() /
               (std::string("merlux_summer_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Uses the error_code overload so TearDown never throws when cleanup fails.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A programming file with noise everywhere, so a stray write anywhere shows; the line
    // counts of the place records are kept small so the loader accepts it.
    static Bytes Noise(size_t size, uint32_t seed = 7) {
        // A fixed seed makes every file reproducible. Byte 2 is set to 3 because a zero there is
        // refused as "keine Programmierdatei". Masking to the low nibble keeps the line counts in
        // bytes 4 to 111 small.
        std::mt19937 rng(seed);
        Bytes b(size);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        if (size > 2) b[2] = 3;
        for (size_t i = kLineCountsFrom; i < kLineCountsTo && i < size; ++i) b[i] &= 0x0F;
        return b;
    }
    // Pure random bytes: no programming file, as the loader sees it.
    static Bytes Garbage(size_t size) {
        // Same byte 2, but the high bit set in every odd byte of the line-count range makes those
        // counts too large, so the loader refuses the file.
        std::mt19937 rng(99);
        Bytes b(size);
        for (auto& x : b) x = static_cast<uint8_t>(rng());
        b[2] = 3;
        for (size_t i = kLineCountsFrom + 1; i < kLineCountsTo; i += 2) b[i] |= 0x80;
        return b;
    }
    // Twelve records of nine bytes from offset 4, so bytes 4 to 111.
    static constexpr size_t kLineCountsFrom = 4, kLineCountsTo = 4 + 12 * 9;

    fs::path Put(const std::string& name, const Bytes& bytes) {
        // The temporary ofstream is flushed and closed at the end of this statement, before the
        // path is returned.
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return p;
    }

    // A missing or unreadable file reads as empty, which cannot equal a 250000-byte expectation.
    static Bytes Read(const fs::path& p) { return ReadWholeFile(p).value_or(Bytes{}); }

    // `before` with the 60 table bytes of `block` in place.
    static Bytes WithTable(Bytes before, const SummerBlock& block) {
        const auto table = SummerTableBytes(block);
        std::copy(table.begin(), table.end(), before.begin() + kSummerTableOffset);
        return before;
    }

    fs::path dir_;
};

TEST_F(SummerWriterTest, WritesExactlyTheSixtyBytes) {
    const auto block = *ChooseSummerBlock(2004);
    // 250000 is the size written without asking. 12638 is the table offset 12578 plus the 60 table
    // bytes, the smallest file anySize accepts (12637 is refused in
    // RefusesBadFilesAndLeavesThemAsTheyWere).
    for (size_t size : {size_t{250000}, size_t{12638}, size_t{300000}}) {
        const Bytes before = Noise(size);
        const fs::path p = Put("prog.big", before);
        // Clears the previous round's backup, so the existence check below sees only this round's
        // writes.
        fs::remove(dir_ / "prog.bak");
        if (size != 250000) {
            const SummerWriteResult refused = WriteSummerTable(p, block);
            EXPECT_FALSE(refused.ok) << size;
            EXPECT_TRUE(refused.wrongSize) << refused.message;
            EXPECT_NE(refused.message.find(std::to_string(size) + " Bytes"), std::string::npos);
            EXPECT_EQ(Read(p), before) << "a file of the wrong size is written only when asked";
            EXPECT_FALSE(fs::exists(dir_ / "prog.bak"));
        }
        const SummerWriteResult r = WriteSummerTable(p, block, {.anySize = true});
        EXPECT_TRUE(r.ok) << r.message;
        // The backup keeps the stem and takes the extension .bak, holding the file exactly as it
        // was before the write.
        EXPECT_EQ(Read(dir_ / "prog.bak"), before) << "the previous content is kept";
        EXPECT_EQ(r.message, "Sommerzeiten in Datei: " + p.string() + " aktualisiert!");
        const Bytes after = Read(p);
        ASSERT_EQ(after.size(), size) << "file size changed";
        EXPECT_EQ(after, WithTable(before, block)) << "size " << size;
        // Beyond the whole-file compare, this names the first byte outside the 60-byte table that
        // changed.
        for (size_t i = 0; i < size; ++i) {
            if (i < kSummerTableOffset || i >= kSummerTableOffset + kSummerTableSize) {
                ASSERT_EQ(after[i], before[i]) << "byte " << i << " changed";
            }
        }
        // The table starts at 12578: the first 2004 record sits there.
        EXPECT_EQ(Bytes(after.begin() + 12578, after.begin() + 12584),
                  (Bytes{28, 31, 3, 10, 4, 4}));
    }
}

TEST_F(SummerWriterTest, YearVariantWritesTheChosenBlock) {
    const Bytes before = Noise(250000);
    const fs::path p = Put("prog.big", before);
    EXPECT_TRUE(WriteSummerTable(p, 2030).ok);
    EXPECT_EQ(Read(p), WithTable(before, *ChooseSummerBlock(2030)));

    // 2091 has no block, so the year variant refuses; the message names the year, and the file
    // keeps the 2030 table.
    const SummerWriteResult refused = WriteSummerTable(p, 2091);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("2091"), std::string::npos);
    EXPECT_EQ(Read(p), WithTable(before, *ChooseSummerBlock(2030)));
}

TEST_F(SummerWriterTest, RefusesBadFilesAndLeavesThemAsTheyWere) {
    const auto block = *ChooseSummerBlock(2004);
    struct Case {
        std::string what;
        Bytes bytes;
        std::string message;  // part of the reason shown
    };
    Bytes zeroHeader = Noise(250000);
    // Zeros bytes 2 to 5 and leaves the rest as valid noise.
    std::fill(zeroHeader.begin() + 2, zeroHeader.begin() + 6, 0);
    Bytes versionZero = Noise(250000);
    versionZero[2] = 0;
    std::string texts = "Liesmich\r\nDies ist keine Programmierdatei.\r\n";
    while (texts.size() < 250000) texts += texts;
    texts.resize(250000);
    const Bytes textFile(texts.begin(), texts.end());
    const std::vector<Case> cases = {
        {"short by one byte", Noise(12637), "12637 Bytes"},
        {"tiny", Noise(3), "Datei beschädigt oder falsches Format!"},
        {"empty", Bytes{}, "0 Bytes"},
        {"bytes 2 to 5 zero", zeroHeader, "Datei beschädigt oder falsches Format!"},
        {"version byte zero", versionZero, "keine Programmierdatei"},
        {"text files", textFile, "keine Programmierdatei"},
        {"random bytes", Garbage(250000), "keine Programmierdatei"},
    };
    for (const Case& c : cases) {
        const fs::path p = Put("bad.big", c.bytes);
        // anySize is set, so the size rows (12637 and empty) still fail even when sizes are not
        // enforced.
        const SummerWriteResult r = WriteSummerTable(p, block, {.anySize = true});
        // bad.big is rewritten each round, and since no case may succeed, no bad.bak should ever
        // appear.
        EXPECT_FALSE(fs::exists(dir_ / "bad.bak")) << c.what << ": no backup of a refused file";
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.what << ": " << r.message;
        EXPECT_NE(r.message.find(p.string()), std::string::npos) << "message names the file";
        EXPECT_EQ(Read(p), c.bytes) << c.what << ": file changed";
    }
}

TEST_F(SummerWriterTest, RefusesReadOnlyMissingAndNonFiles) {
    const auto block = *ChooseSummerBlock(2004);
    const Bytes before = Noise(250000);
    const fs::path ro = Put("ro.big", before);
    // Read-only for everyone, so the writer has to refuse before it makes a backup or changes a
    // byte.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const SummerWriteResult r1 = WriteSummerTable(ro, block);
    EXPECT_FALSE(r1.ok);
    EXPECT_NE(r1.message.find("schreibgeschützt"), std::string::npos) << r1.message;
    EXPECT_EQ(Read(ro), before);

    const fs::path missing = dir_ / "missing.big";
    const SummerWriteResult r2 = WriteSummerTable(missing, block);
    EXPECT_FALSE(r2.ok);
    EXPECT_NE(r2.message.find("nicht gefunden"), std::string::npos) << r2.message;
    EXPECT_FALSE(fs::exists(missing)) << "the writer must never create a file";

    fs::create_directory(dir_ / "folder.big");
    // A folder whose name ends in .big must be refused with some message, not treated as a file.
    const SummerWriteResult r3 = WriteSummerTable(dir_ / "folder.big", block);
    EXPECT_FALSE(r3.ok);
    EXPECT_FALSE(r3.message.empty());
}

TEST_F(SummerWriterTest, BatchWritesEveryBigFileAndReportsEach) {
    const auto block = *ChooseSummerBlock(2012);
    const Bytes good = Noise(250000, 1);
    Bytes zeroHeader = Noise(250000, 2);
    std::fill(zeroHeader.begin() + 2, zeroHeader.begin() + 6, 0);
    // The extension .big is matched in any letter case. backup.bak, notes.txt, the extensionless
    // file "big" and the folder sub.big must be skipped and left alone.
    Put("b.BIG", good);
    Put("A.big", good);
    Put("c.Big", good);
    Put("short.big", Noise(5000));
    Put("zero.big", zeroHeader);
    Put("readme.big", Bytes(20000, ' '));
    Put("backup.bak", good);
    Put("notes.txt", good);
    Put("big", good);
    fs::create_directory(dir_ / "sub.big");

    std::vector<std::string> progress;
    const SummerBatchResult batch = WriteSummerTableBatch(
        dir_, block, [&](const SummerWriteResult& r, size_t done, size_t total) {
            progress.push_back(r.path.filename().string() + " " + std::to_string(done) + "/" +
                               std::to_string(total));
        });
    EXPECT_TRUE(batch.error.empty()) << batch.error;
    std::vector<std::string> names;
    for (const auto& r : batch.files) names.push_back(r.path.filename().string());
    // Results come in this name order, each with the full path in its message.
    EXPECT_EQ(names, (std::vector<std::string>{"A.big", "b.BIG", "c.Big", "readme.big", "short.big",
                                               "zero.big"}));
    EXPECT_EQ(progress.front(), "A.big 1/6");
    EXPECT_EQ(progress.back(), "zero.big 6/6");
    // short.big fails on size (the batch does not pass anySize), zero.big on its header and
    // readme.big as spaces. The three good files are written.
    EXPECT_EQ(batch.Written(), 3);
    EXPECT_EQ(batch.Failed(), 3);
    for (const auto& r : batch.files) {
        const bool shouldFail = r.path.filename() == "short.big" ||
                                r.path.filename() == "zero.big" ||
                                r.path.filename() == "readme.big";
        EXPECT_EQ(r.ok, !shouldFail) << r.path << ": " << r.message;
        EXPECT_NE(r.message.find(r.path.string()), std::string::npos) << r.message;
    }
    for (const char* name : {"A.big", "b.BIG", "c.Big"}) {
        EXPECT_EQ(Read(dir_ / name), WithTable(good, block)) << name;
    }
    EXPECT_EQ(Read(dir_ / "zero.big"), zeroHeader);
    EXPECT_EQ(Read(dir_ / "readme.big"), Bytes(20000, ' '));
    // A written file leaves its backup beside it under the same stem.
    EXPECT_EQ(Read(dir_ / "A.bak"), good);
    for (const char* name : {"backup.bak", "notes.txt", "big"}) {
        EXPECT_EQ(Read(dir_ / name), good) << name << " is not a programming file";
    }
}

TEST_F(SummerWriterTest, BatchReportsAnEmptyOrMissingFolder) {
    const auto block = *ChooseSummerBlock(2004);
    // A folder without any .big file counts as an error, just as a missing folder does, and both
    // give no file results.
    const SummerBatchResult empty = WriteSummerTableBatch(dir_, block);
    EXPECT_FALSE(empty.error.empty());
    EXPECT_TRUE(empty.files.empty());
    const SummerBatchResult missing = WriteSummerTableBatch(dir_ / "nowhere", block);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_TRUE(missing.files.empty());
}

}  // namespace
}  // namespace merlux
