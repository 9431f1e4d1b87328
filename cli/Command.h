// merlux-cli sub-commands: each lives in its own file and registers itself here.
#pragma once

#include <algorithm>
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

// A command line of options and one programming file: options that take a value, plain
// flags, and list options that take every following word that is not an option.
struct ParsedArgs {
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> flags;
    std::optional<std::string> file;
    std::string error;  // the usage error, "" when the line parsed

    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& option) const;
};
ParsedArgs ParseArgs(const std::vector<std::string>& args,
                     const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flagOptions = {},
                     const std::vector<std::string>& listOptions = {});

// Options that each take one value, and nothing else; "" or the usage error.
std::string OptionValues(const std::vector<std::string>& args,
                         const std::vector<std::string>& valueOptions,
                         std::map<std::string, std::string>& values);

struct Register {
    explicit Register(Command c) { Commands()[c.name] = std::move(c); }
};

}  // namespace merlux::cli
