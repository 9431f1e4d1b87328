// merlux-cli sub-commands: each lives in its own file and registers itself here.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ProgrammingFile.h"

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

// The whole command line: help, --version, or the sub-command argv[1] names, with the
// German texts loaded. `program` is the name help and messages give.
int RunCommandLine(int argc, char* argv[]);
// The `lang` folder beside the program, or the installed one.
std::filesystem::path CliLangFolder();

// The commands that need Qt (a serial port and its event loop) run in merlux-cli-qt
// beside merlux-cli, so that no other command pays for loading Qt's libraries: merlux-cli
// hands each of these over whole. Their usage lines live here, for both programs' help.
inline constexpr const char* kQtHelperName = "merlux-cli-qt";
struct QtCommand {
    const char* name;
    const char* usage;
};
inline constexpr QtCommand kQtCommands[] = {
    {"monitor",
     "monitor --port DEVICE --file FILE [--traffic] [--capture FILE.pcapng]   the panel link as "
     "JSON lines"},
    {"capture",
     "capture --port DEVICE [--baud N] [--idle MS] [-o FILE.rtf|FILE.pdf|FILE]   record the "
     "printer interface"},
    {"eventmemory",
     "eventmemory --port DEVICE --file FILE.big --project NAME -o OUT.rtf|OUT.pdf "
     "[--timeout S]   read and save the event memory"},
    {"print",
     "print FILE.big [--sections cover,buildup,startvalues,detectors,groups,links,outputs,texts,"
     "legend] [--lines 1,5,... | --all-lines] [--monochrome] [--logo IMAGE] -o DIR | --printer "
     "NAME   the print run, one PDF file per job"},
    {"bridge",
     "bridge --port DEVICE --file FILE.big --broker HOST[:PORT] --site NAME [--journal FILE.db] "
     "[--allow-commands buzzer-off,group-off,group-on,element-off,element-on] [--cafile FILE] "
     "[--capath DIR] [--cert FILE --key FILE] [--insecure] [--username NAME] [--password-file "
     "FILE]   the panel's live state on an MQTT broker (password also from "
     "MERLUX_MQTT_PASSWORD)"},
};
constexpr const char* QtCommandUsage(std::string_view name) {
    for (const QtCommand& c : kQtCommands) {
        if (name == c.name) return c.usage;
    }
    return "";
}
// Runs `command` with `args` in merlux-cli-qt in this process's place (a command of which
// only some forms need Qt: `walktest record`).
int RunInQtHelper(const std::string& command, const std::vector<std::string>& args);
inline constexpr const char* kWalktestUsage =
    "walktest report FILE.big [--year Y] -o OUT.pdf|OUT.xlsx | walktest status FILE.big "
    "[--year Y] [--json] | walktest record --port DEVICE --file FILE.big [--technician NAME]   "
    "the maintenance walk test";

// A logo picture (JPEG, BMP or GIF) as a Windows bitmap the PDF writer reads; empty when
// it cannot be read.
std::vector<uint8_t> LogoAsBmp(const std::string& path);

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

// `--force` was on the command line (anywhere after the command name; it is taken off the
// arguments the command sees): a file that fails the plausibility check is opened anyway.
bool& ForceOpen();
// OpenProgrammingFile for a command: a file that is no programming file (PlausibilityFaults)
// is refused with the reasons, unless --force; with --force the reasons go to stderr and
// the file is taken.
LoadResult OpenForCommand(const std::filesystem::path& path);

struct Register {
    explicit Register(Command c) { Commands()[c.name] = std::move(c); }
};

}  // namespace merlux::cli
