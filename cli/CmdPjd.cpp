// merlux-cli pjd FILE.pjd: a successor-tool project file read into the project model and
// printed as JSON (keys in README.md, "Exports").
#include <iostream>

#include "Command.h"
#include "export/ProjectFile.h"

namespace merlux::cli {
namespace {

int RunPjd(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::cerr << "usage: merlux-cli pjd FILE.pjd\n";
        return kExitUsage;
    }
    const auto result = ReadProjectFile(std::filesystem::path(args[0]));
    if (!result.model) {
        std::cerr << "merlux-cli pjd: " << result.error << "\n";
        return kExitFailed;
    }
    std::cout << ProjectModelToJson(*result.model);
    return kExitOk;
}

Register reg{{"pjd", "pjd FILE.pjd   print a successor-tool project file as JSON", RunPjd}};

}  // namespace
}  // namespace merlux::cli
