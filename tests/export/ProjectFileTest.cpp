// The successor tool's project file read into the project model: header of versions 9
// and 10, history with its time rule, users, panels, groups, COM 1 texts, areas, process
// nodes, element records, and files that end anywhere.
#include <gtest/gtest.h>

#include "ProjectFileBuilder.h"
#include "export/ProjectFile.h"

namespace merlux {
namespace {

using testing::BuildProjectFile;
using testing::PjdFixture;

// 2024-03-05 14:07:30 UTC as seconds since 1970 and since 1992.
constexpr uint32_t kMarch2024 = 1709647650;
// 694224000 seconds lie between 1970 and 1992: 8035 days of 86400 seconds each.
constexpr uint32_t kSince1992 = kMarch2024 - 694224000;

PjdFixture FullProject(uint8_t version) {
    PjdFixture s;
    s.version = version;
    s.revision = 513;
    s.projectName = "Klinik Süd";
    // created counts from 1992 and is shown as 14:07:30, without the one-hour shift that the
    // history time of the same moment gets.
    s.created = kSince1992;
    // The CR LF in the description comes back as two spaces.
    s.history = {{"Erste\r\nVersion", "Meier", kMarch2024, 3, 12},
                 {"Zweite", "Ölz", kMarch2024 + 60, 4, 0}};
    s.templateName = "Vorlage A";
    // 70000 needs the three-byte user number.
    s.users = {{70000, 3, "Admin"}, {2, 1, "Service"}};
    s.networkKind = 1;
    testing::PjdFixturePanel p1;
    p1.number = 1;
    p1.fields = {11, 12, 13, 14};
    p1.name = "Haus 1";
    p1.groupCount = 2;
    p1.groups = {{"Flur", {1, 2, 3, 4, 5}}, {"Lager", {6, 7, 8, 9, 10}}};
    p1.com1 = "Drucker";
    testing::PjdFixturePanel p2;
    p2.number = 2;
    p2.name = "Haus 2";
    p2.groupCount = 1;
    p2.groups = {{"Keller", {0, 0, 0, 0, 1}}};
    p2.com1 = "PC";
    s.panels = {p1, p2};
    s.areas = {{"Bereich Nord", {1, 2, 3}}, {"Süd", {4, 5, 6}}};
    s.processNodes = {{1, 4, "Lüftung"}, {7, 2, "Aufzug Süd"}};
    // Two 36-byte records, the length that versions 9 and 10 expect.
    s.elements = {std::vector<uint8_t>(36, 0x11), std::vector<uint8_t>(36, 0x22)};
    return s;
}

class ExportProjectFileVersions : public ::testing::TestWithParam<int> {};

// The same fixture is read once with each header version, 9 and 10.
TEST_P(ExportProjectFileVersions, ReadsEveryPart) {
    const auto bytes = BuildProjectFile(FullProject(static_cast<uint8_t>(GetParam())));
    const ProjectModel m = ReadProjectFile(std::span<const uint8_t>(bytes));
    ASSERT_TRUE(m.hasHeader);
    EXPECT_EQ(m.formatVersion, GetParam());
    EXPECT_EQ(m.revision, 513);
    EXPECT_EQ(m.panelCount, 2);
    EXPECT_EQ(m.projectName, "Klinik Süd");
    EXPECT_EQ(m.createdText, "05.03.2024 14:07:30");
    ASSERT_EQ(m.history.size(), 2u);
    EXPECT_EQ(m.history[0].description, "Erste  Version");
    EXPECT_EQ(m.history[0].author, "Meier");
    // The history time is shifted by one hour, because early March is still winter time.
    EXPECT_EQ(m.history[0].timeText, "05.03.2024 15:07:30");
    EXPECT_EQ(m.history[0].version, "3.12");
    EXPECT_EQ(m.history[1].author, "Ölz");
    EXPECT_EQ(m.history[1].number, 2);
    EXPECT_EQ(m.templateName, "Vorlage A");
    ASSERT_EQ(m.users.size(), 2u);
    EXPECT_EQ(m.users[0].number, 70000u);
    EXPECT_EQ(m.users[0].flag, 3);
    EXPECT_EQ(m.users[1].name, "Service");
    EXPECT_EQ(m.networkKind, 1);
    ASSERT_EQ(m.panels.size(), 2u);
    EXPECT_EQ(m.panels[0].number, 1);
    // The panel number comes back as the first of the five fields.
    EXPECT_EQ(m.panels[0].fields, (std::array<int, 5>{1, 11, 12, 13, 14}));
    EXPECT_EQ(m.panels[0].name, "Haus 1");
    EXPECT_EQ(m.panels[0].groupCount, 2);
    // Every panel has 241 groups, however few of them are named.
    ASSERT_EQ(m.panels[0].groups.size(), 241u);
    EXPECT_EQ(m.panels[0].groups[1].name, "Lager");
    EXPECT_EQ(m.panels[0].groups[1].values, (std::array<int, 5>{6, 7, 8, 9, 10}));
    EXPECT_EQ(m.panels[1].groups[0].name, "Keller") << "second block after the longer last record";
    EXPECT_EQ(m.panels[0].com1Text, "Drucker");
    EXPECT_EQ(m.panels[1].com1Text, "PC");
    // At least two areas are required, and only the first two are compared.
    ASSERT_GE(m.areas.size(), 2u);
    EXPECT_EQ(m.areas[0].name, "Bereich Nord");
    EXPECT_EQ(m.areas[1].values, (std::array<int, 3>{4, 5, 6}));
    ASSERT_EQ(m.processNodes.size(), 2u);
    EXPECT_EQ(m.processNodes[0].name, "Lüftung");
    EXPECT_EQ(m.processNodes[1].number, 7);
    EXPECT_EQ(m.processNodes[1].type, 2);
    EXPECT_EQ(m.processNodes[1].name, "Aufzug Süd");
    // Both parameters are above 8, so the length is 36 in every run here.
    const size_t recordLength = GetParam() > 8 ? 36 : 31;
    EXPECT_EQ(m.elementRecordLength, static_cast<int>(recordLength));
    ASSERT_FALSE(m.elements.empty());
    EXPECT_EQ(m.elements[0].bytes, std::vector<uint8_t>(recordLength, 0x11));
}

INSTANTIATE_TEST_SUITE_P(Header, ExportProjectFileVersions, ::testing::Values(9, 10));

TEST(ExportProjectFile, ProcessNodesStayInTheirSection) {
    // Without nodes the panel records further on (COM 1 texts, panels) are not read as nodes.
    PjdFixture s = FullProject(10);
    // Without nodes, section 6 holds no data after its marker.
    s.processNodes.clear();
    const auto bytes = BuildProjectFile(s);
    const auto m = ReadProjectFile(std::span<const uint8_t>(bytes));
    EXPECT_TRUE(m.processNodes.empty());
    EXPECT_EQ(m.panels.size(), 2u);
}

TEST(ExportProjectFile, VersionPlacesTheProjectName) {
    // The same bytes read as the other version shift the name by one byte: guards the
    // offset 57 / 58 rule.
    for (uint8_t v : {9, 10}) {
        auto bytes = BuildProjectFile(FullProject(v));
        // Flipping the version byte at offset 6 makes the reader look for the name one byte away
        // from where it was written.
        bytes[6] = v == 9 ? 10 : 9;
        const auto m = ReadProjectFile(std::span<const uint8_t>(bytes));
        EXPECT_NE(m.projectName, "Klinik Süd") << int(v);
    }
}

TEST(ExportProjectFile, ElementRecordLengthFollowsTheVersion) {
    // Version to record length: 3 gives no records, 4 to 7 give 25, 8 gives 31, and 9 and up give
    // 36. The 72 element bytes then hold two whole records in each nonzero case, and a partial
    // third is not counted.
    const std::pair<int, int> cases[] = {{3, 0}, {4, 25}, {7, 25}, {8, 31}, {9, 36}, {14, 36}};
    for (auto [version, length] : cases) {
        PjdFixture s;
        s.version = static_cast<uint8_t>(version);
        s.elements = {std::vector<uint8_t>(72, 0x33)};
        const auto bytes = BuildProjectFile(s);
        const auto m = ReadProjectFile(std::span<const uint8_t>(bytes));
        EXPECT_EQ(m.elementRecordLength, length) << version;
        // With a zero length, no records are read.
        EXPECT_EQ(m.elements.size(), length ? static_cast<size_t>(72 / length) : 0u) << version;
    }
}

TEST(ExportProjectFile, CentralEuropeanTimeRule) {
    // 2024: last Sunday of March is the 31st, of October the 27th.
    struct Case {
        uint32_t t;
        const char* shown;
    };
    const Case cases[] = {
        {1704067200, "01.01.2024 01:00:00"},  // winter: +1
        {1711853999, "31.03.2024 03:59:59"},  // 02:59:59 on the day: still +1
        {1711854000, "31.03.2024 05:00:00"},  // 03:00:00: +2
        {1729994399, "27.10.2024 03:59:59"},  // 01:59:59: +2
        {1729994400, "27.10.2024 03:00:00"},  // 02:00:00: +1 again
        {1719792000, "01.07.2024 02:00:00"},  // summer
    };
    // The times in the inline comments are UTC, and the cases pin the switch to 03:00 UTC in March
    // and 02:00 UTC in October.
    for (const auto& c : cases) EXPECT_EQ(CentralEuropeanTimeText(c.t), c.shown) << c.t;
}

TEST(ExportProjectFile, EveryTruncationStopsQuietly) {
    const auto full = BuildProjectFile(FullProject(10));
    size_t lastHistory = 0;
    // Every length up to 400 bytes is tried, then every 97th length.
    for (size_t n = 0; n <= full.size(); n += (n < 400 ? 1 : 97)) {
        // A copy of exactly n bytes: reading past it shows up under the sanitizers.
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
        const auto m = ReadProjectFile(std::span<const uint8_t>(cut));
        // Keeping more bytes never yields fewer history entries, and no entry is kept without its
        // version, so reading stops between entries.
        EXPECT_GE(m.history.size(), lastHistory) << n;
        lastHistory = m.history.size();
        for (const auto& e : m.history) EXPECT_FALSE(e.version.empty()) << n;
    }
    // The last prefix tried still holds both entries.
    EXPECT_EQ(lastHistory, 2u);
}

TEST(ExportProjectFile, ForeignBytesGiveAnEmptyModel) {
    const std::vector<uint8_t> tiny = {1, 2, 3};
    const auto m = ReadProjectFile(std::span<const uint8_t>(tiny));
    EXPECT_FALSE(m.hasHeader);
    EXPECT_TRUE(m.panels.empty());
    // The path overload reports failure through an empty model and an error that names the file.
    const auto missing = ReadProjectFile(std::filesystem::path("/nonexistent/x.pjd"));
    EXPECT_FALSE(missing.model);
    EXPECT_NE(missing.error.find("x.pjd"), std::string::npos);
}

TEST(ExportProjectFile, JsonHoldsTheModel) {
    const auto bytes = BuildProjectFile(FullProject(10));
    const std::string json = ProjectModelToJson(ReadProjectFile(std::span<const uint8_t>(bytes)));
    for (const char* part :
         {"\"projectName\": \"Klinik Süd\"", "\"created\": \"05.03.2024 14:07:30\"",
          "\"com1\": \"Drucker\"", "{\"number\": 2, \"name\": \"Lager\", \"values\": [6,7,8,9,10]}",
          "\"networkKind\": 1", "\"elementRecordLength\": 36",
          "{\"number\": 7, \"type\": 2, \"name\": \"Aufzug Süd\"}"}) {
        // Each fragment must appear verbatim. Group numbers start at 1, so "Lager", the second
        // group, has number 2.
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
    }
}

}  // namespace
}  // namespace merlux
