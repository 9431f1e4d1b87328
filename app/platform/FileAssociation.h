// Registers the programming-file type with the desktop once: a shared-mime-info type and a
// desktop entry in the user's data folders, then the desktop's databases are told.
#pragma once

#include <filesystem>
#include <string>

namespace merlux {

// Returns "" on success, otherwise the reason. `userDataFolder` defaults to the user's.
std::string RegisterFileAssociation(const std::string& extension, const std::string& typeName,
                                    const std::string& description,
                                    const std::filesystem::path& program,
                                    std::filesystem::path userDataFolder = {});

}  // namespace merlux
