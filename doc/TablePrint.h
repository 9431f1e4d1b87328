// The grid printer (`PrintGrid`) and the table sections it prints: detector groups, control
// links, outputs and the customer texts of controls and alarm devices. A printed table is
// the installation's table (model/Tables.h) with the printed page's widths and alignment.
#pragma once

#include <string>
#include <vector>

#include "doc/PrintContext.h"
#include "draw/Canvas.h"

namespace merlux::doc {

struct PrintTable {
    std::vector<int> widths;          // twips, one per column
    std::vector<draw::Align> aligns;  // per column; missing columns align left
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;  // short rows leave their last cells empty
};

struct GridPage {
    double leftMm = 20, topMm = 20, rightMm = 10, bottomMm = 10;
    std::string title;
    std::string dateText;    // empty: today as dd.mm.yyyy
    std::string countText;   // printed after text 805 + ":"
    int visibleColumns = 0;  // >= 1: columns from this index on are hidden
};

// `PrintGrid`: the table page by page into the printable area less the margins, the header
// row repeated on each page, the logo and the two header lines above it. The canvas is a
// landscape page. No value is cut: the widths are the least a column gets, each shown column
// is as wide as its widest text, and a table wider than the page is set in a smaller font
// (below 6 point its widest columns wrap). Returns the number of pages drawn.
int PrintGrid(draw::Canvas& canvas, const PrintTable& table, const GridPage& page,
              const PrintContext& context);

PrintTable GroupPrintTable(const Installation& m);
PrintTable ControlLinkPrintTable(const Installation& m);
PrintTable OutputPrintTable(const Installation& m);
PrintTable ControlTextPrintTable(const Installation& m);  // "Texte Steuerungen"
PrintTable AlarmTextPrintTable(const Installation& m);    // "Texte Alarmierungen"

// The table sections with their margins, titles and visible columns.
void PrintGroupTable(draw::Canvas& canvas, const PrintContext& context);
void PrintControlLinkTable(draw::Canvas& canvas, const PrintContext& context);
void PrintOutputTable(draw::Canvas& canvas, const PrintContext& context);
void PrintControlTexts(draw::Canvas& canvas, const PrintContext& context);
void PrintAlarmTexts(draw::Canvas& canvas, const PrintContext& context);

}  // namespace merlux::doc
