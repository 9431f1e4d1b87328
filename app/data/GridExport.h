// "Exportieren" of the grid windows (group table, control links, outputs): the grid as a
// spreadsheet, written by the table export of export/ to the file the user chooses.
#pragma once

#include <QPushButton>
#include <QString>

#include "export/SheetExport.h"
#include "shell/GridData.h"

namespace merlux {

class DataWindow;

// Writes `grid` (header row and rows) as the export of `table`; "" on success, else the
// reason (the old file, if any, stays).
std::string ExportGrid(SheetTable table, const shell::GridData& grid,
                       const std::string& installationName, const QString& path);

// The file types of the spreadsheet save dialogs: .xls first, .xlsx beside it.
QString SheetFileFilter();
QString SheetXlsType();
// `file` as the dialog gave it, with the extension of `chosenType` when it has neither.
QString WithSheetExtension(const QString& file, const QString& chosenType);

// The save dialog of the spreadsheet exports: `proposed` (without extension) as .xls, or
// as .xlsx when that type is chosen; "" when cancelled.
QString AskSheetFile(QWidget* parent, const QString& title, const QString& proposed);

// Question 1174 (No preset); on Yes the file opens in the desktop's spreadsheet program.
// Asks nothing where no one could answer (the offscreen platform).
void OfferToOpen(QWidget* parent, const QString& path);

// Where the grid exports' save dialog starts: the standard path (the home folder when it is
// unset or gone) and the table's title word + the installation name.
QString ProposedSheetPath(SheetTable table, const std::string& installationName);

// Makes `button` ask for a file (proposed: the table's title word and the installation
// name) and export the grid there; `busy` shows "Exportieren läuft...." meanwhile.
void ConnectGridExport(QPushButton* button, DataWindow* window, SheetTable table,
                       std::function<const shell::GridData&()> grid, std::string installationName,
                       QWidget* busy = nullptr);

}  // namespace merlux
