// "Melderübersicht": the detector list as a formatted document (bold title, group headings
// unless switched off, one line per detector) and as a table. The window shows both, saves
// the document as RTF, and merlux-cli writes the same document.
#pragma once

#include "base/Rtf.h"
#include "model/Installation.h"
#include "shell/GridData.h"

namespace merlux::shell {

// The list: text 610 and the project name in bold 14 point, an empty line, then per
// detector a tab, "GGG / EEE", two blanks, the type (only with group headings), a tab and
// the element text; with `withGroups` a bold heading (text 612, group number, blank, group
// text) before the first detector of every group.
RichDocument DetectorListDocument(const Installation& m, bool withGroups);

// The table: row number, group, element, type, text, quiescent value.
GridData DetectorTableGrid(const Installation& m);

// The caption: text 1144, two blanks, the programming file's name.
std::string DetectorOverviewCaption(const Installation& m);

}  // namespace merlux::shell
