/*
 * Builds each installation table from the loaded Installation: a header row drawn from the
 * program's language texts (or fixed words for the time programme), then one string row per record
 * that passes the table's filter. The control and alarm text tables share one filtered builder.
 * The detector table takes its type column from DetectorTypeTexts, whose output runs index for
 * index with the detector list. Every function only reads the Installation; SheetRows joins header
 * and rows for the spreadsheets.
 */
#include "model/Tables.h"

#include <unordered_map>

#include "base/LangText.h"
#include "base/Text.h"

namespace merlux {
namespace {

// Texts `first` to `last` as the headers; a hidden column 0 has none.
std::vector<std::string> Texts(int first, int last, bool hiddenFirst = false) {
    // With hiddenFirst an empty header comes first, so Texts(238, 247, true) gives eleven headers:
    // one empty, then texts 238 to 247.
    std::vector<std::string> out;
    if (hiddenFirst) out.emplace_back();
    for (int t = first; t <= last; ++t) out.push_back(LangText(t));
    return out;
}

InstallationTable TextTable(const std::array<ControlRow, kControlCount>& rows, int numberHeader,
                            int textHeader, bool alarms) {
    InstallationTable t;
    t.header = {LangText(numberHeader), LangText(textHeader), LangText(741)};
    for (const ControlRow& r : rows) {
        // Alarm tables keep only kind 1; control tables keep any nonzero kind, so a row of kind 2
        // appears among controls but never among alarms.
        if (alarms ? r.kind != 1 : r.kind == 0) continue;
        t.rows.push_back({Pad3(r.number), r.text, r.outputs});
    }
    return t;
}

}  // namespace

std::vector<std::vector<std::string>> InstallationTable::SheetRows() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows.size() + 1);
    out.push_back(header);
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

InstallationTable GroupTable(const Installation& m) {
    InstallationTable t{.header = Texts(238, 247, true)};
    for (const auto& g : m.groups) {
        if (!g.Used()) continue;
        // The leading empty cell fills the hidden column 0.
        std::vector<std::string> row{""};
        // A grid row stops at its first empty cell.
        for (const auto& cell : g.columns) {
            if (cell.empty()) break;
            row.push_back(cell);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

InstallationTable ControlLinkTable(const Installation& m) {
    InstallationTable t{.header = Texts(808, 818)};
    // Display order as 1-based column numbers: the row's second cell is columns[1], the third
    // columns[5], and so on.
    static constexpr int kShown[] = {2, 6, 7, 3, 8, 9, 1, 4, 5, 10};
    for (const auto& link : m.links) {
        if (!link.InUse()) continue;
        std::vector<std::string> row;
        row.reserve(11);
        row.push_back(std::to_string(link.number));
        for (int c : kShown) row.push_back(link.columns[static_cast<size_t>(c - 1)]);
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::vector<int> FreeControlLinks(const Installation& m) {
    std::vector<int> free;
    for (const auto& link : m.links) {
        if (!link.InUse()) free.push_back(link.number);
    }
    return free;
}

InstallationTable OutputTable(const Installation& m) {
    InstallationTable t{.header = Texts(827, 840, true)};
    for (const auto& o : m.outputs) {
        std::vector<std::string> row;
        row.reserve(15);
        row.push_back(std::to_string(o.number));
        row.push_back(o.name);
        row.insert(row.end(), o.view.begin(), o.view.end());
        t.rows.push_back(std::move(row));
    }
    return t;
}

InstallationTable DetectorTable(const Installation& m) {
    InstallationTable t{.header = Texts(226, 230, true)};
    const std::vector<std::string> types = DetectorTypeTexts(m);
    int n = 0;
    for (size_t i = 0; i < m.detectorList.size(); ++i) {
        const DetectorRow& d = m.detectorList[i];
        // n counts only the rows shown, so numbering starts at 1; rows after the first group-0 row
        // are never shown, even if they are filled.
        if (d.group == 0) break;  // an empty list's first row
        // types[i] lines up with row i because DetectorTypeTexts yields one text for every
        // detector-list row, in the same order.
        t.rows.push_back({std::to_string(++n), Pad3(m.header.GroupNumber(d.group)), Pad3(d.element),
                          types[i], d.text, d.quiescent});
    }
    return t;
}

std::vector<std::string> DetectorTypeTexts(const Installation& m) {
    // One pass over the elements instead of a search per row: the maximal installation
    // has 3048 of each. Keyed by the address text, as the search by address compares it.
    std::unordered_map<std::string, uint8_t> typeOf;
    typeOf.reserve(m.elements.size());
    // try_emplace keeps the first element for an address, so a later element with the same address
    // never replaces its type.
    for (const auto& e : m.elements) typeOf.try_emplace(e.addr, e.type);
    std::vector<std::string> out;
    out.reserve(m.detectorList.size());
    for (const auto& d : m.detectorList) {
        // The key comes from AddressText of the row's group number and element; a row with no
        // matching element gets an empty text.
        const auto it = typeOf.find(AddressText(m.header.GroupNumber(d.group), d.element));
        out.push_back(it == typeOf.end() ? std::string() : ShortTypeName(it->second));
    }
    return out;
}

std::vector<std::string> DetectorQuiescentTexts(const Installation& m) {
    std::vector<std::string> out;
    out.reserve(m.detectorList.size());
    for (const auto& d : m.detectorList) out.push_back(d.quiescent);
    return out;
}

InstallationTable ControlTextTable(const Installation& m) {
    return TextTable(m.controls, 737, 739, false);
}

InstallationTable AlarmTextTable(const Installation& m) {
    return TextTable(m.alarms, 738, 740, true);
}

InstallationTable TimeProgramTable(const Installation& m) {
    InstallationTable t;
    // These headers are fixed texts, not language texts.
    t.header = {"Nr.", "Zeit", "Tag"};
    int n = 0;
    for (const auto& e : m.timeProgram.entries) {
        t.rows.push_back({std::to_string(++n), e.TimeText(), e.DayText()});
    }
    return t;
}

InstallationTable ManualAlarmTable(const Installation& m) {
    InstallationTable t;
    t.header = {LangText(721), LangText(722)};
    for (const auto& a : m.manualAlarms) t.rows.push_back({std::to_string(a.number), a.text});
    return t;
}

}  // namespace merlux
