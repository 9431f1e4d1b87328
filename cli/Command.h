// merlux-cli sub-commands: each lives in its own file and registers itself here.
#pragma once

#include <functional>
#include <map>
#include <optional>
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

// The messages every sub-command gives: "merlux-cli NAME: why" on stderr, with the usage
// line for a malformed command line (exit 1), alone for a refused value or target (exit 2).
int UsageError(const std::string& name, const std::string& usage, const std::string& why);
int RefusedError(const std::string& name, const std::string& why);
// A decimal number of at most `maxDigits` digits within [low, high]; nothing otherwise.
std::optional<long> ParseDecimal(const std::string& text, long low, long high,
                                 size_t maxDigits = 9);

struct Register {
    explicit Register(Command c) { Commands()[c.name] = std::move(c); }
};

}  // namespace merlux::cli
