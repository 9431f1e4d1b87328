// The scratch folder of the export tests that run outside programs (merlux-cli, xlrd,
// LibreOffice, xmllint) through tests/support/Process.h.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/Process.h"

namespace merlux::testing {

// A fresh folder under the temporary directory, removed again by the owner.
inline std::filesystem::path FreshDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("merlux_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace merlux::testing
