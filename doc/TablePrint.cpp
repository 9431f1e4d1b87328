// The grid printer: rows cut into pages, columns as wide as their widest text.
#include "doc/TablePrint.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "doc/PageParts.h"
#include "model/Tables.h"

namespace merlux::doc {
namespace {

// The font size the designed widths are set for; NaturalWidths scales them by pt / kCellPt.
constexpr double kCellPt = 9;
// The smallest size the font shrinks to before a text column wraps instead.
constexpr double kSmallestPt = 6;
// Twips of room on each side of a cell's text; the text starts half a pad below the row's top, and
// the row height adds one pad.
constexpr int kCellPad = 40;

draw::Font CellFont(double pt) { return {"Arial", pt}; }
draw::Font HeaderFont(double pt) { return {"Arial", pt, true}; }

// How a table is laid out on the page: no value is ever cut, so every shown column is at
// least as wide as its widest text; when the columns together are wider than the page the
// font shrinks, and below the smallest size the widest columns wrap their texts.
struct GridLayout {
    std::vector<int> widths;
    draw::Font cell, header;
};

// A cell that a short row or header lacks reads as empty, so rows may be ragged.
std::string CellText(const std::vector<std::string>& cells, size_t c) {
    return c < cells.size() ? cells[c] : std::string();
}

// A shown column gets the larger of its designed width scaled to `pt` and its widest text plus
// both pads. The header is measured in bold and empty cells are not measured. At 7.5 point a
// designed 1350 scales to 1125, so a 1300-wide text still wins with 1380. Hidden columns stay 0.
std::vector<int> NaturalWidths(const draw::Canvas& canvas, const PrintTable& table,
                               const std::vector<int>& designed, double pt) {
    std::vector<int> w(designed.size(), 0);
    for (size_t c = 0; c < designed.size(); ++c) {
        if (designed[c] <= 0) continue;  // a hidden column
        int widest = canvas.MeasureText(CellText(table.header, c), HeaderFont(pt)).Width;
        for (const auto& row : table.rows) {
            const std::string text = CellText(row, c);
            if (!text.empty()) {
                widest = std::max(widest, canvas.MeasureText(text, CellFont(pt)).Width);
            }
        }
        const int scaled = static_cast<int>(designed[c] * pt / kCellPt);
        w[c] = std::max(scaled, widest > 0 ? widest + 2 * kCellPad : 0);
    }
    return w;
}

int Sum(const std::vector<int>& w) {
    int total = 0;
    for (int x : w) total += x;
    return total;
}

GridLayout FitColumns(const draw::Canvas& canvas, const PrintTable& table,
                      const std::vector<int>& designed, int room) {
    // Sizes 9, 8.5 … 6 are tried in turn, and the first whose columns fit the room is kept. Steps
    // of 0.5 are exact in binary, so 6 is reached exactly and is always taken, fitting or not.
    for (double pt = kCellPt; pt >= kSmallestPt; pt -= 0.5) {
        std::vector<int> w = NaturalWidths(canvas, table, designed, pt);
        if (Sum(w) <= room || pt - 0.5 < kSmallestPt) {
            // Still too wide at the smallest size: the widest columns give up width down to
            // an even share and wrap.
            while (Sum(w) > room) {
                auto widest = std::max_element(w.begin(), w.end());
                const int excess = Sum(w) - room;
                int second = 0;
                for (int x : w) {
                    if (x < *widest) second = std::max(second, x);
                }
                *widest -= std::max(1, std::min(excess, *widest - second));
            }
            return {w, CellFont(pt), HeaderFont(pt)};
        }
    }
    return {designed, CellFont(kCellPt), HeaderFont(kCellPt)};
}

// The text broken into lines no wider than width: at blanks where it can, else between
// characters. A text that fits is one line.
std::vector<std::string> WrapCell(const draw::Canvas& canvas, const std::string& text,
                                  const draw::Font& font, int width) {
    if (text.empty() || canvas.MeasureText(text, font).Width <= width) return {text};
    std::vector<std::string> lines;
    std::u32string rest = DecodeUtf8(text);
    while (!rest.empty()) {
        // The longest prefix that fits, shrinking one code point at a time but never below one, so
        // a single over-wide character still makes a line and the loop ends.
        size_t fit = rest.size();
        while (fit > 1 && canvas.MeasureText(EncodeUtf8(rest.substr(0, fit)), font).Width > width) {
            --fit;
        }
        size_t cut = fit;
        if (fit < rest.size()) {
            // Breaks after the last blank inside the fitting part, unless that blank leads it. For
            // "abc def" where "abc de" fits, fit is 6, the blank is at 3 and the cut at 4, giving
            // "abc" and then "def".
            const size_t blank = rest.substr(0, fit).find_last_of(U' ');
            if (blank != std::u32string::npos && blank > 0) cut = blank + 1;
        }
        std::u32string line = rest.substr(0, cut);
        while (!line.empty() && line.back() == U' ' && cut < rest.size()) line.pop_back();
        lines.push_back(EncodeUtf8(line));
        rest.erase(0, cut);
    }
    return lines;
}

// Lines a row needs: its tallest cell.
int RowLines(const draw::Canvas& canvas, const std::vector<std::string>& cells,
             const std::vector<int>& widths, const draw::Font& font) {
    // Hidden columns do not count, and the text is wrapped to the width less both pads, as DrawRow
    // does.
    size_t lines = 1;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (widths[c] <= 0) continue;
        lines = std::max(
            lines, WrapCell(canvas, CellText(cells, c), font, widths[c] - 2 * kCellPad).size());
    }
    return static_cast<int>(lines);
}

void DrawRow(draw::Canvas& canvas, const PrintTable& table, const std::vector<std::string>& cells,
             const std::vector<int>& widths, int left, int y, int lineHeight, int height,
             const draw::Font& font, bool shade) {
    int x = left;
    const int right = left + Sum(widths);
    // The shade is filled first so the text and rules land on top of it.
    if (shade) canvas.Fill({left, y, right - left, height}, {0xE0, 0xE0, 0xE0});
    const draw::Pen rule{0, {0x80, 0x80, 0x80}, false};
    for (size_t c = 0; c < widths.size(); ++c) {
        const int w = widths[c];
        if (w <= 0) continue;
        const draw::Align align = c < table.aligns.size() ? table.aligns[c] : draw::Align::Left;
        // Centred text is anchored at the column's middle; other text starts one pad in from the
        // left edge.
        const int tx = align == draw::Align::Centre ? x + w / 2 : x + kCellPad;
        int ty = y + kCellPad / 2;
        for (const std::string& line :
             WrapCell(canvas, CellText(cells, c), font, w - 2 * kCellPad)) {
            if (!line.empty()) canvas.Text({tx, ty}, line, font, align);
            ty += lineHeight;
        }
        // Each shown column draws its left rule; the right edge and the bottom and top rules
        // follow the loop.
        canvas.Line({x, y}, {x, y + height}, rule);
        x += w;
    }
    canvas.Line({x, y}, {x, y + height}, rule);
    canvas.Line({left, y + height}, {x, y + height}, rule);
    canvas.Line({left, y}, {x, y}, rule);
}

// The range is inclusive and clipped to count: (11, 1, 9) centres columns 1 to 9 and leaves 0 and
// 10 left.
std::vector<draw::Align> CentredBetween(size_t count, size_t first, size_t last) {
    std::vector<draw::Align> aligns(count, draw::Align::Left);
    for (size_t c = first; c <= last && c < count; ++c) aligns[c] = draw::Align::Centre;
    return aligns;
}

std::string Title(int text) { return LangText(text); }

// Moves the header and rows over; widths and alignment are left for the caller to set.
PrintTable FromTable(InstallationTable table) {
    PrintTable t;
    t.header = std::move(table.header);
    t.rows = std::move(table.rows);
    return t;
}

// Margins are in millimetres. The count printed in the header is the number of rows, and the page
// count PrintGrid returns is dropped.
void PrintTableSection(draw::Canvas& canvas, const PrintContext& context, const PrintTable& table,
                       double left, double top, double right, double bottom, int title,
                       int visibleColumns) {
    GridPage page;
    page.leftMm = left;
    page.topMm = top;
    page.rightMm = right;
    page.bottomMm = bottom;
    page.title = Title(title);
    page.dateText = context.dateText;
    page.countText = std::to_string(table.rows.size());
    page.visibleColumns = visibleColumns;
    PrintGrid(canvas, table, page, context);
}

}  // namespace

int PrintGrid(draw::Canvas& canvas, const PrintTable& table, const GridPage& page,
              const PrintContext& context) {
    std::vector<int> widths = table.widths;
    // Columns from index visibleColumns on get width 0 and so drop out of measuring, wrapping and
    // drawing; with 11 widths and visibleColumns 13 nothing changes.
    if (page.visibleColumns >= 1 && widths.size() > static_cast<size_t>(page.visibleColumns)) {
        std::fill(widths.begin() + page.visibleColumns, widths.end(), 0);
    }
    const draw::Size size = canvas.PageSize();
    const int left = draw::MmToTwips(page.leftMm);
    const int top = draw::MmToTwips(page.topMm);
    const int right = size.Width - draw::MmToTwips(page.rightMm);
    const int bottom = size.Height - draw::MmToTwips(page.bottomMm);
    const GridLayout layout = FitColumns(canvas, table, widths, right - left);
    // One line height from the cell font serves header and body rows alike.
    const int lineHeight = canvas.MeasureText("Ag", layout.cell).Height;
    // Lines times line height plus one pad: a two-line row with lineHeight 230 is 500 twips high.
    auto heightOf = [&](const std::vector<std::string>& cells, const draw::Font& font) {
        return lineHeight * RowLines(canvas, cells, layout.widths, font) + kCellPad;
    };
    // An empty date text falls back to today as TodayText gives it.
    const std::string date = page.dateText.empty() ? TodayText() : page.dateText;
    const std::string path = context.Model().path.string();

    size_t next = 0;
    int pages = 0;
    // A do-while, so a table without rows still prints one page with its header.
    do {
        // Every page but the first starts with NewPage, so no blank page leads or trails.
        if (pages > 0) canvas.NewPage();
        ++pages;
        if (context.HasLogo()) canvas.Picture(context.logo, {12000, 144, 1920, 432});
        if (!page.title.empty()) {
            canvas.Text({left, draw::MmToTwips(10)},
                        page.title + "  " + path + "    " + LangText(805) + ":" + page.countText,
                        Arial(12));
        }
        canvas.Text({left, draw::MmToTwips(16)}, date, Arial(12));
        int y = top;
        const int headerHeight = heightOf(table.header, layout.header);
        DrawRow(canvas, table, table.header, layout.widths, left, y, lineHeight, headerHeight,
                layout.header, true);
        y += headerHeight;
        // At least one row a page, so a page too short for any row still ends.
        bool placed = false;
        while (next < table.rows.size()) {
            const int h = heightOf(table.rows[next], layout.cell);
            // A row that would cross the bottom margin moves to the next page, unless it is the
            // page's first row, which is drawn even if it overflows.
            if (placed && y + h > bottom) break;
            DrawRow(canvas, table, table.rows[next], layout.widths, left, y, lineHeight, h,
                    layout.cell, false);
            y += h;
            ++next;
            placed = true;
        }
    } while (next < table.rows.size());
    return pages;
}

// The first column's designed width of 5 is only a floor; its text width decides.
PrintTable GroupPrintTable(const Installation& m) {
    PrintTable t = FromTable(GroupTable(m));
    t.widths = {5, 1350, 850, 550, 2050, 850, 850, 850, 1550, 1500, 3500};
    t.aligns = CentredBetween(11, 1, 9);
    // The printed page titles its columns with texts of its own.
    for (int n = 794; n <= 803; ++n) t.header[static_cast<size_t>(n - 793)] = LangText(n);
    return t;
}

PrintTable ControlLinkPrintTable(const Installation& m) {
    PrintTable t = FromTable(ControlLinkTable(m));
    t.widths = {500, 2500, 500, 500, 2100, 2500, 1000, 1000, 1000, 1000, 1000};
    return t;
}

PrintTable OutputPrintTable(const Installation& m) {
    PrintTable t = FromTable(OutputTable(m));
    t.widths = {380, 1980, 1880, 750, 880, 1380, 480, 480, 2100, 880, 980, 700, 780, 700, 780};
    return t;
}

PrintTable ControlTextPrintTable(const Installation& m) {
    PrintTable t = FromTable(ControlTextTable(m));
    t.widths = {1000, 5500, 5500};
    return t;
}

PrintTable AlarmTextPrintTable(const Installation& m) {
    PrintTable t = FromTable(AlarmTextTable(m));
    t.widths = {1000, 5500, 5500};
    return t;
}

void PrintGroupTable(draw::Canvas& canvas, const PrintContext& context) {
    // Margins are left 20, top 20, right 10 and bottom 10 mm, with title text 804 and at most 13
    // columns shown.
    PrintTableSection(canvas, context, GroupPrintTable(context.Model()), 20, 20, 10, 10, 804, 13);
}

void PrintControlLinkTable(draw::Canvas& canvas, const PrintContext& context) {
    PrintTableSection(canvas, context, ControlLinkPrintTable(context.Model()), 20, 20, 10, 10, 806,
                      13);
}

void PrintOutputTable(draw::Canvas& canvas, const PrintContext& context) {
    // The output table has 5 mm side margins, and with 15 widths and visibleColumns 15 it shows
    // every column.
    PrintTableSection(canvas, context, OutputPrintTable(context.Model()), 5, 20, 5, 10, 202, 15);
}

void PrintControlTexts(draw::Canvas& canvas, const PrintContext& context) {
    PrintTableSection(canvas, context, ControlTextPrintTable(context.Model()), 20, 20, 10, 10, 1213,
                      13);
}

void PrintAlarmTexts(draw::Canvas& canvas, const PrintContext& context) {
    PrintTableSection(canvas, context, AlarmTextPrintTable(context.Model()), 20, 20, 10, 10, 1214,
                      13);
}

}  // namespace merlux::doc
