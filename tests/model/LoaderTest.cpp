// The loader: image reading, header values, rejected files and what a failed load leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ModelFixture.h"
#include "base/CodePage.h"
#include "model/Decoders.h"
#include "model/LoadChecks.h"
#include "model/ProgImage.h"

namespace merlux {
namespace {

using nlohmann::json;
using namespace nlohmann::literals;
using namespace merlux::testing;
namespace o = merlux::offsets;

// Fixture for loader tests, with a helper that writes raw bytes to a file under the test temp
// directory. Writing the same name again overwrites the file.
class LoaderTest : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { UseNumberedTexts(); }
    std::filesystem::path dir_ = std::filesystem::path(::testing::TempDir()) / "model_loader";
    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Creating the directory on each call lets any test write first; an existing directory is
        // not an error.
        std::filesystem::create_directories(dir_);
        auto p = dir_ / name;
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned and opened.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return p;
    }
};

// Only the first 200 bytes are kept. The rest of the image reads as zeros, so the name is empty
// and the zero panel-type byte selects Volmar 1000.
TEST_F(LoaderTest, ShortFileReadsZeroFilledLongFileIsCut) {
    auto bytes = Build(json{{"installationName", "Süd"}});
    std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + 200);
    LoadResult r = OpenProgrammingFile(Write("short.big", shortFile));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.installation->image->Bytes().size(), kImageSize);
    EXPECT_EQ(r.installation->header.installationName, "");
    EXPECT_EQ(r.installation->header.panelType, kVolmar1000);  // byte 245898 reads 0

    auto longFile = bytes;
    // 300000 bytes are cut back to kImageSize on reading, and the name from the front of the file
    // survives.
    longFile.resize(300000, 0xEE);
    auto read = ReadProgrammingFileBytes(Write("long.big", longFile));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), kImageSize);
    r = OpenProgrammingFile(Write("long.big", longFile));
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.installation->header.installationName, "Süd");
}

// These files load successfully, but FileOddity describes what is unusual. Each expected fragment
// must appear, and the string is empty exactly when none is expected.
TEST_F(LoaderTest, OddFilesOpenButSayWhatIsOdd) {
    const auto good = Build();
    auto unknownType = good;
    unknownType[o::kPanelType] = 7;
    auto longFile = good;
    // One byte more than the 250000-byte image.
    longFile.resize(250001, 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> says;  // empty: nothing odd
    };
    const std::vector<Case> cases = {
        {"sound file", good, {}},
        {"ten bytes", std::vector<uint8_t>(10, 0x03), {"unvollständig", "10 von 250000"}},
        {"one byte too many", longFile, {"zu groß", "250001 Bytes"}},
        {"unknown panel type", unknownType, {"[1460]", "[1464] 7"}},
    };
    for (const Case& c : cases) {
        const LoadResult r = OpenProgrammingFile(Write("odd.big", c.bytes));
        ASSERT_TRUE(r.Ok()) << c.what << ": odd files still open";
        const std::string odd = FileOddity(*r.installation);
        EXPECT_EQ(odd.empty(), c.says.empty()) << c.what << ": " << odd;
        for (const auto& part : c.says) {
            EXPECT_NE(odd.find(part), std::string::npos) << c.what << ": " << odd;
        }
    }
    // An empty installation comes from no file, so nothing is reported.
    EXPECT_EQ(FileOddity(Installation::Empty()), "") << "no file, nothing odd";
}

// What makes a decoded file no programming file, and what does not: the examples and a
// short file of a sound installation (read with the rest as zeros) are plausible; a text,
// random bytes and out-of-range number bases are not, each with its reason.
TEST_F(LoaderTest, PlausibilityNamesWhyAFileIsNoProgrammingFile) {
    // Reads a whole file; a missing file yields an empty vector.
    const auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    const std::filesystem::path examples = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples";
    std::vector<uint8_t> cut = read(examples / "volmar3000.big");
    // The first 200000 bytes of a sound file still pass, since the rest reads as zeros.
    cut.resize(200000);
    std::vector<uint8_t> random(kImageSize);
    // A fixed seed makes the random bytes the same on every run; each byte takes bits 16 to 23 of
    // the next state.
    uint32_t seed = 12345;
    for (uint8_t& b : random) b = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    // Keeps the version byte off 0, which the loader refuses, so the bytes have a chance to
    // decode.
    random[o::kFileVersion] = 77;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> faults;  // texts the faults begin with; empty: plausible
    };
    // Each fault must start with the text number and the value it reports. Group base 746 reports
    // 746, while the described control base 899 and alarm base 745 report 900 and 746.
    const std::vector<Case> cases = {
        {"maximal example", read(examples / "maximal.big"), {}},
        {"Volmar 1000 example", read(examples / "volmar1000.big"), {}},
        {"short sound file", cut, {}},
        {"groups from 256", Build({{"groupBase", 256}}), {}},
        {"groups from 746", Build({{"groupBase", 746}}), {"[1461] 746"}},
        {"controls from 900", Build({{"controlBase", 899}}), {"[1462] 900"}},
        {"alarms from 746", Build({{"alarmBase", 745}}), {"[1463] 746"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LoadResult r = OpenProgrammingImage(c.bytes);
        ASSERT_TRUE(r.Ok()) << "the loader still decodes it";
        const std::vector<std::string> faults = PlausibilityFaults(*r.installation);
        ASSERT_EQ(faults.size(), c.faults.size()) << PlausibilityText(*r.installation);
        for (size_t i = 0; i < faults.size(); ++i) {
            // rfind with start 0 matches only at position 0, which makes it a starts-with test.
            EXPECT_EQ(faults[i].rfind(c.faults[i], 0), 0u) << faults[i];
        }
    }
    // A text renamed .big: its bytes read as number bases and texts (as the README does).
    const LoadResult text =
        OpenProgrammingImage(read(std::filesystem::path(MERLUX_SOURCE_DIR) / "README.md"));
    ASSERT_TRUE(text.Ok());
    const std::string why = PlausibilityText(*text.installation);
    // The README's bytes, read as a header, must at least produce faults 1461 and 1466.
    EXPECT_NE(why.find("[1461] "), std::string::npos) << why;
    EXPECT_NE(why.find("[1466] "), std::string::npos) << why;
    // Random bytes are refused by the loader or, when they decode, by plausibility.
    const LoadResult noise = OpenProgrammingImage(random);
    // Random bytes may fail to load; if they do load, plausibility must begin with fault 1460.
    if (noise.Ok()) {
        EXPECT_EQ(PlausibilityText(*noise.installation).rfind("[1460]: ", 0), 0u);
    }
}

// Every refused file reports text 85, a stage, a non-empty reason and a mask of tables to reset.
// lastFileSet is true only for decode failures.
TEST_F(LoaderTest, RejectedFilesReportText85AndTheTablesTheyReset) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool onDisk;
        LoadStage stage;
        uint32_t mustReset;
    };
    auto version0 = Build();
    version0[o::kFileVersion] = 0;
    auto line129 = Build(R"({"places": [{"place": 1, "lines": [{"count": 129}]}]})"_json);
    // 28 lines of 127 ask for 3556 elements; the regions hold 3048.
    json places = json::array();
    // Places 1 to 7, four lines each, make the 28 full lines.
    for (int p = 1; p <= 7; ++p) {
        places.push_back(json::parse(R"({"lines": [{"count": 127}, {"count": 127}, {"count": 127},
            {"count": 127}]})"));
        places.back()["place"] = p;
    }
    auto tooMany = Build(json{{"places", places}});
    // The empty file is read as all zeros, so it fails at the version check, not at reading. Only
    // the missing file fails at Read.
    const Case cases[] = {
        {"version byte 0", version0, true, LoadStage::Version, kResetOutputs | kResetLinks},
        {"empty file", {}, true, LoadStage::Version, kResetControls},
        {"line count above 128", line129, true, LoadStage::Decode,
         kResetElements | kResetGroups | kResetOutputs},
        {"more elements than the regions hold", tooMany, true, LoadStage::Decode,
         kResetElements | kResetDetectorList},
        {"missing file", {}, false, LoadStage::Read, kResetOutputs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = c.onDisk ? Write("bad.big", c.bytes) : dir_ / "does-not-exist.big";
        LoadResult r = OpenProgrammingFile(path);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.failure->textNumber, 85);
        EXPECT_EQ(r.failure->Message(), "[85]");
        EXPECT_EQ(r.failure->stage, c.stage);
        // The & test requires the listed reset bits but allows more.
        EXPECT_EQ(r.failure->reset & c.mustReset, c.mustReset);
        EXPECT_FALSE(r.failure->reason.empty());
        EXPECT_EQ(r.failure->lastFileSet, c.stage == LoadStage::Decode);
    }
}

// A failed load is applied to the previous model, and only the tables in the failure's reset mask
// are emptied.
TEST_F(LoaderTest, AFailedLoadLeavesThePreviousModelWithItsResetTablesEmpty) {
    const Installation previous = LoadDescribed(R"({
        "places": [{"place": 1, "lines": [{"elements": [{"type": 2, "group": 1}]}]}],
        "groups": [{"index": 1, "text": "Halle"}],
        "links": [{"number": 1, "kind": 9, "source": 1}],
        "outputs": [{"type": 0, "number": 1, "sourceKind": 2, "source": 1}]})"_json);
    ASSERT_EQ(previous.elements.size(), 1u);

    auto version0 = Build();
    version0[o::kFileVersion] = 0;
    LoadResult r = OpenProgrammingImage(version0);
    ASSERT_FALSE(r.Ok());
    // The version failure resets outputs and links, while elements, groups and the header's file
    // version stay as before.
    Installation after = ApplyFailedLoad(previous, *r.failure);
    EXPECT_EQ(after.elements.size(), 1u);  // elements and groups stay
    EXPECT_EQ(after.usedGroups, 1);
    EXPECT_TRUE(after.outputs.empty());
    EXPECT_EQ(after.linkCount, 0);
    EXPECT_EQ(after.controls[0].kind, 0);
    EXPECT_EQ(after.header.fileVersion, previous.header.fileVersion);

    // A line count of 200 exceeds 128, so decoding fails. Elements, groups, free numbers and the
    // detector list are all cleared, and the free list is not refilled.
    auto bad = Build(R"({"places": [{"place": 1, "lines": [{"count": 200}]}]})"_json);
    r = OpenProgrammingImage(bad);
    ASSERT_FALSE(r.Ok());
    after = ApplyFailedLoad(previous, *r.failure);
    EXPECT_TRUE(after.elements.empty());
    EXPECT_EQ(after.usedGroups, 0);
    EXPECT_EQ(after.freeGroups.size(), 0u);
    EXPECT_EQ(after.Group(1).columns[0], "0");
    EXPECT_TRUE(after.detectorList.empty());
}

TEST_F(LoaderTest, ExactlyFullElementRegionsLoad) {
    json places = json::array();
    for (int p = 1; p <= 12; ++p) {
        places.push_back(json::parse(R"({"lines": [
            {"generate": {"count": 127, "text": "E {line}/{pos}"}}, {},
            {"generate": {"count": 127, "text": "E {line}/{pos}"}}, {}]})"));
        places.back()["place"] = p;
    }
    const Installation m = LoadDescribed(json{{"places", places}});
    ASSERT_EQ(m.elements.size(), 3048u);
    const Element& last = m.elements.back();
    // The last element sits on place 12's third line: 4*11 + 3 = 47. Its sequence is 3047, since
    // sequences start at 0.
    EXPECT_EQ(last.line, 47);
    EXPECT_EQ(last.pos, 127);
    EXPECT_EQ(last.sequence, 3047);
    EXPECT_EQ(last.text.substr(0, 10), "E 47/127  ");
}

// Each case patches header bytes into a default image and may pass the previous panel type.
TEST_F(LoaderTest, HeaderValues) {
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::vector<uint8_t>>> patches;
        std::string previous;
        long groupBase, controlBase, alarmBase;
        std::string panelType;
        int placesRead;
    };
    // Group base bytes are high byte first: 00 01 gives 1 and 01 00 gives 256. Control bytes 00 01
    // read 0, and alarm bytes 00 65 read 100.
    const Case cases[] = {
        {"group base 00 01", {{o::kGroupBase, {0, 1}}}, "", 1, 0, 0, kVolmar3000, 12},
        {"group base 01 00", {{o::kGroupBase, {1, 0}}}, "", 256, 0, 0, kVolmar3000, 12},
        {"control base 00 01",
         {{o::kControlBase, {0, 1}}, {o::kAlarmBase, {0, 0x65}}},
         "",
         1,
         0,
         100,
         kVolmar3000,
         12},
        {"panel type 0", {{o::kPanelType, {0}}}, "", 1, 0, 0, kVolmar1000, 4},
        {"panel type 2 on the first file", {{o::kPanelType, {2}}}, "", 1, 0, 0, "", 12},
        {"panel type 2 after a Volmar 1000",
         {{o::kPanelType, {2}}},
         kVolmar1000,
         1,
         0,
         0,
         kVolmar1000,
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = Build();
        // Each patch overwrites the built image at its offset.
        for (const auto& [off, b] : c.patches) std::copy(b.begin(), b.end(), bytes.begin() + off);
        const Installation m = Load(bytes, c.previous);
        EXPECT_EQ(m.header.groupBase, c.groupBase);
        EXPECT_EQ(m.header.controlBase, c.controlBase);
        EXPECT_EQ(m.header.alarmBase, c.alarmBase);
        EXPECT_EQ(m.header.panelType, c.panelType);
        EXPECT_EQ(static_cast<int>(m.places.size()), c.placesRead);
    }
}

// The name field is 64 bytes. Seventy 'A's are written, so the result must stop at 14 'A's, the ü
// and 49 more 'A's.
TEST_F(LoaderTest, InstallationNameStopsAtZeroOrAfter64Bytes) {
    auto bytes = Build(json{{"installationName", "Ölmühle"}});
    EXPECT_EQ(Load(bytes).header.installationName, "Ölmühle");
    std::fill(bytes.begin() + o::kInstallationName, bytes.begin() + o::kInstallationName + 70, 'A');
    bytes[o::kInstallationName + 14] = 0x81;  // ü (the input flags lie inside the 64 bytes)
    const std::string name = Load(bytes).header.installationName;
    EXPECT_EQ(name, std::string(14, 'A') + "ü" + std::string(49, 'A'));
}

TEST_F(LoaderTest, ManualAlarmsInfoTextsAndTimeProgramme) {
    auto bytes = Build(R"({
        "manualAlarms": [{"index": 2, "number": 7, "text": "Räumung"}],
        "infoTexts": ["Feuer: Tür öffnen"],
        "timeProgram": [{"hour": 6, "minute": 5, "day": 8}, {"hour": 18, "minute": 30, "day": 9}]
    })"_json);
    // Manual-alarm texts are Windows-1252: 0x84 is „ there, not ä.
    bytes[o::kManualAlarmTexts + 42 * 2] = 0x84;
    const Installation m = Load(bytes);
    // Index 2 lands in entry 1. Entry 0 stays number 0 and counts as unused.
    EXPECT_EQ(m.manualAlarms[0].number, 0);
    EXPECT_FALSE(m.manualAlarms[0].Used());
    EXPECT_EQ(m.manualAlarms[1].number, 7);
    // Manual-alarm texts are padded with spaces to 40 bytes.
    EXPECT_EQ(m.manualAlarms[1].text, "Räumung" + std::string(33, ' '));
    // The third entry's text starts at 42 * 2, so records are 42 bytes apart. U+201E takes three
    // bytes in UTF-8.
    EXPECT_EQ(m.manualAlarms[2].text.substr(0, 3), "\u201E");
    EXPECT_EQ(m.infoTexts[0].size(), 160u + 2u);  // ü and ö take two bytes each in UTF-8
    EXPECT_EQ(m.infoTexts[1], std::string(160, '\0'));
    ASSERT_EQ(m.timeProgram.entries.size(), 2u);
    EXPECT_TRUE(m.timeProgram.complete);
    EXPECT_EQ(m.timeProgram.entries[0].TimeText(), "06:05");
    // Day 8 reads Mo-Fr, and day 9 has no day text.
    EXPECT_EQ(m.timeProgram.entries[0].DayText(), "Mo-Fr");
    EXPECT_EQ(m.timeProgram.entries[1].DayText(), "");

    // 128 entries without a 255: all read, not complete.
    auto full = Build();
    // Writes 128 three-byte entries of 1s, so no 255 ends the list.
    for (size_t i = 0; i < 3 * 128; ++i) full[o::kTimeProgram + i] = 1;
    const Installation f = Load(full);
    EXPECT_EQ(f.timeProgram.entries.size(), 128u);
    EXPECT_FALSE(f.timeProgram.complete);
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// OEM fields against a byte-by-byte conversion: runs of plain ASCII broken by a high byte
// at every place of an eight-byte window, every byte value, and fields reaching past the
// end of the image (the part outside reads as zeros).
TEST(ProgImageText, OemFieldsConvertEveryByteWhereverItStands) {
    // A reference converter that maps each byte alone through Cp850ToUnicode and then appends the
    // zeros expected for the part outside the image.
    auto plain = [](std::span<const uint8_t> bytes, size_t zeros) {
        std::string s;
        for (uint8_t b : bytes) AppendUtf8(s, Cp850ToUnicode(b));
        return s + std::string(zeros, '\0');
    };
    std::vector<uint8_t> bytes(kImageSize, 'a');
    // Bytes 1000 to 1255 hold every byte value once.
    for (size_t i = 0; i < 256; ++i) bytes[1000 + i] = static_cast<uint8_t>(i);
    // Each window at 2000 + 20*at puts 0x81 at offset at, so lengths 1, 7, 8, 9 and 17 cover the
    // high byte before, inside and past the first eight bytes.
    for (size_t at = 0; at < 9; ++at) bytes[2000 + 20 * at + at] = 0x81;  // "ü" at offset `at`
    bytes[kImageSize - 3] = 0x84;                                         // "ä" near the end
    const ProgImage image = ProgImage::FromBytes(bytes);
    const std::span<const uint8_t> all(bytes);
    EXPECT_EQ(image.OemText(1000, 256), plain(all.subspan(1000, 256), 0));
    for (size_t at = 0; at < 9; ++at) {
        for (size_t length : {1u, 7u, 8u, 9u, 17u}) {
            const size_t offset = 2000 + 20 * at;
            EXPECT_EQ(image.OemText(offset, length), plain(all.subspan(offset, length), 0))
                << "high byte at " << at << ", length " << length;
        }
    }
    // A 40-byte field starting 5 bytes before the end converts those 5 bytes and adds 35 zeros.
    EXPECT_EQ(image.OemText(kImageSize - 5, 40), plain(all.subspan(kImageSize - 5, 5), 35));
    // A field wholly past the end reads as zeros only.
    EXPECT_EQ(image.OemText(kImageSize + 10, 4), std::string(4, '\0'));
}

}  // namespace
}  // namespace merlux
