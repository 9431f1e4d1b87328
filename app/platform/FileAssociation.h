// The program towards the desktop: registers the programming-file type, the desktop entry
// and the icon in the user's data folder (once, and again over an older version's
// registration), and gives the windows the application icon.
#pragma once

#include <QIcon>
#include <filesystem>
#include <string>

namespace merlux {

class AppSettings;

// desktop/ beside the program: the files a package installs under share/, laid out the same
// way. Empty when the program runs installed, where the package put them in place.
std::filesystem::path DesktopFilesFolder();

// Writes the files of `sourceFolder` into the user's data folder (`userDataFolder`, else
// $XDG_DATA_HOME or ~/.local/share), the desktop entry naming `program`, and tells the
// desktop's databases. Returns "" on success, otherwise the reason.
std::string RegisterFileAssociation(const std::filesystem::path& sourceFolder,
                                    const std::filesystem::path& program,
                                    std::filesystem::path userDataFolder = {});

// At start: registers once (setting Asso), and again when the user's data folder holds an
// older version's registration.
void RegisterFileAssociationAtStart(AppSettings& settings);

// The application icon in every size the program brings; the theme's when installed.
QIcon ApplicationIcon();

}  // namespace merlux
