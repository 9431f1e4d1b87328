/*
 * Turns installation tables into grid data and grid data into text rows for copying and exports.
 * TableGrid moves the headers and cells out of the table it takes by value. SheetRows puts a
 * header row first, and TabSeparated flattens any set of rows to text.
 */
#include "shell/GridData.h"

namespace merlux::shell {

std::vector<std::vector<std::string>> GridData::SheetRows() const {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> header;
    for (const auto& c : columns) header.push_back(c.header);
    out.push_back(std::move(header));
    for (const auto& r : rows) out.push_back(r.cells);
    return out;
}

GridData TableGrid(InstallationTable table, const std::vector<ColumnLayout>& layout) {
    GridData g;
    g.columns.reserve(table.header.size());
    for (size_t c = 0; c < table.header.size(); ++c) {
        // Columns past the layout take ColumnLayout's defaults: width 0 and left alignment.
        const ColumnLayout l = c < layout.size() ? layout[c] : ColumnLayout{};
        g.columns.push_back({std::move(table.header[c]), l.widthTwips, l.align});
    }
    g.rows.reserve(table.rows.size());
    // Rows keep GridRow's defaults: the default height, a white background and no band.
    for (auto& cells : table.rows) g.rows.push_back({std::move(cells)});
    return g;
}

std::string TabSeparated(const std::vector<std::vector<std::string>>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            for (char ch : row[i]) {
                // Carriage returns are dropped, while line feeds and tabs become blanks, so
                // "a\r\nb" becomes "a b".
                if (ch == '\r') continue;
                out += (ch == '\n' || ch == '\t') ? ' ' : ch;
            }
        }
        // Every row, the last included, ends with "\n"; an empty row gives a bare "\n".
        out += '\n';
    }
    return out;
}

}  // namespace merlux::shell
