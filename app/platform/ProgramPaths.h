// Where the running program finds its own files (language libraries, help pages, pictures).
#pragma once

#include <QString>
#include <filesystem>

namespace merlux {

// The folder of the executable.
std::filesystem::path ProgramFolder();
// The installed data folder (share/merlux): beside the program's bin folder when there is
// one, else where the build installs to.
std::filesystem::path InstalledDataFolder();
// The `lang` folder beside the executable, or the installed one.
std::filesystem::path ProgramLangFolder();
// A file of the bundled example installations (beside the program in examples/, or in the
// installed data folder).
QString DemoFile(const QString& name);

}  // namespace merlux
