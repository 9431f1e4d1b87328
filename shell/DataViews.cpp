#include "shell/DataViews.h"

#include <charconv>

#include "base/LangText.h"
#include "base/Text.h"
#include "shell/TreeRules.h"

namespace merlux::shell {
namespace {

GridColumn Col(int headerText, int width, Align align = Align::Left) {
    return {headerText ? LangText(headerText) : std::string(), width, align};
}

long NumberOf(const std::string& text) {
    long v = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    return r.ec == std::errc() ? v : -1;
}

const std::string& Cell(const std::vector<std::string>& cells, size_t i) {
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
    GridData g;
    g.columns.push_back({"", 5, Align::Left});
    static constexpr int kWidths[] = {1350, 850, 550, 2050, 850, 850, 850, 1550, 1500, 4050};
    for (int c = 0; c < 10; ++c) {
        g.columns.push_back(Col(238 + c, kWidths[c], c < 9 ? Align::Center : Align::Left));
    }
    for (const auto& row : m.groups) {
        if (!row.Used()) continue;
        GridRow r;
        r.cells.push_back("");
        for (const auto& cell : row.columns) {
            if (cell.empty()) break;
            r.cells.push_back(cell);
        }
        g.rows.push_back(std::move(r));
    }
    return g;
}

ControlLinkView BuildControlLinkView(const Installation& m) {
    ControlLinkView v;
    static constexpr int kWidths[] = {500, 2500, 500, 500, 2100, 2500};
    for (int c = 0; c < 11; ++c) v.grid.columns.push_back(Col(808 + c, c < 6 ? kWidths[c] : 0));
    static constexpr int kShown[] = {2, 6, 7, 3, 8, 9, 1, 4, 5, 10};
    for (const auto& link : m.links) {
        if (!link.InUse()) {
            v.freeLinks.push_back(link.number);
            continue;
        }
        GridRow r;
        r.cells.reserve(11);
        r.cells.push_back(std::to_string(link.number));
        for (int c : kShown) r.cells.push_back(link.columns[static_cast<size_t>(c - 1)]);
        v.grid.rows.push_back(std::move(r));
    }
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
        std::string prefix = LangText(264) + Pad3(group < 0 ? 0 : group) + "/";
        if (elementSource) {
            const long element = NumberOf(Cell(cells, 3));
            prefix += Pad3(element < 0 ? 0 : element);
        }
        marks.red = NodesWithPrefix(installation, prefix);
        if (!marks.red.empty()) {
            marks.shownPath = marks.red.back();
            marks.selected = marks.red.back();
        }
    }
    const std::string target = Cell(cells, 5) + " " + Cell(cells, 6);
    marks.green = NodesWithText(installation, target);
    return marks;
}

GridData OutputGrid(const Installation& m) {
    GridData g;
    g.columns.push_back({"", 380, Align::Left});
    for (int c = 1; c <= 14; ++c) {
        int width = 0;
        switch (c) {
            case 1:
                width = 1580;
                break;
            case 2:
                width = 1680;
                break;
            case 6:
                width = 480;
                break;
            case 8:
                width = 1880;
                break;
            case 9:
                width = 680;
                break;
            default:
                break;
        }
        g.columns.push_back(Col(826 + c, width));
    }
    for (const auto& o : m.outputs) {
        GridRow r;
        r.cells.reserve(15);
        r.cells.push_back(std::to_string(o.number));
        r.cells.push_back(o.name);
        for (const auto& v : o.view) r.cells.push_back(v);
        g.rows.push_back(std::move(r));
    }
    return g;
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
    if (n >= 9 && n <= 14) return {{n, LampColour::Yellow}};
    return {};
}

OutputClick OutputRowClick(const Tree& installation, const std::vector<std::string>& cells) {
    OutputClick click;
    const std::string& name = Cell(cells, 1);
    const std::string panelPrefix = LangText(867).substr(0, 2);
    if (!panelPrefix.empty() && name.starts_with(panelPrefix)) {
        click.lamps = PanelOutputLamps(static_cast<int>(NumberOf(Cell(cells, 3))));
        return click;
    }
    for (int k = 1; k <= kPlaceCount; ++k) {
        if (name.empty() || name != LangText(891 + k)) continue;
        const std::string& conn = Cell(cells, 3);
        std::string as;
        if (conn == "AS 1-2" || conn == "AS 1")
            as = "AS1";
        else if (conn == "AS 2")
            as = "AS2";
        else if (conn == "AS 3-4" || conn == "AS 3")
            as = "AS3";
        else if (conn == "AS 4")
            as = "AS4";
        click.placeKey = "Platz" + std::to_string(k) + as + "EL" + Cell(cells, 4);
        click.node = FindNodeByKey(installation, click.placeKey);
        click.notFound = !click.node;
        return click;
    }
    return click;
}

namespace {

GridData TextGrid(const std::array<ControlRow, kControlCount>& rows, int numberHeader,
                  int textHeader, bool alarms) {
    GridData g;
    g.columns = {Col(numberHeader, 1000, Align::Center), Col(textHeader, 5500), Col(741, 5500)};
    for (const auto& r : rows) {
        if (alarms ? r.kind != 1 : r.kind == 0) continue;
        g.rows.push_back({{Pad3(r.number), r.text, r.outputs}});
    }
    return g;
}

}  // namespace

GridData ControlTextGrid(const Installation& m) { return TextGrid(m.controls, 737, 739, false); }
GridData AlarmTextGrid(const Installation& m) { return TextGrid(m.alarms, 738, 740, true); }

GridData TimeProgramGrid(const Installation& m) {
    GridData g;
    g.columns = {
        {"Nr.", 600, Align::Center}, {"Zeit", 1200, Align::Center}, {"Tag", 1200, Align::Center}};
    int n = 0;
    for (const auto& e : m.timeProgram.entries) {
        g.rows.push_back({{std::to_string(++n), e.TimeText(), e.DayText()}});
    }
    return g;
}

GridData ManualAlarmGrid(const Installation& m) {
    GridData g;
    g.columns = {Col(721, 1000, Align::Center), Col(722, 5500)};
    g.columns[0].tooltip = "Nummer der Manuellen Alarmierung";
    for (const auto& a : m.manualAlarms) g.rows.push_back({{std::to_string(a.number), a.text}});
    return g;
}

}  // namespace merlux::shell
