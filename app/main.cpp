// Merlux: start-up. Loads the language table from the library the settings name (or
// German), then shows the main window.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "app/platform/QtSettingsStore.h"
#include "app/FrmMerlux.h"
#include "app/SmallWindows.h"
#include "app/platform/FileAssociation.h"
#include "app/platform/ProgramPaths.h"
#include "base/Startup.h"
#include "base/Text.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    QCoreApplication::setApplicationVersion(QString::fromStdString(merlux::VersionText()));

    merlux::QtSettingsStore store;
    merlux::AppSettings settings(store);
    const std::string message = merlux::LoadStartupLanguage(settings, merlux::ProgramLangFolder());
    if (!message.empty() && QGuiApplication::platformName() != "offscreen") {
        QMessageBox::warning(nullptr, "Merlux", QString::fromStdString(message));
    }

    if (!settings.AssociationRegistered()) {
        const auto program = merlux::ProgramFolder() / "merlux";
        if (merlux::RegisterFileAssociation("BIG", "BIG Datei", "Volmar Programmierdatei", program)
                .empty()) {
            settings.SetAssociationRegistered();
        }
    }

    merlux::FrmMerlux window(settings);

    // The programming file named on the command line (quotes removed) opens at start.
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--screenshot") {
            ++i;
        } else if (!arguments[i].startsWith("--")) {
            files << arguments[i];
        }
    }
    if (!files.isEmpty()) {
        const std::string path =
            merlux::FilterChars(files.join(' ').toStdString(), "\"", false);
        window.OpenFile(QString::fromStdString(path));
    }
    QWidget* splash = merlux::CreateSplash();
    splash->show();
    QTimer::singleShot(1000, &window, [&window, splash] {
        window.showMaximized();
        splash->close();
    });

    // --screenshot FILE: saves a picture of the window after start-up and ends; used by
    // scripts/screenshots for the README.
    const QStringList args = QCoreApplication::arguments();
    const qsizetype shot = args.indexOf("--screenshot");
    if (shot > 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        QTimer::singleShot(2500, &window, [&window, file] {
            window.grab().save(file);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
