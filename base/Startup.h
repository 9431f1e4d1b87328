// Start-up steps that need no window: choosing and loading the language library with the
// repair of a stale setting, finding the program's folders, and the file association.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "LangText.h"
#include "Settings.h"

namespace merlux {

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 4;
// "4.0.4"
std::string VersionText();

// The folder of the running executable, found without a toolkit (empty when the system
// does not say).
std::filesystem::path ExecutableFolder();
// The installed data folder (share/merlux) of a program in `programFolder`: beside its bin
// folder when there is one, so that a package unpacked anywhere runs, else `builtFor`.
std::filesystem::path InstalledDataFolderFor(const std::filesystem::path& programFolder,
                                             const std::filesystem::path& builtFor);

// The `lang` folder: beside the executable in a build or a program folder, otherwise the
// installed data folder (<prefix>/share/merlux/lang). Returns the first that exists, or
// the one beside the executable when none does.
std::filesystem::path FindLangFolder(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& installedDataFolder = {});

// Reads the language setting and loads that library, or lang_german.dll when the setting
// is empty. A missing or unusable library repairs the setting ("lang_german.dll" after a
// named file, "" after the default), fills `table` with the German texts built into the
// program, so that the windows keep their captions, and returns the message that says
// what is missing ("Sprachdatei <path> nicht gefunden! ..."); otherwise returns "".
std::string LoadStartupLanguage(AppSettings& settings, const std::filesystem::path& langFolder,
                                LangTable& table = LangTexts());

// The German texts for the programs that never choose a language (merlux-cli, the picture
// programs): lang_german.dll from `langFolder`, or the built-in German texts when it
// cannot be read. True when the library was read.
bool LoadGermanTexts(const std::filesystem::path& langFolder, LangTable& table = LangTexts());

// A row of the options window's language list: a library in the `lang` folder whose name
// matches "*lang*.dll" (without regard to case) and whose text 1 is "Merlux", with its
// texts 0, 2 and 3 that describe it. In the folder listing's order (sorted by name).
struct LanguageLibrary {
    std::string fileName;
    std::string text0, text2, text3;
};
std::vector<LanguageLibrary> ListLanguageLibraries(const std::filesystem::path& langFolder);

// The program's name towards the desktop: its desktop entry, icon and AppStream id.
inline constexpr const char* kDesktopAppId = "de.volmar.Merlux";

// The desktop side of the programming-file association: the files a package installs under
// share/ (desktop entry, shared-mime-info type of *.big, icons), written into the user's
// data folder by a program that runs from its build or unpacked folder. Each file with its
// content; the desktop entry's Exec line names the program's full path.
struct FileAssociationFiles {
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    // What an older version registered under other names; removed when the files are written.
    std::vector<std::filesystem::path> obsolete;
};

// Every file below `sourceFolder` (the program's desktop/ folder, laid out as share/) but the
// AppStream description, with its place below `userDataFolder`. Nothing when the folder
// cannot be read.
FileAssociationFiles MakeFileAssociation(const std::filesystem::path& sourceFolder,
                                         const std::filesystem::path& program,
                                         const std::filesystem::path& userDataFolder);

// Writes the files and removes the obsolete ones; returns "" on success, otherwise the
// reason. The caller then tells the desktop's databases (update-mime-database,
// update-desktop-database).
std::string WriteFileAssociation(const FileAssociationFiles& files);

// True when the user's data folder holds an older registration: an obsolete file, or one of
// these files with other content. A registration the user removed is not brought back.
bool FileAssociationOutdated(const FileAssociationFiles& files);

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share.
std::filesystem::path UserDataFolder();

}  // namespace merlux
