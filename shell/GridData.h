// What a table window shows, as data: columns with their header, width in twips and
// alignment, and rows of text cells with an optional height, background and merged band.
// The grid widget draws it; the copy command and the windows' spreadsheet exports take the
// same rows. The installation's tables come from model/Tables.h with the screen's widths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Palette.h"
#include "model/Tables.h"

namespace merlux::shell {

enum class Align { Left, Center, Right };

struct GridColumn {
    std::string header;
    int widthTwips = 0;  // 0: the widget's default width
    Align align = Align::Left;
    std::string tooltip;  // shown over the header
};

struct GridRow {
    std::vector<std::string> cells;    // from column 0; a short row leaves the rest empty
    int heightTwips = 0;               // 0: the grid's default height
    bool band = false;                 // the cells are merged into one band across the row
    uint32_t background = kNodeWhite;  // 0xRRGGBB
};

struct GridData {
    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;
    int rowHeightTwips = 0;  // default row height, 0: the widget's own

    // The header row followed by the rows, each as its cells (what the exports take).
    std::vector<std::vector<std::string>> SheetRows() const;
};

// How a grid lays out one column of a table: its width in twips (0: the widget's default)
// and its alignment.
struct ColumnLayout {
    int widthTwips = 0;
    Align align = Align::Left;
};
// A table of the installation as a grid: its headers and rows, the columns laid out as
// `layout` says (columns beyond it take the defaults).
GridData TableGrid(InstallationTable table, const std::vector<ColumnLayout>& layout);

// Cells as tab-separated text, one line per row, lines ended by "\n". A cell's own line
// feeds and tabs become blanks so that every row stays one line when pasted.
std::string TabSeparated(const std::vector<std::vector<std::string>>& rows);

}  // namespace merlux::shell
