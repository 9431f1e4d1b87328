/*
 * Shows a window with two buttons that export the detector table as a worksheet, either every row
 * or only the deviating rows. Each button runs Choose, which asks for a file starting at
 * ProposedPath. It then passes the rows from the stored table callback to ExportDetectorSheet
 * through ExportTo, offers to open the written file, and closes the window. The callback is called
 * only at export time, so the sheet holds the rows as the overview shows them at that moment.
 */
#include "app/export/FrmExportMelderAuswahl.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/data/GridExport.h"

namespace merlux {

// Keeps the table as a callback rather than as rows, so nothing is read until a button is pressed.
FrmExportMelderAuswahl::FrmExportMelderAuswahl(std::function<SheetRows()> table,
                                               std::string installationName, QString standardPath,
                                               QWidget* parent)
    : DataWindow("FrmExportMelderAuswahl", parent),
      table_(std::move(table)),
      installationName_(std::move(installationName)),
      standardPath_(std::move(standardPath)) {
    SetCaption(628, "Exportieren");
    SetHelpTopic("tabellenexport.html");
    QPushButton* all = AddButton(629, "Alle");
    all->setObjectName("all");
    QPushButton* deviating = AddButton(630, "Abweichend");
    deviating->setObjectName("deviating");
    // Both buttons share Choose; only the flag differs, and it goes unchanged to
    // ExportDetectorSheet as its deviating-only argument.
    connect(all, &QPushButton::clicked, this, [this] { Choose(false); });
    connect(deviating, &QPushButton::clicked, this, [this] { Choose(true); });
}

QString FrmExportMelderAuswahl::ProposedPath() const {
    // A standard path that is empty or no longer a folder falls back to home. For example, a
    // standard path of "/data/gone" that no longer exists, with installation "Halle", gives the
    // home folder plus text 1184 (or "Melder ") plus "Halle".
    const QString start = standardPath_.isEmpty() || !QFileInfo(standardPath_).isDir()
                              ? QDir::homePath()
                              : standardPath_;
    return QDir(start).filePath(TextOr(1184, "Melder ") +
                                QString::fromStdString(installationName_));
}

void FrmExportMelderAuswahl::Choose(bool deviatingOnly) {
    // An empty answer, as after cancelling, writes nothing and offers nothing.
    const QString file = AskSheetFile(this, TextOr(1183, "Melder"), ProposedPath());
    if (!file.isEmpty()) {
        if (ExportTo(file, deviatingOnly)) OfferToOpen(this, file);
    }
    // Runs on every path (cancelled, failed or written), so the window never stays open after one
    // choice.
    close();
}

bool FrmExportMelderAuswahl::ExportTo(const QString& path, bool deviatingOnly) {
    SheetExportContext context;
    context.installationName = installationName_;
    // The wait cursor covers only the table read and the write; it is restored before any message
    // box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // No quiescent texts of its own: the table's column shows the values read last.
    const SheetExportResult r =
        ExportDetectorSheet(path.toStdString(), table_(), {}, deviatingOnly, context);
    QApplication::restoreOverrideCursor();
    // Success is signalled only by an empty error text; any text means failure and is shown as it
    // stands.
    if (!r.error.empty()) {
        ShowMessage(QString::fromStdString(r.error));
        return false;
    }
    return true;
}

}  // namespace merlux
