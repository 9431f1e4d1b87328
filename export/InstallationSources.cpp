#include "export/InstallationSources.h"

#include <unordered_map>

#include "base/LangText.h"
#include "base/Text.h"
#include "model/LoadChecks.h"

namespace merlux {

SheetRows GroupGridRows(const Installation& m) {
    SheetRows rows;
    std::vector<std::string> header{""};
    for (int t = 238; t <= 247; ++t) header.push_back(LangText(t));
    rows.push_back(std::move(header));
    for (const auto& g : m.groups) {
        if (!g.Used()) continue;
        std::vector<std::string> row{""};
        // A grid row stops at its first empty cell.
        for (const auto& cell : g.columns) {
            if (cell.empty()) break;
            row.push_back(cell);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

SheetRows ControlLinkGridRows(const Installation& m) {
    SheetRows rows;
    std::vector<std::string> header;
    for (int t = 808; t <= 818; ++t) header.push_back(LangText(t));
    rows.push_back(std::move(header));
    static constexpr int kShown[] = {2, 6, 7, 3, 8, 9, 1, 4, 5, 10};
    for (const auto& link : m.links) {
        if (!link.InUse()) continue;
        std::vector<std::string> row{std::to_string(link.number)};
        for (int c : kShown) row.push_back(link.columns[static_cast<size_t>(c - 1)]);
        rows.push_back(std::move(row));
    }
    return rows;
}

SheetRows OutputGridRows(const Installation& m) {
    SheetRows rows;
    std::vector<std::string> header{""};
    for (int t = 827; t <= 840; ++t) header.push_back(LangText(t));
    rows.push_back(std::move(header));
    for (const auto& o : m.outputs) {
        std::vector<std::string> row{std::to_string(o.number), o.name};
        for (const auto& v : o.view) row.push_back(v);
        rows.push_back(std::move(row));
    }
    return rows;
}

SheetRows DetectorTableRows(const Installation& m) {
    SheetRows rows;
    std::vector<std::string> header{""};
    for (int t = 226; t <= 230; ++t) header.push_back(LangText(t));
    rows.push_back(std::move(header));
    const std::vector<std::string> types = DetectorTypeTexts(m);
    int n = 0;
    for (size_t i = 0; i < m.detectorList.size(); ++i) {
        const DetectorRow& d = m.detectorList[i];
        if (d.group == 0) break;  // an empty list's first row
        rows.push_back({std::to_string(++n), Pad3(m.header.GroupNumber(d.group)), Pad3(d.element),
                        types[i], d.text, d.quiescent});
    }
    return rows;
}

std::vector<std::string> DetectorTypeTexts(const Installation& m) {
    // One pass over the elements instead of a search per row: the maximal installation
    // has 3048 of each. Keyed by the address text, as the search by address compares it.
    std::unordered_map<std::string, uint8_t> typeOf;
    typeOf.reserve(m.elements.size());
    for (const auto& e : m.elements) typeOf.try_emplace(e.addr, e.type);
    std::vector<std::string> out;
    out.reserve(m.detectorList.size());
    for (const auto& d : m.detectorList) {
        const auto it = typeOf.find(AddressText(m.header.GroupNumber(d.group), d.element));
        out.push_back(it == typeOf.end() ? std::string() : ShortTypeName(it->second));
    }
    return out;
}

std::vector<std::string> DetectorQuiescentTexts(const Installation& m) {
    std::vector<std::string> out;
    for (const auto& d : m.detectorList) out.push_back(d.quiescent);
    return out;
}

XmlExportInput XmlInputFromInstallation(const Installation& m) {
    XmlExportInput in;
    in.elementCount = DetectorPointCount(m);
    for (const auto& p : m.places) {
        if (p.place >= 1 && p.place <= 12) in.placeType[static_cast<size_t>(p.place - 1)] = p.type;
    }
    for (const auto& a : m.alarms) in.alarmDevices.push_back({a.number, a.text, a.KindText()});
    for (const auto& c : m.controls) in.controls.push_back({c.number, c.text, c.KindText()});
    in.controlBase = m.header.controlBase;
    in.alarmBase = m.header.alarmBase;
    in.groupBase = m.header.groupBase;
    for (const auto& a : m.manualAlarms) in.manualAlarms.push_back({a.number, a.text});
    for (const auto& g : m.groups) in.groups.push_back({g.raw[0], g.rawText});
    for (const auto& d : m.detectorList) in.detectors.push_back({d.group, d.element, d.text});
    in.deviceCode = [&m](const std::string& group, const std::string& element) {
        return XmlCodeByAddress(m, group, element, false);
    };
    return in;
}

std::vector<std::vector<SuccessorElement>> SuccessorLines(const Installation& m) {
    std::vector<std::vector<SuccessorElement>> lines(kLineCount);
    for (int l = 1; l <= kLineCount; ++l) {
        for (const auto& e : m.ElementsOfLine(l)) {
            lines[static_cast<size_t>(l - 1)].push_back({e.type, e.text, e.groupRaw, e.number});
        }
    }
    return lines;
}

std::vector<ExportableLine> ExportableLinesOf(const Installation& m) {
    std::array<int, 48> count{}, kind{};
    std::vector<std::string> names;
    for (int l = 1; l <= kLineCount; ++l) {
        const auto& line = m.LineAt(l);
        count[static_cast<size_t>(l - 1)] = line.count;
        kind[static_cast<size_t>(l - 1)] = line.kind;
        names.push_back(line.kindName);
    }
    return ExportableLines(count, kind, names);
}

}  // namespace merlux
