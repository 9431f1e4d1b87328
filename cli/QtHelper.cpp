// The commands that need Qt, handed to merlux-cli-qt beside this program: the serial-port
// commands run there in this process's place; a logo that is no bitmap the writer reads is
// converted there and read back through a pipe. Every other command starts without Qt's libraries.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Command.h"
#include "base/Files.h"
#include "base/Startup.h"
#include "pdf/BmpReader.h"

extern char** environ;

namespace merlux::cli {
namespace {

std::string HelperPath() { return (ExecutableFolder() / kQtHelperName).string(); }

// Hands the whole command line to merlux-cli-qt in this process's place.
int RunInHelper(const std::string& command, const std::vector<std::string>& args) {
    const std::string helper = HelperPath();
    std::vector<std::string> words = {helper, command};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    execv(helper.c_str(), argv.data());
    return RefusedError(command, helper + ": " + std::strerror(errno));
}

const bool registered = [] {
    for (const QtCommand& c : kQtCommands) {
        const std::string name = c.name;
        Commands()[name] = {name, c.usage, [name](const std::vector<std::string>& args) {
                                return RunInHelper(name, args);
                            }};
    }
    return true;
}();

}  // namespace

int RunInQtHelper(const std::string& command, const std::vector<std::string>& args) {
    return RunInHelper(command, args);
}

std::vector<uint8_t> LogoAsBmp(const std::string& path) {
    if (auto bytes = ReadWholeFile(path); bytes && pdf::ReadBmp(*bytes, 0).Ok) return *bytes;

    const std::string helper = HelperPath();
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string command = "logo-bmp", picture = path, program = helper;
    char* argv[] = {program.data(), command.data(), picture.data(), nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::vector<uint8_t> bmp;
    if (spawned == 0) {
        uint8_t buf[65536];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            bmp.insert(bmp.end(), buf, buf + n);
        }
    }
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    return bmp;
}

}  // namespace merlux::cli
