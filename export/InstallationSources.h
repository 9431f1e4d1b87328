// What the exports take from the installation model besides its tables (model/Tables.h):
// the inputs of the XML export, the lines of the successor-tool export and the lines the
// export window offers. The windows and merlux-cli hand these in alike.
#pragma once

#include <string>
#include <vector>

#include "export/SuccessorExport.h"
#include "export/XmlExport.h"
#include "model/Installation.h"

namespace merlux {

// The XML export's installation data; the switches, P, N, T and the language code are the
// caller's. `elementCount` is the installation's element count.
XmlExportInput XmlInputFromInstallation(const Installation& m);

// The elements of lines 1 to 48 for the successor-tool export.
std::vector<std::vector<SuccessorElement>> SuccessorLines(const Installation& m);
// The exportable lines of the export window.
std::vector<ExportableLine> ExportableLinesOf(const Installation& m);

}  // namespace merlux
