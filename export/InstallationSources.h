// What the exports take from the installation model: the rows of the table views (group
// table, control links, outputs, detector table), the inputs of the XML export and the
// lines of the successor-tool export. The windows and merlux-cli hand these in alike.
#pragma once

#include <string>
#include <vector>

#include "export/SheetExport.h"
#include "export/SuccessorExport.h"
#include "export/XmlExport.h"
#include "model/Installation.h"

namespace merlux {

// Grid rows 0 (headers) to n, each from grid column 0.
SheetRows GroupGridRows(const Installation& m);        // hidden column 0, columns 1 to 10
SheetRows ControlLinkGridRows(const Installation& m);  // link number, nine shown fields, ...
SheetRows OutputGridRows(const Installation& m);       // record number, name, V1 to V13
// The detector table: row number, group, element, type, text, quiescent value.
SheetRows DetectorTableRows(const Installation& m);
// The short type name of every detector-list row, in its order: the type of the first
// element, in line order, with the row's address ("" when none has it).
std::vector<std::string> DetectorTypeTexts(const Installation& m);
// The quiescent-value texts of the detector list, in its order.
std::vector<std::string> DetectorQuiescentTexts(const Installation& m);

// The XML export's installation data; the switches, P, N, T and the language code are the
// caller's. `elementCount` is the installation's element count.
XmlExportInput XmlInputFromInstallation(const Installation& m);

// The elements of lines 1 to 48 for the successor-tool export.
std::vector<std::vector<SuccessorElement>> SuccessorLines(const Installation& m);
// The exportable lines of the export window.
std::vector<ExportableLine> ExportableLinesOf(const Installation& m);

}  // namespace merlux
