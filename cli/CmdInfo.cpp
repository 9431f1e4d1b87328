// merlux-cli info FILE: a readable summary of a programming file: panel, project, lines,
// element counts per type, groups, links, outputs, controls and alarm devices.
#include <iostream>
#include <map>
#include <sstream>

#include "Command.h"
#include "base/CodePage.h"
#include "model/LoadChecks.h"
#include "model/ProgrammingFile.h"

namespace merlux::cli {
namespace {

// Pads the label to 26 columns counted in code points rather than bytes, so labels with umlauts
// line up. For example "Ausgänge:" is 10 bytes but 9 code points and gets 17 blanks. A label of 26
// bytes or more gets a single blank.
void Row(std::ostream& out, const std::string& label, const std::string& value) {
    out << "  " << label << std::string(label.size() < 26 ? 26 - DecodeUtf8(label).size() : 1, ' ')
        << value << "\n";
}

void PrintInfo(const Installation& m, std::ostream& out) {
    const HeaderValues& h = m.header;
    out << "Programmierdatei " << m.path.string() << "\n";
    // A file oddity is shown first, before all other rows.
    if (const std::string odd = FileOddity(m); !odd.empty()) Row(out, "Achtung:", odd);
    // An unknown panel type is shown by its raw byte.
    Row(out, "Zentrale:",
        (h.panelType.empty() ? "(unbekannter Typ " + std::to_string(h.panelTypeByte) + ")"
                             : h.panelType) +
            ", Dateiversion " + std::to_string(h.fileVersion));
    Row(out, "Projekt:", h.installationName);
    Row(out, "Erste Meldergruppe:", std::to_string(h.groupBase));
    // The control and alarm bases are printed plus one, and the group base is printed as stored.
    Row(out, "Erste Steuerung:", std::to_string(h.controlBase + 1));
    Row(out, "Erste Alarmierung:", std::to_string(h.alarmBase + 1));

    out << "\nLinien\n";
    int usedLines = 0;
    for (const Place& p : m.places) {
        for (int j = 1; j <= kLinesPerPlace; ++j) {
            const Line& l = m.LineAt(kLinesPerPlace * (p.place - 1) + j);
            if (l.count == 0) continue;
            ++usedLines;
            std::string kind = l.kindName.empty() ? "Art " + std::to_string(l.kind) : l.kindName;
            Row(out, "Platz " + std::to_string(p.place) + " AS " + std::to_string(j) + ":",
                std::to_string(l.count) + " Elemente, " + kind);
        }
    }
    // Printed when no line of any place has elements.
    if (usedLines == 0) out << "  (keine Elemente)\n";

    out << "\nElemente nach Typ\n";
    // The std::map lists the types in ascending order.
    std::map<int, int> perType;
    for (const Element& e : m.elements) ++perType[e.type];
    for (const auto& [type, count] : perType) {
        const std::string shortName = ShortTypeName(type);
        std::string name = shortName.empty() ? "Typ " + std::to_string(type) : shortName;
        const std::string longName = ElementTypeName(type);
        if (!longName.empty()) name += " (" + longName + ")";
        Row(out, name + ":", std::to_string(count));
    }
    // The counted total and the number of elements found on the lines are shown side by side,
    // because they can differ.
    Row(out, "Elemente gesamt:",
        std::to_string(m.elementTotal) + " gezählt, " + std::to_string(m.elements.size()) +
            " auf den Linien");
    Row(out, "Elemente MG 000:", std::to_string(m.ungrouped));

    out << "\nAnlage\n";
    Row(out, "Meldergruppen:",
        std::to_string(m.usedGroups) + " belegt, " + std::to_string(m.freeGroups.size()) + " frei");
    Row(out, "Steuerverknüpfungen:", std::to_string(m.linkCount));
    Row(out, "Ausgänge:",
        std::to_string(m.outputs.size()) + " (davon Elementausgänge " +
            std::to_string(m.elementOutputs.size()) + ")");
    // A control counts when its kind is non-zero, an alarm only when its kind is 1, and a manual
    // alarm when Used() is true.
    int controls = 0, alarms = 0, manual = 0;
    for (const ControlRow& c : m.controls) controls += c.kind != 0;
    for (const ControlRow& a : m.alarms) alarms += a.kind == 1;
    for (const ManualAlarm& a : m.manualAlarms) manual += a.Used();
    Row(out, "Steuerungen:", std::to_string(controls) + " mit Ausgängen");
    Row(out, "Alarmierungen:", std::to_string(alarms) + " mit Ausgängen");
    Row(out, "Manuelle Alarmierungen:", std::to_string(manual));
    Row(out, "Zeitprogramm:",
        std::to_string(m.timeProgram.entries.size()) + " Einträge" +
            (m.timeProgram.complete ? "" : " (ohne Endemarke)"));
    Row(out, "Melderliste:", std::to_string(m.detectorList.size()) + " Melder");
}

int RunInfo(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        std::cerr << "usage: merlux-cli info FILE\n";
        return kExitUsage;
    }
    const LoadResult r = OpenForCommand(args[0]);
    if (!r.Ok()) {
        std::cerr << r.failure->Message() << "\n"
                  << "merlux-cli info: " << args[0] << ": " << r.failure->reason << "\n";
        return kExitFailed;
    }
    // The summary is built whole and then written in one go, after loading has succeeded.
    std::ostringstream out;
    PrintInfo(*r.installation, out);
    std::cout << out.str();
    return kExitOk;
}

// Registering at static initialisation makes the command known under "info".
Register reg{{"info", "info FILE      print a readable summary of a programming file", RunInfo}};

}  // namespace
}  // namespace merlux::cli
