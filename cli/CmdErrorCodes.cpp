// merlux-cli errorcodes [CODE] [--json]: the catalogue of the panel's error codes, so that
// a technician can look a code up from a terminal. Plain text: one block per code under its
// group heading; --json: one array of objects in the catalogue's order. CODE ("209" or
// "00209") shows that code alone; an unknown code exits 2.
#include <iostream>
#include <utility>
#include <vector>

#include "Command.h"
#include "base/Text.h"
#include "shell/ReferenceTables.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "errorcodes [CODE] [--json]";

// Continuation lines of a multi-line cell under the first, after "  Spezifizierung n: ".
std::string Indented(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? "\n" + std::string(20, ' ') : std::string(1, c);
    return out;
}

int Run(const std::vector<std::string>& args) {
    bool json = false;
    std::string only;
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else if (only.empty() && ParseDecimal(a, 0, 99999, 5)) {
            only = std::string(5 - a.size(), '0') + a;
        } else {
            return UsageError("errorcodes", kUsage, "unknown argument '" + a + "'");
        }
    }
    if (!only.empty() && !shell::FindCatalogueCode(only)) {
        return RefusedError("errorcodes", "Fehlercode " + only + " ist nicht im Katalog");
    }
    // The codes shown, each with the heading of its group.
    std::vector<std::pair<std::string, const shell::CatalogueCode*>> shown;
    std::string group;
    for (const auto& r : shell::ErrorCodeCatalogue()) {
        if (r.heading)
            group = r.description;
        else if (only.empty() || r.code == only)
            shown.emplace_back(group, &r);
    }
    if (json) {
        std::cout << "[";
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [heading, r] = shown[i];
            std::cout << (i == 0 ? "\n" : ",\n") << "{\"group\":" << JsonString(heading)
                      << ",\"code\":" << JsonString(r->code)
                      << ",\"spec1\":" << JsonString(r->spec1)
                      << ",\"spec2\":" << JsonString(r->spec2)
                      << ",\"description\":" << JsonString(r->description) << "}";
        }
        std::cout << "\n]\n";
        return kExitOk;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& [heading, r] = shown[i];
        if (i == 0 || heading != shown[i - 1].first) {
            std::cout << (i == 0 ? "" : "\n") << "== " << heading << " ==\n";
        }
        std::cout << r->code << "  " << r->description << "\n";
        if (r->spec1 != "0") std::cout << "  Spezifizierung 1: " << Indented(r->spec1) << "\n";
        if (r->spec2 != "0") std::cout << "  Spezifizierung 2: " << Indented(r->spec2) << "\n";
    }
    return kExitOk;
}

Register reg{{"errorcodes", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
