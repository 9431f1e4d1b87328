// merlux-cli dissector --install [--dir DIR]: puts the capture dissector (merlux.lua, built
// beside the programs from the link's name table) into the user's own Wireshark plug-in
// folder, so that Wireshark and tshark read the captures of a program run from its build
// folder. The Debian package installs it for every user; an installed program says so and
// copies nothing, because Wireshark would load only the first of two copies.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "Command.h"
#include "base/Files.h"
#include "base/LangText.h"
#include "base/Startup.h"

#ifndef MERLUX_WIRESHARK_PLUGIN_DIR
#define MERLUX_WIRESHARK_PLUGIN_DIR "lib/wireshark/plugins"
#endif

namespace merlux::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "dissector --install [--dir DIR]";
constexpr const char* kFile = "merlux.lua";

int Run(const std::vector<std::string>& args) {
    bool install = false;
    std::string dir;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--install") {
            install = true;
        } else if (args[i] == "--dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            dir = args[++i];
        } else {
            return UsageError("dissector", kUsage, "unknown argument '" + args[i] + "'");
        }
    }
    if (!install) return UsageError("dissector", kUsage, "--install is missing");

    const fs::path programs = ExecutableFolder();
    const fs::path built = programs / "wireshark" / kFile;
    const fs::path system = programs.parent_path() / MERLUX_WIRESHARK_PLUGIN_DIR / kFile;
    std::error_code ec;
    if (!fs::exists(built, ec)) {
        if (fs::exists(system, ec)) {
            std::cout << LangTextOr(1562,
                                    "Der Dissektor ist mit dem Paket für alle Benutzer "
                                    "installiert:")
                      << " " << system.string() << "\n";
            return kExitOk;
        }
        return RefusedError("dissector", LangTextOr(1563, "Der Dissektor wurde nicht gefunden:") +
                                             " " + built.string());
    }
    fs::path target;
    if (!dir.empty()) {
        target = dir;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            return RefusedError("dissector", LangTextOr(1565,
                                                        "Kein persönlicher Ordner (HOME ist nicht "
                                                        "gesetzt); --dir nennt den Ordner"));
        }
        // Wireshark's folder for a user's Lua plug-ins, whatever its version.
        target = fs::path(home) / ".local" / "lib" / "wireshark" / "plugins";
    }
    const auto lua = ReadWholeFile(built);
    if (!lua) {
        return RefusedError("dissector", LangTextOr(1563, "Der Dissektor wurde nicht gefunden:") +
                                             " " + built.string());
    }
    fs::create_directories(target, ec);
    const fs::path file = target / kFile;
    const std::string error = WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(lua->data()), lua->size()));
    if (!error.empty()) {
        return RefusedError("dissector",
                            LangTextOr(1564, "Der Dissektor kann nicht geschrieben werden:") + " " +
                                file.string() + " (" + error + ")");
    }
    std::cout << LangTextOr(1560, "Der Dissektor für Wireshark ist installiert:") << " "
              << file.string() << "\n"
              << LangTextOr(1561, "Wireshark und tshark lesen ihn beim nächsten Start.") << "\n";
    return kExitOk;
}

Register reg{{"dissector", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
