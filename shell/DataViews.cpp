/*
 * Builds the table windows' grid data by pairing each model table with a fixed column layout, and
 * works out what a click on a control-link or output row marks. The click handlers read cells by
 * column index through Cell, so a short row reads as empty. They parse numbers with NumberOf, then
 * find tree nodes by text prefix, by text or by key.
 */
#include "shell/DataViews.h"

#include <charconv>

#include "base/LangText.h"
#include "base/Text.h"
#include "shell/TreeRules.h"

namespace merlux::shell {
namespace {

long NumberOf(const std::string& text) {
    long v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    // Parses a leading decimal number, so "12a" gives 12. Text that does not start with a digit or
    // a minus gives -1.
    return r.ec == std::errc() ? v : -1;
}

const std::string& Cell(const std::vector<std::string>& cells, size_t i) {
    // A static empty string lets a reference be returned for a missing cell.
    static const std::string kEmpty;
    return i < cells.size() ? cells[i] : kEmpty;
}

std::vector<NodePath> NodesWithPrefix(const Tree& tree, const std::string& prefix) {
    std::vector<NodePath> out;
    ForEachNode(tree, [&](const TreeNode& n, const NodePath& p) {
        if (n.text.starts_with(prefix)) out.push_back(p);
    });
    return out;
}

}  // namespace

GridData GroupTableGrid(const Installation& m) {
    // Column 0 is only 5 wide; of the ten group columns, all but the last are centred.
    std::vector<ColumnLayout> layout{{5, Align::Left}};
    static constexpr int kWidths[] = {1350, 850, 550, 2050, 850, 850, 850, 1550, 1500, 4050};
    for (int c = 0; c < 10; ++c)
        layout.push_back({kWidths[c], c < 9 ? Align::Center : Align::Left});
    return TableGrid(GroupTable(m), layout);
}

ControlLinkView BuildControlLinkView(const Installation& m) {
    ControlLinkView v;
    v.grid = TableGrid(ControlLinkTable(m), {{500}, {2500}, {500}, {500}, {2100}, {2500}});
    v.freeLinks = FreeControlLinks(m);
    v.totalText =
        LangTextOr(1406, "Steuerverknüpfungen gesamt: ") + std::to_string(v.grid.rows.size());
    return v;
}

TreeMarks LinkRowMarks(const Tree& installation, const std::vector<std::string>& cells) {
    TreeMarks marks;
    const std::string& kind = Cell(cells, 1);
    const bool groupSource = !kind.empty() && kind == LangText(449);
    const bool elementSource = !kind.empty() && kind == LangText(450);
    if (groupSource || elementSource) {
        const long group = NumberOf(Cell(cells, 2));
        // An unparsable number becomes 0. A group source stops after the slash and so matches that
        // group's element nodes too; an element source adds the element number after it.
        std::string prefix = LangText(264) + Pad3(group < 0 ? 0 : group) + "/";
        if (elementSource) {
            const long element = NumberOf(Cell(cells, 3));
            prefix += Pad3(element < 0 ? 0 : element);
        }
        marks.red = NodesWithPrefix(installation, prefix);
        if (!marks.red.empty()) {
            // The last red match in tree order is both shown and selected.
            marks.shownPath = marks.red.back();
            marks.selected = marks.red.back();
        }
    }
    // Green marks are computed for every row, whatever its kind.
    const std::string target = Cell(cells, 5) + " " + Cell(cells, 6);
    marks.green = NodesWithText(installation, target);
    return marks;
}

GridData OutputGrid(const Installation& m) {
    // Columns without a width of their own take the grid's default.
    return TableGrid(OutputTable(m), {{380}, {1580}, {1680}, {}, {}, {}, {480}, {}, {1880}, {680}});
}

std::vector<Lamp> PanelOutputLamps(int n) {
    switch (n) {
        case 4:
            return {{1, LampColour::Red},
                    {2, LampColour::Red},
                    {3, LampColour::Red},
                    {4, LampColour::Red}};
        case 5:
            return {{5, LampColour::Red}};
        case 6:
            return {{6, LampColour::Green}};
        case 7:
            return {{7, LampColour::Red}};
        case 8:
            return {{8, LampColour::Green}};
        case 15:
            return {{15, LampColour::Red}};
        case 16:
            return {{16, LampColour::Yellow}};
        default:
            break;
    }
    // Outputs 9 to 14 light their own lamp in yellow; any other unlisted number lights nothing.
    if (n >= 9 && n <= 14) return {{n, LampColour::Yellow}};
    return {};
}

OutputClick OutputRowClick(const Tree& installation, const std::vector<std::string>& cells) {
    OutputClick click;
    const std::string& name = Cell(cells, 1);
    const std::string panelPrefix = LangText(867).substr(0, 2);
    // The empty check keeps an empty prefix from matching every name. The lamp number comes from
    // column 3, and an unparsable one gives -1, so no lamps.
    if (!panelPrefix.empty() && name.starts_with(panelPrefix)) {
        click.lamps = PanelOutputLamps(static_cast<int>(NumberOf(Cell(cells, 3))));
        return click;
    }
    for (int k = 1; k <= kPlaceCount; ++k) {
        // Place k is named by text 891 + k.
        if (name.empty() || name != LangText(891 + k)) continue;
        const std::string& conn = Cell(cells, 3);
        std::string as;
        // A two-connection form maps to its first connection; an unknown connection leaves the AS
        // part empty.
        if (conn == "AS 1-2" || conn == "AS 1")
            as = "AS1";
        else if (conn == "AS 2")
            as = "AS2";
        else if (conn == "AS 3-4" || conn == "AS 3")
            as = "AS3";
        else if (conn == "AS 4")
            as = "AS4";
        // Example: place 2, connection "AS 3-4" and position "5" give the key Platz2AS3EL5.
        click.placeKey = "Platz" + std::to_string(k) + as + "EL" + Cell(cells, 4);
        click.node = FindNodeByKey(installation, click.placeKey);
        click.notFound = !click.node;
        return click;
    }
    // A row naming neither a panel output nor a place gives an empty click: no lamps and no key.
    return click;
}

namespace {

// Shared by the control and alarm-device text grids.
const std::vector<ColumnLayout> kTextLayout{{1000, Align::Center}, {5500}, {5500}};

}  // namespace

GridData ControlTextGrid(const Installation& m) {
    return TableGrid(ControlTextTable(m), kTextLayout);
}
GridData AlarmTextGrid(const Installation& m) { return TableGrid(AlarmTextTable(m), kTextLayout); }

GridData TimeProgramGrid(const Installation& m) {
    return TableGrid(TimeProgramTable(m),
                     {{600, Align::Center}, {1200, Align::Center}, {1200, Align::Center}});
}

GridData ManualAlarmGrid(const Installation& m) {
    GridData g = TableGrid(ManualAlarmTable(m), {{1000, Align::Center}, {5500}});
    g.columns[0].tooltip = "Nummer der Manuellen Alarmierung";
    return g;
}

}  // namespace merlux::shell
