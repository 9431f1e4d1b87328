// Runs the built langtool on sources written into a scratch folder, so the tests see what
// a user of the build sees: exit code, message and the file written or not.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

inline RunResult RunCommand(const std::string& command, const std::filesystem::path& scratch) {
    const auto log = scratch / "run.log";
    const int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    return r;
}

inline RunResult RunLangtool(const std::string& args, const std::filesystem::path& scratch) {
    return RunCommand(std::string(LANGTOOL_PATH) + " " + args, scratch);
}

}  // namespace merlux::testing
