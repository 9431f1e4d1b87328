// merlux-cli-qt: the merlux-cli commands that need Qt, started by merlux-cli for them: the
// panel monitor (serial port and event loop) and the conversion of logo pictures.
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <string_view>

#include "cli/Command.h"

int main(int argc, char* argv[]) {
    // Printing draws text, which needs the fonts of a GUI application; it never shows a
    // window, so the offscreen platform serves where no other is asked for.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::string_view(argv[1]) == "print") {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    return merlux::cli::RunCommandLine(argc, argv);
}
