// merlux-cli sub-commands: each lives in its own file and registers itself here.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace merlux::cli {

// Exit codes: 0 success, 1 usage error, 2 the input or the target was refused.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFailed = 2;

struct Command {
    std::string name;
    std::string usage;  // one line, shown by `merlux-cli help`
    std::function<int(const std::vector<std::string>& args)> run;
};

std::map<std::string, Command>& Commands();

struct Register {
    explicit Register(Command c) { Commands()[c.name] = std::move(c); }
};

}  // namespace merlux::cli
