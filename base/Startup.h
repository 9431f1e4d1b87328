// Start-up steps that need no window: choosing and loading the language library with the
// repair of a stale setting, finding the program's folders, and the file association.
#pragma once

#include <filesystem>
#include <string>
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
// is empty. A missing or unusable library leaves `table` empty, repairs the setting
// ("lang_german.dll" after a named file, "" after the default) and returns the message
// "Sprachdatei <path> nicht gefunden!"; otherwise returns "".
std::string LoadStartupLanguage(AppSettings& settings, const std::filesystem::path& langFolder,
                                LangTable& table = LangTexts());

// A row of the options window's language list: a library in the `lang` folder whose name
// matches "*lang*.dll" (without regard to case) and whose text 1 is "Merlux", with its
// texts 0, 2 and 3 that describe it. In the folder listing's order (sorted by name).
struct LanguageLibrary {
    std::string fileName;
    std::string text0, text2, text3;
};
std::vector<LanguageLibrary> ListLanguageLibraries(const std::filesystem::path& langFolder);

// The desktop side of the programming-file association: a shared-mime-info type for
// *.big and *.bak and a desktop entry that opens the program with a file.
struct FileAssociationFiles {
    std::filesystem::path mimePackage;  // <data>/mime/packages/merlux-big.xml
    std::string mimeXml;
    std::filesystem::path desktopEntry;  // <data>/applications/merlux.desktop
    std::string desktopText;
};

// `typeName` and `description` as the program registers them ("BIG Datei",
// "Volmar Programmierdatei"); `program` is the executable's full path.
FileAssociationFiles MakeFileAssociation(const std::string& extension,
                                         const std::string& typeName,
                                         const std::string& description,
                                         const std::filesystem::path& program,
                                         const std::filesystem::path& userDataFolder);

// Writes the files; returns "" on success, otherwise the reason. The caller then tells the
// desktop's databases (update-mime-database, update-desktop-database).
std::string WriteFileAssociation(const FileAssociationFiles& files);

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share.
std::filesystem::path UserDataFolder();

}  // namespace merlux
