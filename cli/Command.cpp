// The shared parts of the sub-commands: their messages and number parsing.
#include "Command.h"

#include <iostream>

#include "base/LangText.h"
#include "base/Startup.h"
#include "model/LoadChecks.h"

#ifndef MERLUX_INSTALL_DATADIR
// An empty data directory when the build gives none; InstalledDataFolderFor then receives "".
#define MERLUX_INSTALL_DATADIR ""
#endif

namespace merlux::cli {

// A function-local static, so the Register objects in other files can add to it during their own
// static initialisation, whatever order the files are initialised in. A std::map keeps the
// commands sorted by name, so help lists them alphabetically.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::filesystem::path CliLangFolder() {
    const auto folder = ExecutableFolder();
    return FindLangFolder(folder, InstalledDataFolderFor(folder, MERLUX_INSTALL_DATADIR));
}

namespace {

// Lists every registered command's usage line in name order, with the Qt-helper commands among
// them.
void PrintUsage(std::ostream& out) {
    out << "merlux-cli " << VersionText() << "\n"
        << "Usage: merlux-cli COMMAND [ARGUMENTS]   (merlux-cli COMMAND --help: that command "
           "alone)\n"
        << "Commands:\n";
    for (const auto& [name, c] : Commands()) out << "  merlux-cli " << c.usage << "\n";
    out << "Every command that reads a programming file takes --force: it then opens a file "
           "that does not look like one.\n";
}

int UnknownCommand(const std::string& name) {
    std::cerr << "merlux-cli: unknown command '" << name << "' (see merlux-cli help)\n";
    return kExitUsage;
}

}  // namespace

int RunCommandLine(int argc, char* argv[]) {
    // Usage and command-line errors are English, like the option names; what a command
    // reports about files and the panel is German, like the program's texts.
    if (argc < 2) {
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    // std::remove moves every word that is not "--force" to the front, so every occurrence is
    // dropped and its position does not matter. ForceOpen is set before any command runs.
    const auto force = std::remove(args.begin(), args.end(), std::string("--force"));
    ForceOpen() = force != args.end();
    args.erase(force, args.end());
    if (first == "help" && args.size() == 1) {
        auto it = Commands().find(args[0]);
        if (it == Commands().end()) return UnknownCommand(args[0]);
        std::cout << "Usage: merlux-cli " << it->second.usage << "\n";
        return kExitOk;
    }
    if (first == "help" || first == "--help") {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (first == "--version") {
        std::cout << "merlux-cli " << VersionText() << "\n";
        return kExitOk;
    }
    auto it = Commands().find(first);
    if (it == Commands().end()) return UnknownCommand(first);
    // --help anywhere among a known command's arguments prints its usage instead of running it,
    // even when it stands where an option value would go.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << "Usage: merlux-cli " << it->second.usage << "\n";
        return kExitOk;
    }
    // Numbered texts (messages, captions) are German: the library, else the built-in
    // texts. The command-line tool never repairs the user's language setting.
    LoadGermanTexts(CliLangFolder());
    return it->second.run(args);
}

// One flag for the whole run, written by RunCommandLine and read by OpenForCommand.
bool& ForceOpen() {
    static bool force = false;
    return force;
}

// There are three outcomes: a load failure is passed on unchanged, a plausible file is returned,
// and an implausible one is refused unless --force is set, in which case the faults are only
// printed to stderr.
LoadResult OpenForCommand(const std::filesystem::path& path) {
    LoadResult r = OpenProgrammingFile(path);
    if (!r.Ok()) return r;
    const std::string faults = PlausibilityText(*r.installation);
    if (faults.empty()) return r;
    if (ForceOpen()) {
        std::cerr << path.string() << ": " << faults << "\n";
        return r;
    }
    // The refusal carries no installation, so callers take the failure branch and show its message
    // and this reason.
    LoadFailure refused;
    refused.textNumber = 1460;
    refused.stage = LoadStage::Decode;
    refused.reason =
        faults + ". " + LangTextOr(1467, "Mit --force wird die Datei trotzdem geöffnet.");
    return {std::nullopt, refused};
}

int UsageError(const std::string& name, const std::string& usage, const std::string& why) {
    std::cerr << "merlux-cli " << name << ": " << why << "\nUsage: merlux-cli " << usage << "\n";
    return kExitUsage;
}

int RefusedError(const std::string& name, const std::string& why) {
    std::cerr << "merlux-cli " << name << ": " << why << "\n";
    return kExitFailed;
}

// Digits only, with no sign or spaces: "12a" and "-5" give nothing. Leading zeros count toward
// maxDigits, so "0005" fails with 3. The default of 9 digits keeps v at or below 999,999,999,
// which fits even a 32-bit long.
std::optional<long> ParseDecimal(const std::string& text, long low, long high, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = 10 * v + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

bool ParsedArgs::Has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> ParsedArgs::Value(const std::string& option) const {
    auto it = values.find(option);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// The loop stops at the first error. For example ["x.big", "-o", "out.xml"] gives file x.big and
// values["-o"] = out.xml. A value option takes the next word even when it starts with '-', and a
// repeated value option keeps its last value. A lone "-" is not an option, so it counts as the
// file.
ParsedArgs ParseArgs(const std::vector<std::string>& args,
                     const std::vector<std::string>& valueOptions,
                     const std::vector<std::string>& flagOptions,
                     const std::vector<std::string>& listOptions) {
    auto in = [](const std::vector<std::string>& list, const std::string& a) {
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    auto isOption = [](const std::string& a) { return a.size() > 1 && a[0] == '-'; };
    ParsedArgs parsed;
    for (size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::string& a = args[i];
        if (in(valueOptions, a)) {
            if (i + 1 >= args.size()) {
                parsed.error = a + " needs a value";
            } else {
                parsed.values[a] = args[++i];
            }
        } else if (in(listOptions, a)) {
            // A list option collects the following words up to the next option, possibly none.
            // Repeating it appends to the same list.
            auto& list = parsed.lists[a];
            while (i + 1 < args.size() && !isOption(args[i + 1])) list.push_back(args[++i]);
        } else if (in(flagOptions, a)) {
            parsed.flags.push_back(a);
        } else if (isOption(a)) {
            parsed.error = "unknown option " + a;
        } else if (parsed.file) {
            parsed.error = "more than one programming file given";
        } else {
            parsed.file = a;
        }
    }
    // Every caller of ParseArgs therefore gets either a file or an error.
    if (parsed.error.empty() && !parsed.file) parsed.error = "no programming file given";
    return parsed;
}

// Takes no positional words: the first word that is not a value option ends parsing with an error,
// and each value is the next word whatever it looks like. Returns "" on success.
std::string OptionValues(const std::vector<std::string>& args,
                         const std::vector<std::string>& valueOptions,
                         std::map<std::string, std::string>& values) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::find(valueOptions.begin(), valueOptions.end(), args[i]) == valueOptions.end()) {
            return args[i].rfind("-", 0) == 0 ? "unknown option " + args[i]
                                              : "unexpected argument " + args[i];
        }
        if (i + 1 >= args.size()) return args[i] + " needs a value";
        values[args[i]] = args[i + 1];
        ++i;
    }
    return "";
}

}  // namespace merlux::cli
