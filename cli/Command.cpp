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

}  // namespace merlux::cli
