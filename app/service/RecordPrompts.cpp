/*
 * Supplies Qt's message boxes and save dialog as the default prompts and saves record texts
 * through them. SaveRecordText asks for a path via RecordPrompts::saveFileName, picks RTF or PDF
 * from the filter chosen, and reports a writer's error through RecordPrompts::message, so
 * replacing these statics drives the whole save.
 */
#include "app/service/RecordPrompts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/MessageSink.h"
#include "app/platform/ImageConvert.h"
#include "app/platform/QtSettingsStore.h"
#include "app/widgets/LangQt.h"
#include "base/Settings.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "service/PrinterCapture.h"
#include "service/RecordFiles.h"

namespace merlux {

std::function<void(QWidget*, const QString&)> RecordPrompts::message =
    [](QWidget* parent, const QString& text) { Messages().Show(parent, text); };

std::function<bool(QWidget*, const QString&, const QString&)> RecordPrompts::question =
    [](QWidget* parent, const QString& title, const QString& text) {
        return Messages().Ask(parent, title, text);
    };

std::function<QString(QWidget*, const QString&, const QString&, const QString&, QString*)>
    RecordPrompts::saveFileName = [](QWidget* parent, const QString& title, const QString& proposed,
                                     const QString& filter, QString* selected) {
        return QFileDialog::getSaveFileName(parent, title, proposed, filter, selected);
    };

QString RecordStandardFolder() {
    QtSettingsStore store;
    const QString folder = QString::fromStdString(AppSettings(store).StandardPfad());
    // Falls back to the home folder when the setting is empty or names no existing folder.
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::homePath() : folder;
}

bool SaveRecordText(QWidget* parent, const RecordSave& how, const std::string& rtfText,
                    const std::string& pdfText) {
    const QString rtfFilter = "RTF-Text (*.rtf)";
    const QString pdfFilter = "PDF (*.pdf)";
    // RTF is preselected; the dialog writes the filter the user picked back into selected.
    QString selected = rtfFilter;
    const QString filter = how.offerPdf ? rtfFilter + ";;" + pdfFilter : rtfFilter;
    const QString chosen =
        RecordPrompts::saveFileName(parent, how.title, how.proposed, filter, &selected);
    if (chosen.isEmpty()) return false;
    // When PDF is not offered the filter holds RTF alone, so the result is RTF whatever the dialog
    // returns.
    const bool pdf = how.offerPdf && selected == pdfFilter;
    // The chosen name gets the extension that matches the chosen type.
    const std::string path = service::WithSaveExtension(chosen.toStdString(), pdf);
    std::string error;
    if (pdf) {
        service::RecordPdfOptions o;
        o.versionText = VersionText();
        o.dateText = TodayText();
        o.splitAtLineFeeds = how.splitAtLineFeeds;
        QtSettingsStore store;
        const QString logo = QString::fromStdString(AppSettings(store).LogoPath());
        // A logo is embedded only when the setting names a file that exists; otherwise logoBmp
        // keeps its default.
        if (!logo.isEmpty() && QFileInfo::exists(logo)) o.logoBmp = ImageAsBmp(logo);
        error = service::SaveRecordPdf(path, pdfText, o);
    } else {
        error = service::SaveRecordRtf(path, rtfText, how.monospace);
    }
    // An empty error string means success; any other text is shown as it stands and counts as no
    // file written.
    if (!error.empty()) {
        RecordPrompts::message(parent, QString::fromStdString(error));
        return false;
    }
    return true;
}

}  // namespace merlux
