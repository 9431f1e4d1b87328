// The installation's table windows as data: which rows and columns each grid shows (group
// table, control links with their free-link list, outputs, control and alarm-device texts,
// time programme, manual alarms) and what a click on a link or an output row marks in the
// installation tree or lights on the LED panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Installation.h"
#include "model/OverviewTrees.h"
#include "shell/GridData.h"

namespace merlux::shell {

// "Tabellenansicht Meldergruppen": a hidden column 0, then the ten group columns; one row
// per used group in index order, each row stopping at its first empty cell.
GridData GroupTableGrid(const Installation& m);

// "Steuerverknüpfungen": one row per link in use, in link order.
struct ControlLinkView {
    GridData grid;
    std::vector<int> freeLinks;  // numbers of the links not in use, ascending
    std::string totalText;       // "Steuerverknüpfungen gesamt: " + row count
};
ControlLinkView BuildControlLinkView(const Installation& m);

// What the installation tree shows after a click: nodes coloured red (and selected), nodes
// coloured green, and the node whose path the main window shows.
struct TreeMarks {
    std::vector<NodePath> red;
    std::vector<NodePath> green;
    std::optional<NodePath> shownPath;
    std::optional<NodePath> selected;
};

// A click on link row `cells` (the grid row's cells): for links of kinds 10 and 11 the
// source's address nodes turn red, then every node named by the target kind and number
// turns green. Grid columns 1 to 6 of the row are marked green by the window.
TreeMarks LinkRowMarks(const Tree& installation, const std::vector<std::string>& cells);
inline constexpr int kLinkMarkedColumnFirst = 1, kLinkMarkedColumnLast = 6;
inline constexpr uint32_t kRowMarkGreen = kNodeGreen;

// "Ausgänge": one row per output record: record number, name, V1 to V13.
GridData OutputGrid(const Installation& m);

// LED panel lamps lit by a panel output (lamp 1 to 16 and its colour).
enum class LampColour { Red, Green, Yellow };
struct Lamp {
    int lamp = 0;
    LampColour colour = LampColour::Red;
    bool operator==(const Lamp&) const = default;
};

// A click on output row `cells`: the lamps of a panel output 4 to 16, or the installation
// tree node of an element output (its key "Platz" k "AS" c "EL" position); `notFound`
// when an element output's node is missing (the window shows text 825).
struct OutputClick {
    std::vector<Lamp> lamps;  // non-empty: show the LED panel with these lit
    std::string placeKey;     // non-empty: the node key looked for
    std::optional<NodePath> node;
    bool notFound = false;
};
OutputClick OutputRowClick(const Tree& installation, const std::vector<std::string>& cells);
std::vector<Lamp> PanelOutputLamps(int outputNumber);
inline constexpr int kOutputMarkedColumnFirst = 1, kOutputMarkedColumnLast = 6;

// "Steuerungen/Alarmierungen": controls whose kind is set, and alarm devices of kind 1;
// number, text and output list.
GridData ControlTextGrid(const Installation& m);
GridData AlarmTextGrid(const Installation& m);

// The time programme: "HH:MM" and weekday per entry. A table that fills all 128 entries
// without an end mark is shown whole as well: the technician sees what the file holds.
GridData TimeProgramGrid(const Installation& m);

// "Manuelle Alarmierung": the 16 entries, number and text.
GridData ManualAlarmGrid(const Installation& m);

}  // namespace merlux::shell
