// The shared parts of the sub-commands: their messages and number parsing.
#include "Command.h"

#include <iostream>

namespace merlux::cli {

int UsageError(const std::string& name, const std::string& usage, const std::string& why) {
    std::cerr << "merlux-cli " << name << ": " << why << "\nUsage: merlux-cli " << usage << "\n";
    return kExitUsage;
}

int RefusedError(const std::string& name, const std::string& why) {
    std::cerr << "merlux-cli " << name << ": " << why << "\n";
    return kExitFailed;
}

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
    if (parsed.error.empty() && !parsed.file) parsed.error = "no programming file given";
    return parsed;
}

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
