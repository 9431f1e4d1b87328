// Layout of the table and detector exports: title, header row, rows, skipped detectors,
// column widths, progress; read back from the records written.
#include <gtest/gtest.h>

#include "SheetReader.h"
#include "export/SheetExport.h"

namespace merlux {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// What one export leaves behind: the sheet parsed back from the bytes, the result, and each
// progress call as a (value, maximum) pair.
struct Written {
    testing::SheetContent sheet;
    SheetExportResult result;
    std::vector<std::pair<int, int>> progress;
};

// The progress callback holds a reference to the vector, so the vector must outlive the export.
SheetExportContext Context(StringSink& sink, std::vector<std::pair<int, int>>& progress) {
    SheetExportContext c;
    c.installationName = "Klinik Süd";
    c.dateText = "05.03.2024";
    c.detectorTitleWord = "Melderliste";
    c.sink = &sink;
    c.progress = [&progress](int v, int m) { progress.emplace_back(v, m); };
    return c;
}

// Exports into an in-memory sink and parses the bytes back.
Written Table(SheetTable t, const Rows& rows) {
    StringSink sink;
    Written w;
    w.result = ExportTableSheet(t, "t.xls", rows, Context(sink, w.progress));
    w.sheet = testing::ReadSheet(sink.Bytes());
    return w;
}

Written Detectors(const Rows& table, const std::vector<std::string>& quiescent, bool deviating) {
    StringSink sink;
    Written w;
    w.result = ExportDetectorSheet("d.xls", table, quiescent, deviating, Context(sink, w.progress));
    w.sheet = testing::ReadSheet(sink.Bytes());
    return w;
}

// Of the twelve grid columns, only columns 1 to 10 are written; the first and the last are
// dropped.
TEST(ExportTableSheetTest, GroupTableSkipsTheHiddenColumnAndKeepsTheHeaderRow) {
    Rows grid = {{"hidden", "MG", "Text", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
                 {"x", "001", "Flur", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11"}};
    const auto w = Table(SheetTable::DetectorGroups, grid);
    ASSERT_TRUE(w.result.Ok()) << w.result.error;
    ASSERT_TRUE(w.sheet.wellFramed);
    // The title row comes first: the table word, the installation name and the date, joined by
    // spaces.
    const Rows expected = {{"Meldergruppen_ Klinik Süd 05.03.2024"},
                           {"MG", "Text", "3", "4", "5", "6", "7", "8", "9", "10"},
                           {"001", "Flur", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}};
    EXPECT_EQ(w.sheet.rows, expected);
    // There is one column-width setting: columns 1 to 4 at width 20.
    EXPECT_EQ(w.sheet.widths, (std::vector<std::vector<int>>{{1, 4, 20}}));
    // Progress runs from 0 of 3 to 3 of 3.
    EXPECT_EQ(w.progress.front(), std::make_pair(0, 3));
    EXPECT_EQ(w.progress.back(), std::make_pair(3, 3));
}

// From a 20-column grid, each table keeps a fixed number of columns. ControlLinks and Outputs
// start from the first column, DetectorGroups from the second.
TEST(ExportTableSheetTest, ColumnsAndTitleOfEachTable) {
    Rows grid(2);
    for (int c = 0; c < 20; ++c) {
        grid[0].push_back("h" + std::to_string(c));
        grid[1].push_back("v" + std::to_string(c));
    }
    struct Case {
        SheetTable t;
        const char* title;
        const char* firstCell;
        size_t columns;
    };
    const Case cases[] = {
        {SheetTable::ControlLinks, "Steuerverknüpfungen_", "h0", 10},
        {SheetTable::Outputs, "Ausgänge_", "h0", 15},
        {SheetTable::DetectorGroups, "Meldergruppen_", "h1", 10},
    };
    for (const auto& c : cases) {
        const auto w = Table(c.t, grid);
        // The title, the header row and the one data row make 3 rows.
        ASSERT_EQ(w.sheet.rows.size(), 3u);
        EXPECT_EQ(w.sheet.rows[0][0], std::string(c.title) + " Klinik Süd 05.03.2024");
        EXPECT_EQ(w.sheet.rows[1][0], c.firstCell);
        EXPECT_EQ(w.sheet.rows[1].size(), c.columns);
        EXPECT_EQ(w.sheet.rows[2].size(), c.columns);
    }
}

TEST(ExportTableSheetTest, EmptyGridStillWritesTitleAndHeaderRow) {
    // A grid holding only a header row still yields both a title and a header row.
    const auto w = Table(SheetTable::Outputs, {{"Nr", "Text"}});
    ASSERT_EQ(w.sheet.rows.size(), 2u);
    EXPECT_EQ(w.sheet.rows[1][0], "Nr");
    EXPECT_EQ(w.sheet.rows[1].size(), 15u) << "short rows give empty cells";
}

TEST(ExportTableSheetTest, AlarmCountersHaveNoHeaderRowAndNoProgress) {
    const auto w =
        Table(SheetTable::AlarmCounters, {{"001", "12", "Flur", "3"}, {"002", "4", "Lager", "0"}});
    const Rows expected = {{"Alarmzähler_ Klinik Süd 05.03.2024"},
                           {"001", "12", "Flur", "3"},
                           {"002", "4", "Lager", "0"}};
    EXPECT_EQ(w.sheet.rows, expected);
    EXPECT_TRUE(w.progress.empty());
}

TEST(ExportTableSheetTest, OverlongCellKeepsItsFirst255Characters) {
    // The cell is cut to 255 characters, the most a text cell holds, instead of failing the
    // export.
    const auto w = Table(SheetTable::AlarmCounters, {{std::string(300, 'a')}});
    ASSERT_TRUE(w.result.Ok());
    EXPECT_EQ(w.sheet.rows[1][0], std::string(255, 'a'));
}

// A header row plus one detector per quiescent value, all in group 012, with element numbers 001,
// 002 and so on.
Rows DetectorTable(const std::vector<std::string>& quiescent) {
    Rows t = {{"Nr", "MG", "El", "Typ", "Text", "Ruhewert"}};
    for (size_t i = 0; i < quiescent.size(); ++i) {
        t.push_back({std::to_string(i + 1), "012", "00" + std::to_string(i + 1), "OM",
                     "Raum " + std::to_string(i + 1), quiescent[i]});
    }
    return t;
}

TEST(ExportDetectorSheetTest, AllRowsWithHeadersAndJoinedAddress) {
    // The header words come from the export, not from the table. Nr is dropped, and MG and El are
    // joined as "012/001".
    const auto w = Detectors(DetectorTable({"24 C", "12/7"}), {}, false);
    const Rows expected = {{"Melderliste Klinik Süd 05.03.2024"},
                           {"Melder", "Typ", "Kundentext", "Ruhewert"},
                           {"012/001", "OM", "Raum 1", "24 C"},
                           {"012/002", "OM", "Raum 2", "12/7"}};
    EXPECT_EQ(w.sheet.rows, expected);
    EXPECT_EQ(w.sheet.widths, (std::vector<std::vector<int>>{{1, 4, 20}}));
}

TEST(ExportDetectorSheetTest, DeviatingOnlySkipsNormalValuesWithoutGaps) {
    // Guards the skip rules and that written rows follow each other from row 3.
    const std::vector<std::string> q = {"24 C", "12/7", "12/0", "0", "", "5", "C"};
    // Of the seven detectors, only "12/7" and "5" deviate, and they land in rows 3 and 4.
    const auto w = Detectors(DetectorTable(q), q, true);
    ASSERT_EQ(w.sheet.rows.size(), 4u);
    EXPECT_EQ(w.sheet.rows[2], (std::vector<std::string>{"012/002", "OM", "Raum 2", "12/7"}));
    EXPECT_EQ(w.sheet.rows[3], (std::vector<std::string>{"012/006", "OM", "Raum 6", "5"}));
    EXPECT_EQ(w.result.sheetRowsWritten, 2);
    // Progress ends at 9 of 10.
    EXPECT_EQ(w.progress.back(), std::make_pair(9, 10));
}

TEST(ExportDetectorSheetTest, DeviatingOnlyJudgesByTheDetectorListValue) {
    // The table shows "24 C" but the detector list already holds a deviating value.
    const auto w = Detectors(DetectorTable({"24 C"}), {"31/2"}, true);
    ASSERT_EQ(w.sheet.rows.size(), 3u);
    EXPECT_EQ(w.sheet.rows[2][3], "24 C");
}

TEST(ExportDetectorSheetTest, QuiescentRule) {
    for (const char* normal : {"24 C", "12/0", "0", "", "C"})
        EXPECT_TRUE(QuiescentValueIsNormal(normal)) << normal;
    // "00" deviates although "0" is normal, and "0/1" deviates although "12/0" is normal.
    for (const char* deviating : {"12/7", "5", "0/1", "00"})
        EXPECT_FALSE(QuiescentValueIsNormal(deviating)) << deviating;
}

}  // namespace
}  // namespace merlux
