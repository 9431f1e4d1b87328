// merlux-cli: the Merlux core without windows, for scripts and tests.
#include <QCoreApplication>
#include <iostream>

#include "Command.h"
#include "app/platform/ProgramPaths.h"
#include "app/platform/QtSettingsStore.h"
#include "base/LangText.h"
#include "base/Startup.h"

namespace merlux::cli {

std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

namespace {

int Help() {
    std::cout << "merlux-cli " << VersionText() << "\nUsage:\n";
    for (const auto& [name, c] : Commands()) std::cout << "  merlux-cli " << c.usage << "\n";
    return kExitOk;
}

}  // namespace
}  // namespace merlux::cli

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName("Merlux");
    QCoreApplication::setApplicationName("Merlux");
    using namespace merlux::cli;
    if (argc < 2 || std::string(argv[1]) == "help" || std::string(argv[1]) == "--help") {
        return Help();
    }
    if (std::string(argv[1]) == "--version") {
        std::cout << "merlux-cli " << merlux::VersionText() << "\n";
        return kExitOk;
    }
    auto it = Commands().find(argv[1]);
    if (it == Commands().end()) {
        std::cerr << "merlux-cli: unknown command '" << argv[1] << "' (see merlux-cli help)\n";
        return kExitUsage;
    }
    // Numbered texts (messages, captions) come from the German library; the command-line
    // tool never repairs the user's language setting.
    merlux::LoadLanguageFile(merlux::ProgramLangFolder(), merlux::kDefaultLanguageFile);
    std::vector<std::string> args(argv + 2, argv + argc);
    return it->second.run(args);
}
