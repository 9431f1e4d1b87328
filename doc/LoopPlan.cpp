// The loop plan: element grid from (1000,1400), 1300 twips a column, 800 a row.
#include "doc/LoopPlan.h"

#include <algorithm>

#include "base/LangText.h"
#include "doc/PageParts.h"
#include "doc/Symbols.h"

namespace merlux::doc {
namespace {

// A number outside 1..kLineCount counts as having no elements, so callers may pass 0 or kLineCount
// + 1 without a range check.
bool HasElements(const Installation& m, int line) {
    return line >= 1 && line <= kLineCount && m.LineAt(line).count > 0;
}

// From `line` on, one step at a time in `direction` (+1 or -1), the first line with
// elements; 0 when none lies that way.
int Search(const Installation& m, int line, int step) {
    // The loop stops at either end of the range. For example, starting at 5 with step -1, it
    // checks 5, 4, 3, 2, 1 and then returns 0.
    for (int n = line; n >= 1 && n <= kLineCount; n += step) {
        if (HasElements(m, n)) return n;
    }
    return 0;
}

// The first place whose number matches wins. With no match, the module name is empty.
std::string ModuleDesignation(const Installation& m, int place) {
    for (const Place& p : m.places) {
        if (p.place == place) return p.moduleName;
    }
    return {};
}

// The printed style knows kinds 0 and 1, and the screen style knows 0 to 3, as texts 260 + kind.
// For example, kind 2 reads as text 262 on screen but prints empty.
std::string KindText(int kind, LoopPlanStyle style) {
    const int last = style == LoopPlanStyle::Printed ? 1 : 3;
    return kind >= 0 && kind <= last ? LangText(260 + kind) : std::string();
}

}  // namespace

int LoopPlanLine(const Installation& m, int line, int direction) {
    // The line is clamped first, so a number past either end starts from that end.
    line = std::clamp(line, 1, kLineCount);
    if (!HasElements(m, line)) {
        // A search that runs off the end stops at the last line or the first.
        const int found = Search(m, line, direction == 1 ? 1 : -1);
        // When the search finds nothing, the line falls back to the end it ran towards, whether or
        // not that end has elements.
        line = found != 0 ? found : direction == 1 ? kLineCount : 1;
    }
    return line > 47 ? 48 : line;
}

int NextLineWithElements(const Installation& m, int line) {
    // From the last line there is nothing further up, so the search turns downward from
    // kLineCount. That can return the current line itself.
    if (line + 1 > kLineCount) return Search(m, kLineCount, -1);
    return Search(m, line + 1, 1);
}

int PreviousLineWithElements(const Installation& m, int line) {
    return Search(m, std::max(line - 1, 1), -1);
}

int BoardOfLine(int line) { return (line - 1) / 16 + 1; }

std::string SlotText(const Line& line) { return "Platz " + std::to_string(line.place); }

std::string ConnectionText(const Line& line) {
    const std::string j = std::to_string(line.lineInPlace);
    // For example, lineInPlace 3 on a kind-1 line reads "3-4".
    return line.kind == 1 ? j + "-" + std::to_string(line.lineInPlace + 1) : j;
}

std::string LoopPlanTitle(int line) { return std::to_string(line) + "_" + LangText(248); }

void DrawLoopPlan(draw::Canvas& canvas, const PrintContext& context, int lineNumber,
                  LoopPlanStyle style) {
    const Installation& m = context.Model();
    const bool screen = style == LoopPlanStyle::Screen;
    // The clamp makes an out-of-range number draw the nearest end line.
    const Line& line = m.LineAt(std::clamp(lineNumber, 1, kLineCount));
    // The right edge sets both the page frame and the full-width rule at y 1220. The header rules
    // above it stop at the divider at x 8000.
    const int right = screen ? kFrameRightScreen : kFrameRightPrinted;

    canvas.Text({800, 100}, LangText(252) + context.installationName, Arial(10, true));
    const draw::Font head = Arial(9);
    canvas.Text({800, 350}, LangText(253) + std::to_string(BoardOfLine(line.line)), head);
    canvas.Text({800, 570}, LangText(254) + ModuleDesignation(m, line.place), head);
    DrawLogo(canvas, context);
    canvas.Text({4000, 570}, LangText(258) + ConnectionText(line), head);
    canvas.Text({9100, 1020}, LangText(259) + context.dateText, head);
    canvas.Text({800, 1020}, LangText(256) + std::to_string(line.count), head);
    const std::string place =
        screen ? LangText(257) + " " + std::to_string(line.line) + " - " + SlotText(line)
               : SlotText(line);
    canvas.Text({4000, 350}, place, head);
    canvas.Text({800, 800}, LangText(255) + KindText(line.kind, style), head);
    DrawSymbol(canvas, kLineStartSymbol, {400, 1420});

    const draw::Pen pen = DrawWidth(1);
    DrawPageFrame(canvas, right);
    for (int y : {360, 570, 780, 1000}) canvas.Line({400, y}, {8000, y}, pen);
    canvas.Line({400, 1220}, {right, 1220}, pen);
    canvas.Line({8000, 100}, {8000, 1220}, pen);

    const std::span<const Element> elements = m.ElementsOfLine(line.line);
    const int count = static_cast<int>(elements.size());
    // The symbol of the element drawn last stands in for a type without a symbol of its own.
    int lastSymbol = 0;
    // x and y are the current element's position. n is the number of elements already placed in
    // the current row, from 0 to 7.
    int x = 1000, y = 1400, n = 0;
    const int symbolDx = screen ? 0 : -170;
    const draw::Font addressFont = Arial(7);
    for (int i = 1; i <= count; ++i) {
        const Element& e = elements[static_cast<size_t>(i - 1)];
        const bool last = i == count;
        if (HasSymbol(e.type)) lastSymbol = e.type;
        // Each row opens with a short lead-in from x 800 to the first symbol at x 1000.
        if (n == 0) canvas.Line({800, y + 250}, {1000, y + 250}, pen);
        if (lastSymbol != 0) DrawSymbol(canvas, lastSymbol, {x + symbolDx, y});
        canvas.Text({x - 200, y + 500}, std::to_string(i) + ". " + LangText(264) + e.addr,
                    addressFont);
        // Every element gets a connector towards the next one, except the last element of a kind-0
        // line, where the line simply ends.
        if (!(last && line.kind == 0)) {
            if (screen) {
                canvas.Line({x + 450, y + 250}, {x + 1300, y + 250}, pen);
            } else {
                canvas.Line({x + 300, y + 250}, {x + 1120, y + 250}, pen);
            }
        }
        // On other kinds, the last element's connector turns down 600 twips and runs back to x
        // 800, where the end symbol is placed.
        if (last && line.kind != 0) {
            const int rx = screen ? x + 1300 : x + 1130;
            canvas.Line({rx, y + 250}, {rx, y + 850}, pen);
            canvas.Line({rx, y + 850}, {800, y + 850}, pen);
            DrawSymbol(canvas, kLineEndSymbol, {400, y + 630});
        }
        x += 1300;
        ++n;
        // After eight elements the row wraps. When more elements follow, a return path joins the
        // row end to the next row's lead-in. On screen, x is then 1000 + 8 * 1300 = 11400. The
        // path drops from y + 250 to y + 700, runs back to x 800, then goes down to y + 1050,
        // which is the next row's y + 800 plus its 250 centre offset.
        if (n == 8) {
            if (!last) {
                if (screen) {
                    canvas.Line({x, y + 250}, {x, y + 710}, pen);
                    canvas.Line({800, y + 700}, {x, y + 700}, pen);
                    canvas.Line({800, y + 700}, {800, y + 1050}, pen);
                    canvas.Line({800, y + 1050}, {1000, y + 1050}, pen);
                } else {
                    canvas.Line({x - 180, y + 250}, {x - 180, y + 700}, pen);
                    canvas.Line({x - 180, y + 700}, {700, y + 700}, pen);
                    canvas.Line({700, y + 700}, {700, y + 1050}, pen);
                    canvas.Line({700, y + 1050}, {1000, y + 1050}, pen);
                }
            }
            n = 0;
            x = 1000;
            y += 800;
        }
    }
}

}  // namespace merlux::doc
