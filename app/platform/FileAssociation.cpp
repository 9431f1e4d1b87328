/*
 * Registers the program's file type, desktop entry and icons in the user's data folder from the
 * desktop/ folder beside the executable. When the update tools are on the PATH, it then refreshes
 * the desktop's mime and desktop-entry databases with them. RegisterFileAssociationAtStart does
 * this only when that desktop/ folder exists. It skips the work when the settings already mark it
 * as done and the association it builds is not outdated, and it records success in the settings.
 * ApplicationIcon gathers the PNGs from the same source, or from beside the install data folder.
 */
#include "app/platform/FileAssociation.h"

#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>

#include "app/platform/ProgramPaths.h"
#include "base/Settings.h"
#include "base/Startup.h"

#ifndef MERLUX_INSTALL_DATADIR
#define MERLUX_INSTALL_DATADIR ""
#endif

namespace merlux {
namespace {

// The update tools are optional on a desktop without them; their arguments are fixed
// folders of ours, never a text from outside, and no shell is involved.
void RunIfPresent(const QString& program, const std::filesystem::path& folder) {
    // A tool missing from the PATH gives an empty name, and then nothing runs. QProcess::execute
    // waits for the tool to finish, and its exit code is ignored.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return;
    QProcess::execute(exe, {QString::fromStdString(folder.string())});
}

// Adds every PNG of the program's icon below an icon theme's folder.
void AddIconFiles(QIcon& icon, const std::filesystem::path& hicolor) {
    // Found in every size subfolder of the theme, so the icon gets each size that is present.
    const QString name = QString(kDesktopAppId) + ".png";
    QDirIterator it(QString::fromStdString(hicolor.string()), {name}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) icon.addFile(it.next());
}

}  // namespace

std::filesystem::path DesktopFilesFolder() {
    const auto beside = ProgramFolder() / "desktop";
    return std::filesystem::is_directory(beside) ? beside : std::filesystem::path();
}

std::string RegisterFileAssociation(const std::filesystem::path& sourceFolder,
                                    const std::filesystem::path& program,
                                    std::filesystem::path userDataFolder) {
    if (userDataFolder.empty()) userDataFolder = UserDataFolder();
    if (userDataFolder.empty()) return "no user data folder";
    const auto files = MakeFileAssociation(sourceFolder, program, userDataFolder);
    // A source folder that yields no files counts as failure, and the reason names the folder.
    if (files.files.empty()) return sourceFolder.string() + ": no desktop files";
    if (auto err = WriteFileAssociation(files); !err.empty()) return err;
    // The databases are refreshed only after the files are written; a write error has already
    // returned.
    RunIfPresent("update-mime-database", userDataFolder / "mime");
    RunIfPresent("update-desktop-database", userDataFolder / "applications");
    return {};
}

void RegisterFileAssociationAtStart(AppSettings& settings) {
    const auto source = DesktopFilesFolder();
    // Installed: the package registered the type system-wide.
    if (source.empty()) return;
    const auto data = UserDataFolder();
    if (data.empty()) return;
    const auto program = ProgramFolder() / "merlux";
    if (settings.AssociationRegistered() &&
        !FileAssociationOutdated(MakeFileAssociation(source, program, data))) {
        return;
    }
    // Only an empty result, meaning success, sets the flag; after a failure the next start tries
    // again.
    if (RegisterFileAssociation(source, program, data).empty()) {
        settings.SetAssociationRegistered();
    }
}

QIcon ApplicationIcon() {
    QIcon icon;
    if (const auto source = DesktopFilesFolder(); !source.empty()) {
        AddIconFiles(icon, source / "icons" / "hicolor");
    } else if (*MERLUX_INSTALL_DATADIR) {
        AddIconFiles(icon, std::filesystem::path(MERLUX_INSTALL_DATADIR).parent_path() / "icons" /
                               "hicolor");
    }
    // If no PNG was found, the theme's icon under the same id is used.
    return icon.isNull() ? QIcon::fromTheme(kDesktopAppId) : icon;
}

}  // namespace merlux
