/*
 * Connects a grid window's export button to a save dialog and the spreadsheet export. The proposed
 * name comes from the standard folder, the table's title word and the installation name, and the
 * chosen file type decides the extension. After a successful export the user is offered to open
 * the file. The grid is fetched through a callback at click time, so the grid's content at that
 * moment is what gets written.
 */
#include "app/data/GridExport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "app/MessageSink.h"
#include "app/data/DataWindow.h"
#include "app/service/RecordPrompts.h"

namespace merlux {

std::string ExportGrid(SheetTable table, const shell::GridData& grid,
                       const std::string& installationName, const QString& path) {
    SheetExportContext context;
    context.installationName = installationName;
    // Events other than user input are processed during the export, so the window keeps repainting
    // without taking clicks meanwhile.
    context.pumpEvents = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return ExportTableSheet(table, path.toStdString(), grid.SheetRows(), context).error;
}

namespace {
const QString kXlsType = "Excel 97-2003 (*.xls)";
const QString kXlsxType = "Excel (*.xlsx)";
}  // namespace

QString SheetFileFilter() { return kXlsType + ";;" + kXlsxType; }
QString SheetXlsType() { return kXlsType; }

QString WithSheetExtension(const QString& file, const QString& chosenType) {
    if (file.isEmpty()) return file;
    if (file.endsWith(".xls", Qt::CaseInsensitive) || file.endsWith(".xlsx", Qt::CaseInsensitive))
        return file;
    // A name without an extension gets the chosen type's: "Gruppen" with the .xlsx filter becomes
    // "Gruppen.xlsx", and any other filter gives ".xls".
    return file + (chosenType == kXlsxType ? ".xlsx" : ".xls");
}

QString AskSheetFile(QWidget* parent, const QString& title, const QString& proposed) {
    // Starting with the .xls filter preselects it in the dialog; the dialog writes the user's
    // choice back into this variable.
    QString chosenType = kXlsType;
    const QString file = QFileDialog::getSaveFileName(parent, title, proposed + ".xls",
                                                      SheetFileFilter(), &chosenType);
    return WithSheetExtension(file, chosenType);
}

void OfferToOpen(QWidget* parent, const QString& path) {
    if (Messages().Ask(parent, "Merlux", DataWindow::TextOr(1174))) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
}

QString ProposedSheetPath(SheetTable table, const std::string& installationName) {
    return QDir(RecordStandardFolder())
        .filePath(QString::fromStdString(SheetTitleWord(table) + installationName));
}

void ConnectGridExport(QPushButton* button, DataWindow* window, SheetTable table,
                       std::function<const shell::GridData&()> grid, std::string installationName,
                       QWidget* busy) {
    QObject::connect(button, &QPushButton::clicked, window, [=] {
        const QString file =
            AskSheetFile(window, button->text(), ProposedSheetPath(table, installationName));
        // A cancelled dialog returns an empty name, and nothing is exported.
        if (file.isEmpty()) return;
        if (busy) busy->show();
        const std::string error = ExportGrid(table, grid(), installationName, file);
        // The busy widget is hidden before the error report or the open question, so it is not
        // left showing behind either one.
        if (busy) busy->hide();
        if (!error.empty()) return window->Report(QString::fromStdString(error));
        OfferToOpen(window, file);
    });
}

}  // namespace merlux
