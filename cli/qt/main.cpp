// merlux-cli-qt: the merlux-cli commands that need Qt, started by merlux-cli for them: the
// panel monitor (serial port and event loop) and the conversion of logo pictures.
#include <QCoreApplication>

#include "cli/Command.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    return merlux::cli::RunCommandLine(argc, argv);
}
