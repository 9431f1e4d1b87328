/*
 * Copies what the XML export, the successor-tool export and the export window read from an
 * Installation into plain input values. The one exception is the deviceCode callback, which keeps
 * a reference to the model.
 */
#include "export/InstallationSources.h"

#include "model/LoadChecks.h"

namespace merlux {

XmlExportInput XmlInputFromInstallation(const Installation& m) {
    XmlExportInput in;
    in.elementCount = DetectorPointCount(m);
    for (const auto& p : m.places) {
        // Places outside 1..12 are dropped, and place n goes to placeType[n - 1].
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
    // Captures m by reference, so the Installation must outlive every call of deviceCode.
    in.deviceCode = [&m](const std::string& group, const std::string& element) {
        return XmlCodeByAddress(m, group, element, false);
    };
    return in;
}

std::vector<std::vector<SuccessorElement>> SuccessorLines(const Installation& m) {
    std::vector<std::vector<SuccessorElement>> lines(kLineCount);
    // Index l - 1 holds line l. A line with no elements stays an empty vector, so the result
    // always has kLineCount entries.
    for (int l = 1; l <= kLineCount; ++l) {
        for (const auto& e : m.ElementsOfLine(l)) {
            lines[static_cast<size_t>(l - 1)].push_back({e.type, e.text, e.groupRaw, e.number});
        }
    }
    return lines;
}

std::vector<ExportableLine> ExportableLinesOf(const Installation& m) {
    // Sized for 48 lines. count and kind are indexed l - 1 while names are appended in the same
    // order, so the three line up for each line.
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
