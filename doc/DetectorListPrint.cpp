// The detector list page by page: heading x 1000, entry x 1200, lines from y 1000.
#include "doc/DetectorListPrint.h"

#include <optional>

#include "base/LangText.h"
#include "base/Text.h"
#include "doc/PageParts.h"
#include "model/Decoders.h"

namespace merlux::doc {
namespace {

// Print zones of 14 average Arial 10 pt character widths (441/1000 of the size each).
constexpr int kZone = 1235;

// Rounds up to the next zone boundary strictly past x, so text never starts inside the zone it
// would share with the previous column. For example, x 1200 gives (0 + 1) * 1235 = 1235, and x
// 1235, already on a boundary, moves a whole zone on to 2470.
int NextZone(int x) { return (x / kZone + 1) * kZone; }

}  // namespace

void PrintDetectorList(draw::Canvas& canvas, const PrintContext& context, bool withGroupText) {
    const Installation& m = context.Model();
    std::optional<Installation> built;
    const std::vector<DetectorRow>* list = &m.detectorList;
    // The model is const, so when its list is empty or starts with a row without a group, a copy
    // of the model gets the list built. `built` lives to the end of the function, which keeps
    // `list` valid for the whole loop.
    if (list->empty() || list->front().group == 0) {
        built = m;
        BuildDetectorList(*built);
        list = &built->detectorList;
    }

    const draw::Font heading = Arial(12, true);
    const draw::Font entry = Arial(10);
    int y = 1000;
    int counter = 1;
    bool headerDrawn = false;
    // Holds the last heading text printed, across page breaks. A group whose heading reads the
    // same as the previous one prints no second heading.
    std::string remembered;

    auto pageHeader = [&] {
        DrawLogo(canvas, context);
        canvas.Text({900, 500}, LangText(610) + context.installationName, Arial(12, true));
        DrawPageFrame(canvas);
        canvas.Text({9100, 800}, LangText(637) + context.dateText, Arial(9));
    };
    // Every line goes through here: a page holds at most 59, and its header is drawn
    // once after its first line.
    auto line = [&](int x, int height, auto&& draw) {
        if (counter > kDetectorLinesPerPage) {
            canvas.NewPage();
            counter = 1;
            y = 1000;
            headerDrawn = false;
        }
        draw(x, y);
        y += height;
        ++counter;
        if (!headerDrawn) {
            pageHeader();
            headerDrawn = true;
        }
    };
    auto headingText = [&](int group) {
        return LangText(612) + Pad3(m.header.GroupNumber(group)) + " " + m.Group(group).rawText;
    };

    // Rows beyond either the list or the element count are not printed.
    const size_t bound = std::min(list->size(), m.elements.size());
    int previousGroup = -1;
    for (size_t i = 0; i < bound; ++i) {
        const DetectorRow& row = (*list)[i];
        // Rows without a group are skipped before previousGroup is updated, so they do not count
        // as a change of group.
        if (row.group == 0) continue;
        if (withGroupText && row.group != previousGroup) {
            const std::string text = headingText(row.group);
            if (text != remembered) {
                // Headings start at x 1000, outside the zone grid, and take 300 twips against an
                // entry's 200.
                line(1000, 300, [&](int x, int at) { canvas.Text({x, at}, text, heading); });
                remembered = text;
            }
        }
        previousGroup = row.group;
        const std::string group = Pad3(m.header.GroupNumber(row.group));
        const std::string element = Pad3(row.element);
        const std::string type = ShortTypeByAddress(m, group, element, true);
        // Entries start at x 1200, which NextZone moves to 1235. Each later column starts at the
        // first zone boundary past the end of the previous text.
        line(1200, 200, [&](int x, int at) {
            x = NextZone(x);
            const std::string address = group + " / " + element;
            canvas.Text({x, at}, address, entry);
            x = NextZone(x + canvas.MeasureText(address, entry).Width);
            canvas.Text({x, at}, type, entry);
            x = NextZone(x + canvas.MeasureText(type, entry).Width);
            canvas.Text({x, at}, row.text, entry);
        });
    }
}

}  // namespace merlux::doc
