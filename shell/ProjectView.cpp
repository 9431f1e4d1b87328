/*
 * Builds the project window's trees, labels and table rows from a parsed project model.
 * ProjectTree gives two header nodes and one node of fixed shape per panel. Each panel node's key,
 * "Zentrale#" plus its number, is what PanelOfKey maps back to the panel's index. The other
 * functions each render one part of the model as text rows and keep no state between calls.
 */
#include "shell/ProjectView.h"

namespace merlux::shell {

namespace {

// A leaf has an empty key and no children.
ProjectNode Leaf(const std::string& text) { return {"", text, {}}; }

ProjectNode PanelNode(const ProjectModel& m, const PjdPanel& p) {
    const std::string n = std::to_string(p.number);
    // Every panel gets the same board layout; only the COM 1 text and the COM 3 network node vary.
    ProjectNode fim = Leaf("FIM Board");
    for (const char* part : {"QCM 800", "QDM 800", "Interner Bus", "Externer Bus"})
        fim.children.push_back(Leaf(part));
    ProjectNode com1 = Leaf("COM 1");
    // COM 1 gets a child only when the panel's COM 1 text is non-empty.
    if (!p.com1Text.empty()) com1.children.push_back(Leaf(p.com1Text));
    fim.children.push_back(com1);
    fim.children.push_back({"", "COM 2", {Leaf("Konfigurations PC")}});
    ProjectNode com3 = Leaf("COM 3");
    // networkKind 2 and 1 add different network nodes; any other value leaves COM 3 without
    // children.
    if (m.networkKind == 2) com3.children.push_back({"", "Netzwerk", {Leaf("QX-Linkra")}});
    if (m.networkKind == 1) com3.children.push_back({"", "Netzwerk", {Leaf("QM-Netzwerk")}});
    fim.children.push_back(com3);
    for (const char* loop : {"Loop A", "Loop B", "Loop C", "Loop D"}) {
        ProjectNode l = Leaf(loop);
        // Each of the four loops gets 125 address leaves, 500 per panel, whatever the model holds.
        for (int a = 1; a <= 125; ++a) l.children.push_back(Leaf("Adresse " + std::to_string(a)));
        fim.children.push_back(std::move(l));
    }
    // For example, panel 4 named "Halle" gives the key "Zentrale#4" and the text "Zentrale 4
    // (Halle)".
    return {"Zentrale#" + n, "Zentrale " + n + " (" + p.name + ")", {fim}};
}

}  // namespace

std::vector<ProjectNode> ProjectTree(const ProjectModel& m) {
    std::vector<ProjectNode> roots;
    // Without a header the tree is empty, without even the version nodes.
    if (!m.hasHeader) return roots;
    roots.push_back({"ConsysVersion", "Consys:" + std::to_string(m.formatVersion), {}});
    roots.push_back({"Revision", "Revision:" + std::to_string(m.revision), {}});
    for (const PjdPanel& p : m.panels) roots.push_back(PanelNode(m, p));
    return roots;
}

std::vector<ProjectNode> CatalogueTree() {
    const std::pair<const char*, const char*> types[] = {
        {"Q01PH", "Streulicht Wärmemelder"},
        {"Q01P", "Streulichtmelder"},
        {"Q01PS", "Streulichtmelder mit hoher Empfindlichkeit"},
        {"Q01PC", "Streulicht-Wärme-CO Melder"},
        {"Q01H", "Wärmemelder"},
        {"Q01CH", "CO Wärmemelder"},
        {"Q01F", "Flammmelder"},
        {"Q01I", "Ionisationsrauchmelder"}};
    std::vector<ProjectNode> roots;
    // Each type becomes one root with the text type + "(0)" and its description as the only child.
    for (const auto& [type, description] : types)
        roots.push_back({"", std::string(type) + "(0)", {Leaf(description)}});
    return roots;
}

std::vector<ProjectNode> PanelGroupTree(const ProjectModel& m, size_t panel) {
    std::vector<ProjectNode> roots;
    // A panel index beyond the model gives an empty list.
    if (panel >= m.panels.size()) return roots;
    for (const PjdGroup& g : m.panels[panel].groups) {
        // Unnamed groups are skipped. Values are numbered from 1, e.g. "Wert 1: 5".
        if (g.name.empty()) continue;
        ProjectNode node{"", "MG " + std::to_string(g.number) + "(" + g.name + ")", {}};
        for (size_t v = 0; v < g.values.size(); ++v)
            node.children.push_back(
                Leaf("Wert " + std::to_string(v + 1) + ": " + std::to_string(g.values[v])));
        roots.push_back(std::move(node));
    }
    return roots;
}

std::string ChosenPanelText(const std::string& nodeText) {
    return "Gewählte Zentrale: " + nodeText;
}

int PanelOfKey(const ProjectModel& m, const std::string& key) {
    // Compares the whole key text; if two panels share a number the first wins, and an unknown key
    // gives -1.
    for (size_t i = 0; i < m.panels.size(); ++i)
        if (key == "Zentrale#" + std::to_string(m.panels[i].number)) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> ProjectLabels(const ProjectModel& m) {
    // Four labels in a fixed order: project, template, creation and panel count.
    return {"Projekt:" + m.projectName, "Vorlage:" + m.templateName,
            "Erstellt am: " + m.createdText, "Zentralen: " + std::to_string(m.panelCount)};
}

ProjectRows HistoryRows(const ProjectModel& m) {
    ProjectRows rows;
    for (const PjdHistoryEntry& h : m.history)
        rows.push_back({std::to_string(h.number), h.description, h.author, h.timeText, h.version});
    return rows;
}

ProjectRows PanelOverviewRows(const ProjectModel& m) {
    ProjectRows rows;
    for (const PjdPanel& p : m.panels) {
        rows.push_back({std::to_string(p.number), p.name,
                        p.groupCount < 0 ? "" : std::to_string(p.groupCount),
                        std::to_string(p.fields[2]), std::to_string(p.fields[3]),
                        std::to_string(p.fields[4]), ""});
    }
    return rows;
}

ProjectRows UserRows(const ProjectModel& m) {
    ProjectRows rows;
    for (const PjdUser& u : m.users) {
        // Listing stops at the first unnamed user, so named users after it are not shown.
        if (u.name.empty()) break;
        rows.push_back({std::to_string(u.flag), u.name, std::to_string(u.number)});
    }
    return rows;
}

ProjectRows ProcessNodeRows(const ProjectModel& m) {
    ProjectRows rows;
    for (const PjdProcessNode& n : m.processNodes)
        rows.push_back({std::to_string(n.number), n.name, std::to_string(n.type)});
    return rows;
}

ProjectRows AreaRows(const ProjectModel& m) {
    ProjectRows rows;
    // Always 240 rows numbered 1 to 240. Rows past the model's areas stay blank apart from the
    // number, and areas past 240 are never shown.
    for (int n = 1; n <= 240; ++n) {
        std::vector<std::string> row{std::to_string(n), "", "", "", ""};
        if (static_cast<size_t>(n) <= m.areas.size()) {
            const PjdArea& a = m.areas[static_cast<size_t>(n - 1)];
            row[1] = a.name;
            // Only the first three values of an area are shown.
            for (size_t v = 0; v < 3; ++v) row[2 + v] = std::to_string(a.values[v]);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace merlux::shell
