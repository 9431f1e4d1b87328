// The installation's tables as the program shows them everywhere: the data windows' grids,
// the printed sections, the PDF documentation, the spreadsheets and merlux-cli all take a
// table's columns (their order and header texts) and its rows from here. How wide a column
// is and how it aligns is the business of each medium.
#pragma once

#include <string>
#include <vector>

#include "model/Installation.h"

namespace merlux {

struct InstallationTable {
    std::vector<std::string> header;             // one text a column
    std::vector<std::vector<std::string>> rows;  // from column 0; a short row leaves the rest empty

    // The header row followed by the rows, as the spreadsheets take them.
    std::vector<std::vector<std::string>> SheetRows() const;
};

// "Meldergruppen": a hidden column 0, then the ten group columns (texts 238 to 247); one
// row per used group in index order, each row stopping at its first empty cell.
InstallationTable GroupTable(const Installation& m);

// "Steuerverknüpfungen": the link number, then the ten display columns in the order the
// window shows them (texts 808 to 818); one row per link in use, in link order.
InstallationTable ControlLinkTable(const Installation& m);
// The numbers of the links not in use, ascending.
std::vector<int> FreeControlLinks(const Installation& m);

// "Ausgänge": record number, name, V1 to V13 (texts 827 to 840); one row per output record.
InstallationTable OutputTable(const Installation& m);

// The detector table: row number, group, element, type, text, quiescent value (texts 226 to
// 230); one row per detector-list row up to the first empty one.
InstallationTable DetectorTable(const Installation& m);
// The short type name of every detector-list row, in its order: the type of the first
// element, in line order, with the row's address ("" when none has it).
std::vector<std::string> DetectorTypeTexts(const Installation& m);
// The quiescent-value texts of the detector list, in its order.
std::vector<std::string> DetectorQuiescentTexts(const Installation& m);

// "Texte Steuerungen" and "Texte Alarmierungen": number, text and output list; controls
// whose kind is set, alarm devices of kind 1.
InstallationTable ControlTextTable(const Installation& m);
InstallationTable AlarmTextTable(const Installation& m);

// The time programme: running number, "HH:MM" and weekday per entry. A table that fills all
// 128 entries without an end mark is shown whole as well: the technician sees what the
// file holds.
InstallationTable TimeProgramTable(const Installation& m);

// "Manuelle Alarmierung": the 16 entries, number and text.
InstallationTable ManualAlarmTable(const Installation& m);

}  // namespace merlux
