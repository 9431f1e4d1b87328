// Where the running program finds its own files (language libraries, help pages, pictures).
#pragma once

#include <filesystem>

namespace merlux {

// The folder of the executable.
std::filesystem::path ProgramFolder();
// The `lang` folder beside the executable, or the installed one.
std::filesystem::path ProgramLangFolder();

}  // namespace merlux
