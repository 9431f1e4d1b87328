// "Exportieren" of the detector overview: the whole detector table ("Alle") or only the
// detectors whose quiescent value deviates ("Abweichend") as a worksheet.
#pragma once

#include <functional>

#include "app/data/DataWindow.h"
#include "export/SheetExport.h"

namespace merlux {

class FrmExportMelderAuswahl : public DataWindow {
    Q_OBJECT
  public:
    // `table` gives the detector table as the overview shows it (header row first);
    // `standardPath` is the settings' standard path.
    FrmExportMelderAuswahl(std::function<SheetRows()> table, std::string installationName,
                           QString standardPath, QWidget* parent = nullptr);

    // Where the save dialog starts: the standard path (the home folder when it is unset or
    // gone) and the name text 1184 + the installation name.
    QString ProposedPath() const;
    // Writes the sheet to `path`; false with the message shown when it cannot be written.
    bool ExportTo(const QString& path, bool deviatingOnly);

  private:
    void Choose(bool deviatingOnly);

    std::function<SheetRows()> table_;
    std::string installationName_;
    QString standardPath_;
};

}  // namespace merlux
