#include "app/platform/ProgramPaths.h"

#include <QCoreApplication>

#include "base/Startup.h"

#ifndef MERLUX_INSTALL_DATADIR
#define MERLUX_INSTALL_DATADIR ""
#endif

namespace merlux {

std::filesystem::path ProgramFolder() {
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

std::filesystem::path ProgramLangFolder() {
    return FindLangFolder(ProgramFolder(), MERLUX_INSTALL_DATADIR);
}

}  // namespace merlux
