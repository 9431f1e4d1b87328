// Runs the built langtool on sources written into a scratch folder, so the tests see what
// a user of the build sees: exit code, message and the file written or not.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/Process.h"

namespace merlux::testing {

class ScratchDir {
  public:
    ScratchDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("merlux-lang-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

  private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

// langtool with the arguments of a command line (scratch paths hold no spaces).
inline ProcessResult RunLangtool(const std::string& args) {
    return RunShell(std::string(LANGTOOL_PATH) + " " + args);
}

}  // namespace merlux::testing
