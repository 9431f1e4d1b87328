// The project view's rules: what its trees, grids and windows show of a successor-tool
// project file (ProjectModel), as data the widgets copy and tests read.
#pragma once

#include <string>
#include <vector>

#include "export/ProjectFile.h"

namespace merlux::shell {

struct ProjectNode {
    std::string key;  // "" when the node needs none
    std::string text;
    std::vector<ProjectNode> children;
};
using ProjectRows = std::vector<std::vector<std::string>>;

// The project tree: "Consys:" + version, "Revision:" + revision, then one node per panel
// ("Zentrale#" + number) with its FIM board, loops A to D (addresses 1 to 125), buses and
// ports; below "COM 1" the panel's text, below "COM 3" the network by its kind.
std::vector<ProjectNode> ProjectTree(const ProjectModel& m);
// The element catalogue: each device type with "(0)" and its description below.
std::vector<ProjectNode> CatalogueTree();
// The groups of panel record `panel` (index into m.panels): "MG n(name)" with its values.
std::vector<ProjectNode> PanelGroupTree(const ProjectModel& m, size_t panel);
// The label of the chosen panel: "Gewählte Zentrale: " + the node text.
std::string ChosenPanelText(const std::string& nodeText);
// Index into m.panels of a panel node's key ("Zentrale#n"); -1 for other keys.
int PanelOfKey(const ProjectModel& m, const std::string& key);

// The header labels: "Projekt:" + name, "Vorlage:" + template, "Erstellt am: " + time,
// "Zentralen: " + count.
std::vector<std::string> ProjectLabels(const ProjectModel& m);
// The history grid: number, description, author, time, version.
ProjectRows HistoryRows(const ProjectModel& m);
// "Nr", "Beschreibung", "Meldergruppen", fields 3 to 5 and an empty column.
ProjectRows PanelOverviewRows(const ProjectModel& m);
// One row per user up to the first empty name: flag byte, name, number.
ProjectRows UserRows(const ProjectModel& m);
// One row per process node: number, name, type.
ProjectRows ProcessNodeRows(const ProjectModel& m);
// 240 rows numbered 1 to 240: number, name and the area's three values.
ProjectRows AreaRows(const ProjectModel& m);

}  // namespace merlux::shell
