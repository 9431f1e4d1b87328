// Merlux: start-up. Loads the language table from the library the settings name (or
// German), then shows the main window.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include "app/platform/QtSettingsStore.h"
#include "app/platform/FileAssociation.h"
#include "app/platform/ProgramPaths.h"
#include "base/Startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    QCoreApplication::setApplicationVersion(QString::fromStdString(merlux::VersionText()));

    merlux::QtSettingsStore store;
    merlux::AppSettings settings(store);
    const std::string message = merlux::LoadStartupLanguage(settings, merlux::ProgramLangFolder());
    if (!message.empty()) {
        QMessageBox::warning(nullptr, "Merlux", QString::fromStdString(message));
    }

    if (!settings.AssociationRegistered()) {
        const auto program = merlux::ProgramFolder() / "merlux";
        if (merlux::RegisterFileAssociation("BIG", "BIG Datei", "Volmar Programmierdatei", program)
                .empty()) {
            settings.SetAssociationRegistered();
        }
    }

    QMainWindow window;
    window.setWindowTitle(QString::fromStdString("Merlux " + merlux::VersionText()));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
