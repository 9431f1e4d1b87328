// The display model: where text and fill telegrams land, which kinds act in which access
// state, the row flags, and the error-listing page.
#include <gtest/gtest.h>

#include "DisplayTelegrams.h"
#include "service/PanelDisplay.h"

namespace merlux::service::test {
namespace {

// Tests PanelDisplay, the model of the panel's character display. Each test feeds it text (F8h)
// and fill (F7h) telegrams built by the shared helpers, then reads back cells, row flags and row
// text. ApplyText takes the telegram and the access state and returns a DisplayEffect saying
// whether the telegram was applied, whether to render and whether a page ended. ApplyFill writes
// runs of one code and leaves the row flags alone. Each cell records whether it was written, its
// code and its attribute, and only written cells that have an attribute are drawn.
constexpr uint8_t kU = kDisplayUnlocked;
constexpr uint8_t kL = kDisplayLocked;

// Shows cells from..to of one row, both ends included, with '.' for a never-written cell so that
// it differs from a written space.
std::string Cells(const PanelDisplay& d, int row, int from, int to) {
    std::string s;
    for (int c = from; c <= to; ++c) {
        const DisplayCell& cell = d.Cell(row, c);
        s += cell.written ? static_cast<char>(cell.code) : '.';
    }
    return s;
}

struct WhereCase {
    const char* guards;
    uint8_t column, row, format;
    int firstCell;  // where the first character lands
};

TEST(PanelDisplay, TextLandsWhereTheColumnMapSays) {
    // Double-size text moves one column left and then through a column map. Columns 0 and 1 stay
    // put, and a shifted column missing from the map, such as 11, is kept as it is.
    const WhereCase cases[] = {
        {"plain text stays at its column", 8, 3, Format(2), 8},
        {"double size at 8: one left, then mapped 7 -> 4", 8, 2, Format(2, true), 4},
        {"double size at 1 is not moved", 1, 2, Format(2, true), 1},
        {"double size at 0 is not moved", 0, 2, Format(2, true), 0},
        {"double size at 10: one left, 9 -> 5", 10, 2, Format(2, true), 5},
        {"double size at 24: 23 -> 12", 24, 2, Format(2, true), 12},
        {"double size at 26 and 27 both land at 13", 27, 2, Format(2, true), 13},
        {"double size at 32: 31 -> 16", 32, 2, Format(2, true), 16},
        {"double size at 12: 11 is not in the map", 12, 2, Format(2, true), 11},
    };
    for (const WhereCase& c : cases) {
        PanelDisplay d;
        d.ApplyText(Text(kU, c.column, c.row, kKindText, c.format, "AB"), AccessState::Unlocked);
        EXPECT_EQ(d.Cell(c.row, c.firstCell).code, 'A') << c.guards;
        EXPECT_EQ(d.Cell(c.row, c.firstCell + 1).code, 'B') << c.guards;
        EXPECT_TRUE(d.Cell(c.row, c.firstCell).Drawn()) << c.guards;
    }
}

TEST(PanelDisplay, DoubleSizeClearsTheRowBelowOnlyWhereItCovers) {
    // Each case first writes three cells in the row below, so a clear shows up as spaces. Double
    // size at rows 0, 1, 3 and 13 clears that row, while at rows 2 and 4 it does not.
    struct Case {
        int row;
        bool clearsBelow;
    } cases[] = {{0, true}, {1, true}, {3, true}, {13, true}, {2, false}, {4, false}};
    for (const Case& c : cases) {
        PanelDisplay d;
        const uint8_t row = static_cast<uint8_t>(c.row);
        d.ApplyText(Text(kU, 0, row + 1, kKindText, Format(3), "xyz"), AccessState::Unlocked);
        d.ApplyText(Text(kU, 0, row, kKindText, Format(1, true), "D"), AccessState::Unlocked);
        EXPECT_EQ(Cells(d, c.row + 1, 0, 2), c.clearsBelow ? "   " : "xyz") << "row " << c.row;
        if (c.clearsBelow) {
            EXPECT_EQ(d.Cell(c.row + 1, 39).code, 0x20);
            EXPECT_FALSE(d.Cell(c.row + 1, 40).written) << "only cells 0..39 are cleared";
        }
    }
    PanelDisplay d;
    d.ApplyText(Text(kU, 0, 15, kKindText, Format(1, true), "D"), AccessState::Unlocked);
    EXPECT_EQ(d.Cell(15, 0).code, 'D') << "row 15 has no row below to clear";
}

TEST(PanelDisplay, CountZeroSetsOnlyTheRowFlags) {
    PanelDisplay d;
    // Count zero with inverse sets the row flags to doubleSize 0, inverse 1 and count 0, and drops
    // the characters.
    d.ApplyText(Text(kU, 5, 4, kKindText, Format(0, false, true), "ignored"),
                AccessState::Unlocked);
    EXPECT_EQ(d.Row(4).doubleSize, 0);
    EXPECT_EQ(d.Row(4).inverse, 1);
    EXPECT_EQ(d.Row(4).count, 0);
    for (int c = 0; c < kDisplayCells; ++c) EXPECT_FALSE(d.Cell(4, c).written);
}

TEST(PanelDisplay, WritesStopAtTheModelsEdge) {
    PanelDisplay d;
    // Six characters from column 38: a to d land in cells 38 to 41, and e and f fall off the row.
    d.ApplyText(Text(kU, 38, 1, kKindText, Format(6), "abcdef"), AccessState::Unlocked);
    EXPECT_EQ(Cells(d, 1, 38, 41), "abcd") << "cells 40 and 41 are written, 42 on are not";
    EXPECT_FALSE(d.Cell(2, 0).written) << "nothing spills into the next row";

    const DisplayEffect e =
        d.ApplyText(Text(kU, 0, 16, kKindText, Format(2), "zz"), AccessState::Unlocked);
    EXPECT_TRUE(e.applied) << "a row outside 0..15 is skipped, the telegram still counts";
    // The run at row 200 is skipped. The run after it, with count 0, still writes cell 1 of row 1,
    // and the run at 40 with count 5 stops after cells 40 and 41.
    d.ApplyFill(Fill(kU, 'q', 0, kKindText, {{40, 3, 5}, {0, 200, 1}, {1, 1, 0}}),
                AccessState::Unlocked);
    EXPECT_EQ(Cells(d, 3, 40, 41), "qq");
    EXPECT_EQ(Cells(d, 1, 1, 1), "q") << "the run after the skipped one is applied";
}

TEST(PanelDisplay, FillRunsWriteCountPlusOneCells) {
    PanelDisplay d;
    // Seven runs: the four left zero write cell (0, 0) too, as the panel's would.
    d.ApplyFill(Fill(kU, 0, 0x20, kKindText, {{2, 5, 3}, {10, 6, 0}, {0, 0, 0}}),
                AccessState::Unlocked);
    EXPECT_EQ(Cells(d, 5, 1, 6), ".    .") << "code 00 is stored as a space; count 3 is 4 cells";
    EXPECT_EQ(d.Cell(5, 2).attribute, CellAttribute::Inverse) << "attribute bit 5";
    EXPECT_EQ(Cells(d, 6, 9, 11), ". .");
    EXPECT_EQ(Cells(d, 0, 0, 1), " .") << "run (0,0,0) writes exactly row 0, cell 0";
    EXPECT_EQ(d.Row(5).doubleSize, -1) << "a fill leaves the row flags alone";
    EXPECT_TRUE(d.Row(5).DoublePitch()) << "a row never given flags draws at double pitch";
}

TEST(PanelDisplay, NeverWrittenCellsDrawNothing) {
    PanelDisplay d;
    d.ApplyText(Text(kU, 0, 0, kKindText, Format(1, true), "X"), AccessState::Unlocked);
    EXPECT_FALSE(d.Cell(7, 7).Drawn());
    EXPECT_TRUE(d.Cell(1, 5).written) << "the double-size clear writes a space";
    EXPECT_FALSE(d.Cell(1, 5).Drawn()) << "but gives it no attribute, so it draws nothing";
}

TEST(PanelDisplay, KindsActByAccessState) {
    struct Case {
        const char* guards;
        AccessState access;
        uint8_t destination, column, row, kind;
        bool writes, render, pageEnd, applied;
    } cases[] = {
        {"01 writes unlocked", AccessState::Unlocked, kU, 3, 3, 0x01, true, false, false, true},
        {"01 writes locked", AccessState::Locked, kL, 3, 3, 0x01, true, false, false, true},
        {"70 writes", AccessState::Locked, kL, 3, 3, 0x70, true, false, false, true},
        {"FF unlocked writes and renders", AccessState::Unlocked, kU, 3, 3, 0xFF, true, true, false,
         true},
        {"FF locked elsewhere renders only", AccessState::Locked, kL, 3, 3, 0xFF, false, true,
         false, true},
        {"FF locked at 0,0 writes", AccessState::Locked, kL, 0, 0, 0xFF, true, true, false, true},
        {"FA unlocked writes and ends the page", AccessState::Unlocked, kU, 3, 3, 0xFA, true, true,
         true, true},
        {"FA locked renders without writing", AccessState::Locked, kL, 3, 3, 0xFA, false, true,
         true, true},
        {"other kinds do nothing", AccessState::Unlocked, kU, 3, 3, 0x02, false, false, false,
         false},
        {"81 while locked is ignored", AccessState::Locked, kU, 3, 3, 0x01, false, false, false,
         false},
        {"80 while unlocked is ignored", AccessState::Unlocked, kL, 3, 3, 0xFA, false, false, false,
         false},
    };
    // Each case writes "W" with one kind. 01h and 70h write in either state. FFh writes when
    // unlocked, and when locked only at 0,0. FAh writes only when unlocked. A telegram sent to the
    // other state's destination does nothing and counts as not applied.
    for (const Case& c : cases) {
        PanelDisplay d;
        const DisplayEffect e =
            d.ApplyText(Text(c.destination, c.column, c.row, c.kind, Format(1), "W"), c.access);
        EXPECT_EQ(d.Cell(c.row, c.column).code == 'W', c.writes) << c.guards;
        EXPECT_EQ(e.render, c.render) << c.guards;
        EXPECT_EQ(e.pageEnd, c.pageEnd) << c.guards;
        EXPECT_EQ(e.applied, c.applied) << c.guards;
    }
}

TEST(PanelDisplay, PageEndAtTheOriginKeepsTheRowFlags) {
    struct Case {
        uint8_t kind, column, row;
        bool keeps;
    } cases[] = {{0xFA, 0, 0, true},
                 {0xFF, 0, 0, true},
                 {0x01, 0, 0, false},
                 {0xFA, 1, 0, false},
                 {0xFF, 0, 1, false}};
    // Each case first gives the row double size and inverse, then sends a count-zero telegram.
    // Only FAh or FFh at column 0, row 0 leave doubleSize at 1; kind 01h there, or either page-end
    // kind elsewhere, replaces the flags.
    for (const Case& c : cases) {
        PanelDisplay d;
        d.ApplyText(Text(kU, 0, c.row, kKindText, Format(1, true, true), "T"),
                    AccessState::Unlocked);
        d.ApplyText(Text(kU, c.column, c.row, c.kind, Format(0), ""), AccessState::Unlocked);
        EXPECT_EQ(d.Row(c.row).doubleSize == 1, c.keeps)
            << int(c.kind) << " at " << int(c.column) << "," << int(c.row);
    }
}

TEST(PanelDisplay, ErrorPageFollowsRowZero) {
    PanelDisplay d;
    EXPECT_FALSE(d.ErrorPage());
    d.ApplyText(Text(kU, 13, 0, kKindText, Format(3), "Err"), AccessState::Unlocked);
    EXPECT_TRUE(d.ErrorPage());
    d.ApplyText(Text(kU, 4, 2, kKindText, Format(5), "00209"), AccessState::Unlocked);
    const std::string lines = d.ErrorListingLines();
    // The listing is twelve lines of 40 cells starting at row 2. Here the first line is four
    // spaces, 00209, then 31 spaces.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 12);
    EXPECT_EQ(lines.substr(0, 41), "    00209" + std::string(31, ' ') + "\n");
    // The fill puts x into cell 14 of row 0, breaking "Err", yet the flag holds until a text write
    // checks row 0 again.
    d.ApplyFill(Fill(kU, 'x', 0, kKindText, {{14, 0, 0}}), AccessState::Unlocked);
    EXPECT_TRUE(d.ErrorPage()) << "a fill does not re-evaluate the page";
    d.ApplyText(Text(kU, 20, 5, kKindText, Format(1), "y"), AccessState::Unlocked);
    EXPECT_FALSE(d.ErrorPage()) << "the next text write does";
}

TEST(PanelDisplay, RowTextIsCodePage850) {
    PanelDisplay d;
    d.ApplyText(Text(kU, 0, 4, kKindText, Format(4), std::string("\x8E\x99\x9A\x01", 4)),
                AccessState::Unlocked);
    // 8Eh, 99h and 9Ah become Ä, Ö and Ü at two UTF-8 bytes each, and 01h becomes U+263A at three
    // bytes: nine bytes in all.
    EXPECT_EQ(d.RowText(4).substr(0, 9), "ÄÖÜ\u263A");
    // The remaining 36 cells take one byte each, so the row text covers 40 cells.
    EXPECT_EQ(d.RowText(4).size(), 9u + 36u);
}

}  // namespace
}  // namespace merlux::service::test
