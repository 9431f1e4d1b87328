/*
 * Builds the export windows for ribbon commands, FrmExport for kExport and FrmExportXML for
 * kXmlExport with the program's language folder, each over the context's model and standard path.
 * Every window's messageShown is forwarded through the host's own signal.
 */
#include "app/export/ExportWindows.h"

#include "app/WindowRegistry.h"
#include "app/export/FrmExport.h"
#include "app/export/FrmExportXML.h"
#include "app/platform/ProgramPaths.h"
#include "shell/Ribbon.h"

namespace merlux {

QWidget* ExportWindows::Make(int id, const WindowContext& c) {
    const QString standardPath = QString::fromStdString(c.paths.standardPath);
    DataWindow* w = nullptr;
    if (id == shell::cmd::kExport) {
        w = new FrmExport(c.model, standardPath, c.parent);
    } else if (id == shell::cmd::kXmlExport) {
        w = new FrmExportXML(c.model, ProgramLangFolder(), standardPath, c.parent);
    } else {
        // Any other command id builds nothing, so no signal is connected.
        return nullptr;
    }
    connect(w, &DataWindow::messageShown, this, &ExportWindows::messageShown);
    return w;
}

}  // namespace merlux
