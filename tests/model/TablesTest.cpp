// The installation's tables, which every medium takes: a row never holds more cells than its
// table has columns, the rows follow the model's filters, and the spreadsheet form is the
// header followed by the rows.
#include <gtest/gtest.h>

#include <functional>

#include "model/ProgrammingFile.h"
#include "model/Tables.h"

namespace merlux {
namespace {

const std::filesystem::path kExamples = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples";

TEST(Tables, EveryRowFitsItsColumnsOnEveryExample) {
    const struct {
        const char* name;
        std::function<InstallationTable(const Installation&)> build;
        size_t columns;
    } tables[] = {
        {"groups", GroupTable, 11},        {"links", ControlLinkTable, 11},
        {"outputs", OutputTable, 15},      {"detectors", DetectorTable, 6},
        {"controls", ControlTextTable, 3}, {"alarms", AlarmTextTable, 3},
        {"time", TimeProgramTable, 3},     {"manual", ManualAlarmTable, 2},
    };
    for (const char* file : {"volmar3000.big", "volmar1000.big", "maximal.big"}) {
        const LoadResult r = OpenProgrammingFile(kExamples / file);
        ASSERT_TRUE(r.Ok()) << file;
        for (const auto& t : tables) {
            SCOPED_TRACE(std::string(file) + " " + t.name);
            const InstallationTable table = t.build(*r.installation);
            EXPECT_EQ(table.header.size(), t.columns);
            for (const auto& row : table.rows) ASSERT_LE(row.size(), t.columns);
            const auto sheet = table.SheetRows();
            ASSERT_EQ(sheet.size(), table.rows.size() + 1);
            EXPECT_EQ(sheet.front(), table.header);
        }
    }
}

TEST(Tables, RowsFollowTheModel) {
    const LoadResult r = OpenProgrammingFile(kExamples / "volmar3000.big");
    ASSERT_TRUE(r.Ok());
    const Installation& m = *r.installation;
    // Used groups only; links in use and the free ones make up all 2000.
    EXPECT_EQ(GroupTable(m).rows.size(), static_cast<size_t>(m.usedGroups));
    EXPECT_EQ(ControlLinkTable(m).rows.size(), static_cast<size_t>(m.linkCount));
    EXPECT_EQ(ControlLinkTable(m).rows.size() + FreeControlLinks(m).size(), 2000u);
    EXPECT_EQ(OutputTable(m).rows.size(), m.outputs.size());
    // The detector table numbers its rows and pads group and element.
    const InstallationTable detectors = DetectorTable(m);
    ASSERT_FALSE(detectors.rows.empty());
    EXPECT_EQ(detectors.rows[0][0], "1");
    EXPECT_EQ(detectors.rows[0][1], "001");
    EXPECT_EQ(detectors.rows[0][3], "OM");
    EXPECT_EQ(DetectorTypeTexts(m).size(), m.detectorList.size());
    EXPECT_EQ(DetectorQuiescentTexts(m).size(), m.detectorList.size());
}

}  // namespace
}  // namespace merlux
