#include "app/export/ExportWindows.h"

#include "app/export/FrmExport.h"
#include "app/export/FrmExportXML.h"
#include "app/platform/ProgramPaths.h"
#include "shell/Ribbon.h"

namespace merlux {

ExportWindows::ExportWindows(QWidget* mainWindow, std::function<const Installation&()> model,
                             std::function<QString()> standardPath)
    : QObject(mainWindow),
      main_(mainWindow),
      model_(std::move(model)),
      standardPath_(std::move(standardPath)) {}

bool ExportWindows::Open(int id) {
    if (id != shell::cmd::kExport && id != shell::cmd::kXmlExport) return false;
    QPointer<QWidget>& slot = open_[id];
    if (!slot) {
        DataWindow* w = nullptr;
        if (id == shell::cmd::kExport)
            w = new FrmExport(model_(), standardPath_(), main_);
        else
            w = new FrmExportXML(model_(), ProgramLangFolder(), standardPath_(), main_);
        w->setAttribute(Qt::WA_DeleteOnClose);
        connect(w, &DataWindow::messageShown, this, &ExportWindows::messageShown);
        slot = w;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return true;
}

void ExportWindows::CloseFileWindows() {
    for (auto& [id, w] : open_)
        if (w) w->close();
}

QWidget* ExportWindows::Window(int id) const {
    const auto it = open_.find(id);
    return it == open_.end() ? nullptr : it->second.data();
}

}  // namespace merlux
