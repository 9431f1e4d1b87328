// Merlux: start-up. Loads the language table from the library the settings name (or
// German), then shows the main window.
#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include "app/MessageSink.h"
#include "app/main/Demo.h"
#include "app/main/FrmInfo.h"
#include "app/main/FrmMerlux.h"
#include "app/platform/FileAssociation.h"
#include "app/platform/ProgramPaths.h"
#include "app/platform/QtSettingsStore.h"
#include "app/platform/QtTranslations.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    QCoreApplication::setApplicationVersion(QString::fromStdString(merlux::VersionText()));
    // The desktop matches the windows to the desktop entry (Wayland's app id).
    QGuiApplication::setDesktopFileName(merlux::kDesktopAppId);
    QApplication::setWindowIcon(merlux::ApplicationIcon());

    merlux::QtSettingsStore store;
    merlux::AppSettings settings(store);
    const std::string message = merlux::LoadStartupLanguage(settings, merlux::ProgramLangFolder());
    merlux::InstallQtTranslations(app, merlux::QtLanguageFor(merlux::LangText(0)));
    // A picture taken without anyone at the screen must not wait for a box to be closed.
    const bool screenshot = QCoreApplication::arguments().contains("--screenshot");
    merlux::Messages().SetRecording(screenshot);
    if (!message.empty()) {
        merlux::Messages().Show(nullptr, QString::fromStdString(message),
                                merlux::MessageSink::Kind::Warning);
    }

    merlux::RegisterFileAssociationAtStart(settings);

    merlux::FrmMerlux window(settings);
    window.setWindowIcon(QApplication::windowIcon());

    // --demo: the demo installation and a simulated panel, started and ended with the program.
    QProcess panelsim;
    const bool demo = QCoreApplication::arguments().contains("--demo");
    if (demo) merlux::StartDemo(window, panelsim);

    // The programming file named on the command line (quotes removed) opens at start.
    const QStringList args = QCoreApplication::arguments();
    QStringList files;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--screenshot") {
            ++i;
        } else if (!args[i].startsWith("--")) {
            files << args[i];
        }
    }
    if (!files.isEmpty()) {
        const std::string path = merlux::FilterChars(files.join(' ').toStdString(), "\"", false);
        window.OpenFile(QString::fromStdString(path));
    }
    QWidget* splash = merlux::CreateSplash();
    splash->show();
    QTimer::singleShot(1000, &window, [&window, splash] {
        // Without a window manager (Xvfb) maximising does nothing: take the screen's size.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            window.setGeometry(screen->availableGeometry());
        }
        window.showMaximized();
        splash->close();
    });

    // --screenshot FILE: saves a picture of the window after start-up and ends; used by
    // scripts/screenshots for the README.
    const qsizetype shot = args.indexOf("--screenshot");
    if (shot > 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        QTimer::singleShot(demo ? 12000 : 2500, &window, [&window, file] {
            window.grab().save(file);
            QCoreApplication::quit();
        });
    }
    const int rc = app.exec();
    if (panelsim.state() != QProcess::NotRunning) {
        panelsim.terminate();
        if (!panelsim.waitForFinished(2000)) panelsim.kill();
    }
    return rc;
}
