/*
 * Derives the program's paths from the executable's folder through QCoreApplication, and prefers
 * files beside the program over the installed data folder.
 */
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

std::filesystem::path InstalledDataFolder() {
    return InstalledDataFolderFor(ProgramFolder(), MERLUX_INSTALL_DATADIR);
}

std::filesystem::path ProgramLangFolder() {
    return FindLangFolder(ProgramFolder(), InstalledDataFolder());
}

QString DemoFile(const QString& name) {
    const auto beside = ProgramFolder() / "examples" / name.toStdString();
    if (std::filesystem::exists(beside)) return QString::fromStdString(beside.string());
    // The installed path is returned whether or not the file exists there.
    return QString::fromStdString((InstalledDataFolder() / "examples").string()) + "/" + name;
}

}  // namespace merlux
