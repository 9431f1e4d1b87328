// The grid printer: rows of a fixed height cut into pages, texts clipped to their cells.
#include "doc/TablePrint.h"

#include <algorithm>

#include "base/CodePage.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "doc/PageParts.h"
#include "export/InstallationSources.h"

namespace merlux::doc {
namespace {

const draw::Font kCellFont{"Arial", 9};
const draw::Font kHeaderFont{"Arial", 9, true};
constexpr int kCellPad = 40;

// The longest start of text that fits into width.
std::string Clip(const draw::Canvas& canvas, const std::string& text, const draw::Font& font,
                 int width) {
    if (canvas.MeasureText(text, font).Width <= width) return text;
    std::u32string chars = DecodeUtf8(text);
    while (!chars.empty() && canvas.MeasureText(EncodeUtf8(chars), font).Width > width) {
        chars.pop_back();
    }
    return EncodeUtf8(chars);
}

void DrawRow(draw::Canvas& canvas, const PrintTable& table, const std::vector<std::string>& cells,
             const std::vector<int>& widths, int left, int right, int y, int height,
             const draw::Font& font, bool shade) {
    int x = left;
    if (shade) canvas.Fill({left, y, right - left, height}, {0xE0, 0xE0, 0xE0});
    const draw::Pen rule{0, {0x80, 0x80, 0x80}, false};
    for (size_t c = 0; c < widths.size() && x < right; ++c) {
        const int w = std::min(widths[c], right - x);
        if (w <= 0) continue;
        const std::string text = c < cells.size() ? cells[c] : std::string();
        const std::string shown = Clip(canvas, text, font, w - 2 * kCellPad);
        const draw::Align align = c < table.aligns.size() ? table.aligns[c] : draw::Align::Left;
        const int tx = align == draw::Align::Centre ? x + w / 2 : x + kCellPad;
        if (!shown.empty()) canvas.Text({tx, y + kCellPad / 2}, shown, font, align);
        canvas.Line({x, y}, {x, y + height}, rule);
        x += w;
    }
    canvas.Line({x, y}, {x, y + height}, rule);
    canvas.Line({left, y + height}, {x, y + height}, rule);
    canvas.Line({left, y}, {x, y}, rule);
}

std::vector<draw::Align> CentredBetween(size_t count, size_t first, size_t last) {
    std::vector<draw::Align> aligns(count, draw::Align::Left);
    for (size_t c = first; c <= last && c < count; ++c) aligns[c] = draw::Align::Centre;
    return aligns;
}

std::string Title(int text) { return LangText(text); }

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
    if (page.visibleColumns >= 1 && widths.size() > static_cast<size_t>(page.visibleColumns)) {
        std::fill(widths.begin() + page.visibleColumns, widths.end(), 0);
    }
    const draw::Size size = canvas.PageSize();
    const int left = draw::MmToTwips(page.leftMm);
    const int top = draw::MmToTwips(page.topMm);
    const int right = size.Width - draw::MmToTwips(page.rightMm);
    const int bottom = size.Height - draw::MmToTwips(page.bottomMm);
    const int rowHeight = canvas.MeasureText("Ag", kCellFont).Height + kCellPad;
    const std::string date = page.dateText.empty() ? TodayText() : page.dateText;
    const std::string path = context.Model().path.string();

    size_t next = 0;
    int pages = 0;
    do {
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
        DrawRow(canvas, table, table.header, widths, left, right, y, rowHeight, kHeaderFont, true);
        y += rowHeight;
        // At least one row a page, so a page too short for any row still ends.
        bool placed = false;
        while (next < table.rows.size() && (!placed || y + rowHeight <= bottom)) {
            DrawRow(canvas, table, table.rows[next], widths, left, right, y, rowHeight, kCellFont,
                    false);
            y += rowHeight;
            ++next;
            placed = true;
        }
    } while (next < table.rows.size());
    return pages;
}

PrintTable GroupPrintTable(const Installation& m) {
    PrintTable t;
    t.widths = {5, 1350, 850, 550, 2050, 850, 850, 850, 1550, 1500, 3500};
    t.aligns = CentredBetween(11, 1, 9);
    t.header.push_back("");
    for (int n = 794; n <= 803; ++n) t.header.push_back(LangText(n));
    SheetRows rows = GroupGridRows(m);
    t.rows.assign(rows.begin() + 1, rows.end());
    return t;
}

PrintTable ControlLinkPrintTable(const Installation& m) {
    PrintTable t;
    t.widths = {500, 2500, 500, 500, 2100, 2500, 1000, 1000, 1000, 1000, 1000};
    SheetRows rows = ControlLinkGridRows(m);
    t.header = rows.front();
    t.rows.assign(rows.begin() + 1, rows.end());
    return t;
}

PrintTable OutputPrintTable(const Installation& m) {
    PrintTable t;
    t.widths = {380, 1980, 1880, 750, 880, 1380, 480, 480, 2100, 880, 980, 700, 780, 700, 780};
    SheetRows rows = OutputGridRows(m);
    t.header = rows.front();
    t.rows.assign(rows.begin() + 1, rows.end());
    return t;
}

namespace {

PrintTable TextTable(const std::array<ControlRow, kControlCount>& rows, int numberHeader,
                     int textHeader, bool alarms) {
    PrintTable t;
    t.widths = {1000, 5500, 5500};
    t.header = {LangText(numberHeader), LangText(textHeader), LangText(741)};
    for (const ControlRow& row : rows) {
        const bool listed = alarms ? row.kind == 1 : row.kind != 0;
        if (listed) t.rows.push_back({Pad3(row.number), row.text, row.outputs});
    }
    return t;
}

}  // namespace

PrintTable ControlTextPrintTable(const Installation& m) {
    return TextTable(m.controls, 737, 739, false);
}

PrintTable AlarmTextPrintTable(const Installation& m) {
    return TextTable(m.alarms, 738, 740, true);
}

void PrintGroupTable(draw::Canvas& canvas, const PrintContext& context) {
    PrintTableSection(canvas, context, GroupPrintTable(context.Model()), 20, 20, 10, 10, 804, 13);
}

void PrintControlLinkTable(draw::Canvas& canvas, const PrintContext& context) {
    PrintTableSection(canvas, context, ControlLinkPrintTable(context.Model()), 20, 20, 10, 10, 806,
                      13);
}

void PrintOutputTable(draw::Canvas& canvas, const PrintContext& context) {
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
