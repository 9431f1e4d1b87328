// langtool end to end: libraries it builds read back text for text through the program's
// own loader, sources that the loader could not read back are refused without a file, and
// the layout dodges the byte patterns the loader would stumble on.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "LangToolRun.h"
#include "base/Files.h"
#include "base/LangSource.h"
#include "base/LangText.h"
#include "base/PeStrings.h"
#include "tools/langtool/PeStringLibrary.h"

using namespace merlux;
using namespace merlux::langtool;
using merlux::testing::RunLangtool;
using merlux::testing::ScratchDir;

namespace {

// A source of texts 0..last with umlauts, escapes, blanks at both ends and the longest
// allowed text, lines in shuffled order.
std::map<int, std::string> SampleTexts(int last) {
    std::map<int, std::string> texts;
    const char* words[] = {"Meldergruppe", "Störung", "Abschaltung",      "Grüße",  "ÄÖÜäöüß",
                           "é ÿ ©",        "a\\b",    "Zeile 1\nZeile 2", " Rand ", "|---- Platz"};
    // The fixed seed gives the same texts on every run, so failures repeat.
    std::mt19937 rng(7);
    for (int n = 0; n <= last; ++n) {
        // Each text joins one to four words, so the set covers umlauts, an escaped backslash, an
        // embedded newline and blanks at both ends.
        std::string t = words[rng() % 10];
        for (unsigned k = rng() % 4; k > 0; --k) t += std::string(" ") + words[rng() % 10];
        texts[n] = t;
    }
    texts[1] = "Merlux";
    // 255 characters is the longest text accepted; 256 is refused among the refusal cases. With
    // last 0 this replaces text 0, and text 1 lies beyond last, so the table holds two texts.
    texts[last / 2] = std::string(255, 'x');
    return texts;
}

// Backslash and newline become the two escapes the source format reads; every other byte, UTF-8
// included, passes through unchanged.
std::string Escape(const std::string& t) {
    std::string out;
    for (char c : t) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// The source opens with a comment and a blank line, ends lines with CRLF and lists numbers out of
// order, and the readback tests require the tool to accept all of that.
std::string SourceOf(const std::map<int, std::string>& texts, bool shuffled = true) {
    std::vector<std::pair<int, std::string>> lines(texts.begin(), texts.end());
    if (shuffled) std::shuffle(lines.begin(), lines.end(), std::mt19937(3));
    std::string src = "# sample\n\n";
    for (const auto& [n, t] : lines) src += std::to_string(n) + "\t" + Escape(t) + "\r\n";
    return src;
}

// Runs the same parse and library build as langtool but in-process, so the layout tests can look
// at the bytes; a parse or build error fails the test.
std::vector<uint8_t> Build(const std::map<int, std::string>& texts) {
    const SourceTable table = ParseLangSource(SourceOf(texts), true);
    EXPECT_EQ(table.error, "");
    std::map<int, std::u16string> strings;
    for (const auto& [n, e] : table.entries) strings[n] = e.text;
    const LibraryResult lib = BuildStringLibrary(strings, kLanguageGerman);
    EXPECT_EQ(lib.error, "");
    return lib.bytes;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before the shift, so a byte of 0x80 or more is not shifted into the
    // sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

// The n-th resource data entry (RVA, size) of a library langtool wrote.
std::pair<uint32_t, uint32_t> DataEntry(const std::vector<uint8_t>& b, size_t blocks, size_t n) {
    // Standard resource layout from .rsrc at 0x200: a root directory with one type entry (16 + 8),
    // the type's directory (16) with one 8-byte entry per block, then a one-entry language
    // directory per block (24). The 16-byte data entries follow, so for 2 blocks they start at
    // 0x200 + 104.
    const size_t entries = 0x200 + 24 + 16 + 8 * blocks + 24 * blocks;
    // Each data entry begins with its RVA, followed by its size.
    return {U32(b, entries + 16 * n), U32(b, entries + 16 * n + 4)};
}

// Checks both readers: the sequential loader must give exactly the texts up to the highest number
// allowed, and the by-id reader must give the same map.
void ExpectReadsBack(const std::vector<uint8_t>& bytes, const std::map<int, std::string>& texts) {
    const auto table = ParseLanguageTable(bytes, kLangTextCount - 1);
    ASSERT_TRUE(table.has_value());
    ASSERT_EQ(table->size(), texts.size());
    for (const auto& [n, t] : texts) EXPECT_EQ((*table)[size_t(n)], t) << "text " << n;
    const auto byId = ReadPeStringTable(bytes);
    ASSERT_TRUE(byId.has_value());
    EXPECT_EQ(*byId, texts);
}

}  // namespace

TEST(LangTool, LibraryReadsBackThroughTheLoader) {
    ScratchDir dir;
    // 300 texts end inside a block, 319 fill the last block to its end.
    for (int last : {0, 15, 16, 300, 319}) {
        // Blocks hold 16 texts. Last 15 fills the first block exactly, last 16 opens a second
        // block with one text, and last 0 gives text 0 plus text 1.
        const auto texts = SampleTexts(last);
        const auto src = dir.Write("t.txt", SourceOf(texts));
        const auto out = dir.Path() / "lang_test.dll";
        const auto run = RunLangtool(src.string() + " " + out.string());
        ASSERT_EQ(run.exitCode, 0) << run.Output();

        LangTable table;
        ASSERT_TRUE(LoadLanguageFile(dir.Path(), "lang_test.dll", table));
        // Every number up to the table size is checked, so numbers past the source must read as
        // empty.
        for (int n = 0; n < kLangTextCount; ++n) {
            const auto it = texts.find(n);
            EXPECT_EQ(table[n], it == texts.end() ? "" : it->second)
                << "last " << last << " text " << n;
        }
        EXPECT_EQ(ReadLanguageText(1, dir.Path(), "lang_test.dll"), "Merlux");
        const auto bytes = ReadWholeFile(out);
        ASSERT_TRUE(bytes);
        ExpectReadsBack(*bytes, texts);
    }
}

// Two runs of one source must match byte for byte, so nothing in the output may vary from run to
// run.
TEST(LangTool, SameSourceGivesSameBytes) {
    ScratchDir dir;
    const auto src = dir.Write("t.txt", SourceOf(SampleTexts(40)));
    const auto a = dir.Path() / "a.dll", b = dir.Path() / "b.dll";
    ASSERT_EQ(RunLangtool(src.string() + " " + a.string()).exitCode, 0);
    ASSERT_EQ(RunLangtool(src.string() + " " + b.string()).exitCode, 0);
    EXPECT_EQ(*ReadWholeFile(a), *ReadWholeFile(b));
}

// Each case must end with exit code 2, no output file, and a message holding the source path
// followed by the line of the fault.
TEST(LangTool, RefusesWhatTheLoaderCouldNotReadBack) {
    struct Case {
        const char* fault;
        std::string source;
        const char* flags;
        const char* line;  // the line the message must name
    };
    const std::string ok = "0\tDeutsch\n1\tMerlux\n";
    // The --sparse cases allow gaps in the numbers, yet they still refuse over-long texts,
    // characters beyond the basic plane and repeated numbers.
    const Case cases[] = {
        {"gap ends the table", ok + "3\tDrei\n", "", ":3:"},
        {"text longer than 255", ok + "2\t" + std::string(256, 'a') + "\n", "", ":3:"},
        {"euro sign", ok + "2\t5 \xE2\x82\xAC\n", "", ":3:"},
        {"typographic quote", ok + "2\t\xE2\x80\x9Eja\xE2\x80\x9C\n", "", ":3:"},
        {"U+0100", ok + "2\t\xC4\x80\n", "", ":3:"},
        {"C1 control read back as another 1252 character", ok + "2\t\xC2\x80\n", "", ":3:"},
        {"NUL", ok + std::string("2\ta\0b\n", 6), "", ":3:"},
        {"duplicate number", ok + "1\tNochmal\n", "", ":3:"},
        {"no tab", ok + "2 Zwei\n", "", ":3:"},
        {"number not decimal", ok + "x2\tZwei\n", "", ":3:"},
        {"negative number", ok + "-2\tZwei\n", "", ":3:"},
        {"beyond the table", ok + "1601\tZu weit\n", "", ":3:"},
        {"empty text ends the table", ok + "2\t\n", "", ":3:"},
        {"unknown escape", ok + "2\ta\\tb\n", "", ":3:"},
        {"backslash at the end", ok + "2\tab\\\n", "", ":3:"},
        {"malformed UTF-8", ok + "2\t\xC3(\n", "", ":3:"},
        {"latin-1 bytes instead of UTF-8", ok + "2\tSt\xF6rung\n", "", ":3:"},
        {"text 0 with a 0xE4 byte where the loader looks for another entry",
         "0\tAbc\xC3\xA4\n1\tMerlux\n", "", ":1:"},
        {"empty source", "# nothing\n", "", ":1:"},
        {"sparse: too long", "8\t" + std::string(300, 'a') + "\n", "--sparse", ":1:"},
        {"sparse: beyond the basic plane", "8\t\xF0\x9F\x94\xA5\n", "--sparse", ":1:"},
        {"sparse: duplicate", "8\ta\n8\tb\n", "--sparse", ":2:"},
    };
    // One folder serves all cases, and bad.txt is overwritten each time.
    ScratchDir dir;
    for (const Case& c : cases) {
        const auto src = dir.Write("bad.txt", c.source);
        const auto out = dir.Path() / "bad.dll";
        const auto run =
            RunLangtool(std::string(c.flags) + " " + src.string() + " " + out.string());
        EXPECT_EQ(run.exitCode, 2) << c.fault << ": " << run.Output();
        EXPECT_FALSE(std::filesystem::exists(out)) << c.fault;
        EXPECT_NE(run.Output().find(src.string() + c.line), std::string::npos)
            << c.fault << ": " << run.Output();
        // Nothing half-written is left beside the target either.
        for (const auto& f : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(f.path().extension().string().find(".tmp"), std::string::npos) << c.fault;
    }
}

// A refused run must leave a library written earlier to the same path byte for byte as it was.
TEST(LangTool, RefusalLeavesAnEarlierLibraryAlone) {
    ScratchDir dir;
    const auto out = dir.Path() / "keep.dll";
    const auto good = dir.Write("good.txt", "0\tDeutsch\n1\tMerlux\n");
    ASSERT_EQ(RunLangtool(good.string() + " " + out.string()).exitCode, 0);
    const auto before = ReadWholeFile(out);
    // Text 1 is missing here, a gap that gets the run refused.
    const auto bad = dir.Write("bad.txt", "0\tDeutsch\n2\tLücke\n");
    EXPECT_EQ(RunLangtool(bad.string() + " " + out.string()).exitCode, 2);
    EXPECT_EQ(ReadWholeFile(out), before);
}

// In sparse mode ids keep their own numbers, and 4000 lies well past the 1601 refused in
// sequential mode. The empty text 209 is accepted but does not come back among the strings read.
TEST(LangTool, SparseLibraryKeepsIdsAndEmptyTexts) {
    ScratchDir dir;
    const auto src = dir.Write("s.txt",
                               "229\tLoop Computer%1s|-Loop Computer\n8\tZone\n209\t\n"
                               "4000\tWeit oben\n");
    const auto out = dir.Path() / "Lang_9.dll";
    const auto run = RunLangtool("--sparse --language 1033 " + src.string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.Output();
    const auto strings = ReadPeStringTable(*ReadWholeFile(out));
    ASSERT_TRUE(strings);
    const std::map<int, std::string> expected{
        {8, "Zone"}, {229, "Loop Computer%1s|-Loop Computer"}, {4000, "Weit oben"}};
    EXPECT_EQ(*strings, expected);
}

// Libraries read by id are decoded as UTF-16: their labels may use letters beyond
// Latin-1, which the sequential table still refuses.
TEST(LangTool, SparseLibraryTakesTheBasicPlane) {
    ScratchDir dir;
    const auto src = dir.Write("cz.txt", "228\tÚstředna%1s|-Ústředna\n217\tCzujka ręczna\n");
    const auto out = dir.Path() / "Lang_1029.dll";
    const auto run = RunLangtool("--sparse --language 1029 " + src.string() + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.Output();
    const auto strings = ReadPeStringTable(*ReadWholeFile(out));
    ASSERT_TRUE(strings);
    EXPECT_EQ(strings->at(228), "Ústředna%1s|-Ústředna");
    EXPECT_EQ(strings->at(217), "Czujka ręczna");

    // The same word in a sequential table is refused, and the message names U+0159, the first
    // character the loader could not read back.
    const auto table = dir.Write("t.txt", "0\tÚstředna\n");
    const auto refused = RunLangtool(table.string() + " " + (dir.Path() / "t.dll").string());
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.Output().find("U+0159"), std::string::npos) << refused.Output();
}

// No arguments, a source only, a non-numeric language, an unknown flag and a missing source must
// all give exit code 2.
TEST(LangTool, UsageErrorsWriteNothing) {
    ScratchDir dir;
    const auto src = dir.Write("t.txt", "0\ta\n");
    for (const std::string& args :
         {std::string(""), src.string(), "--language x " + src.string() + " o.dll",
          "--bogus " + src.string() + " o.dll", (dir.Path() / "missing.txt").string() + " o.dll"}) {
        EXPECT_EQ(RunLangtool(args).exitCode, 2) << args;
    }
    // The relative o.dll resolves against the working directory, which is where a stray write
    // would land.
    EXPECT_FALSE(std::filesystem::exists("o.dll"));
}

// A block of exactly 1252 bytes would put E4 04 into its size field; langtool counts the
// following "PA" into the block instead.
TEST(LangToolLayout, BlockSizeThatWouldReadAsCodePage) {
    auto texts = SampleTexts(20);
    // Each string entry is a 2-byte length plus 2 bytes per character. So 16 × 2 + 610 × 2 = 1252,
    // the size that must be avoided. Texts 16 to 20 form a second block.
    for (int n = 0; n < 16; ++n) texts[n] = std::string(n == 1 ? 0 : 38, 'a');
    texts[1] = "Merlux" + std::string(40 - 6, 'b');  // 15 × 38 + 40 = 610 characters
    const auto bytes = Build(texts);
    ASSERT_FALSE(bytes.empty());
    // 1254 is the 1252 bytes plus the two bytes of "PA" counted into the block.
    EXPECT_EQ(DataEntry(bytes, 2, 0).second, 1254u);
    // 0x200 + 104 is where the data entries of two blocks begin (see DataEntry).
    EXPECT_TRUE(StrayCodePagePairs(bytes, 0x200 + 24 + 16 + 16 + 48, 2).empty());
    ExpectReadsBack(bytes, texts);
}

// Block 9 would start at RVA 0x104E4, whose low word reads as the code page; langtool
// moves it by the two bytes of "PA".
TEST(LangToolLayout, BlockStartThatWouldReadAsCodePage) {
    std::map<int, std::string> texts;
    // 144 texts of 255 characters make nine full blocks of 16 × 2 + 16 × 510 = 8192 bytes each.
    // The next line then shortens block 1.
    for (int n = 0; n < 144; ++n) texts[n] = std::string(255, char('a' + n % 26));
    // Block 1 holds 2422 characters: 40 + 48 × 9 + (32 + 4844) + 7 × 8192 = 0xF4E4.
    for (int n = 0; n < 16; ++n) texts[n] = std::string(n < 6 ? 152 : 151, 'q');
    const auto bytes = Build(texts);
    ASSERT_FALSE(bytes.empty());
    // Block 9 is data entry 8, and its RVA lands two bytes past 0x104E4.
    EXPECT_EQ(DataEntry(bytes, 9, 8).first, 0x104E6u);
    // Same data-entry offset formula as DataEntry, here for nine blocks.
    EXPECT_TRUE(StrayCodePagePairs(bytes, 0x200 + 24 + 16 + 72 + 216, 9).empty());
    ExpectReadsBack(bytes, texts);
}

TEST(LangToolLayout, RandomTablesNeverCarryAStrayCodePage) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::map<int, std::string> texts;
        // Each round has 1 to 1401 texts, so the block count ranges from 1 to 88.
        const int last = int(rng() % 1401);
        for (int n = 0; n <= last; ++n) {
            // Mostly short texts, now and then a long one, with many "ä" (byte E4).
            const size_t length = rng() % 8 == 0 ? 1 + rng() % 255 : 1 + rng() % 40;
            std::string t;
            for (size_t k = 0; k < length; ++k) t += rng() % 2 ? "\xC3\xA4" : "e";
            texts[n] = t;
        }
        // Text 0 stays free of "ä", since a 0xE4 byte in text 0 is refused outright.
        texts[0] = "Deutsch";
        const auto bytes = Build(texts);
        ASSERT_FALSE(bytes.empty()) << round;
        // Last 20, for example, gives 2 blocks.
        const size_t blocks = size_t(last / 16 + 1);
        EXPECT_TRUE(
            StrayCodePagePairs(bytes, 0x200 + 40 + 8 * blocks + 24 * blocks, blocks).empty());
        ExpectReadsBack(bytes, texts);
    }
}
