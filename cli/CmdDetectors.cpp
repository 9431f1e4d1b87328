// merlux-cli detectors FILE.big [--no-groups] -o OUT.rtf: the detector overview's list
// written as the window saves it (RTF), with or without the group headings.
#include <iostream>
#include <optional>

#include "Command.h"
#include "base/LangText.h"
#include "base/Rtf.h"
#include "model/ProgrammingFile.h"
#include "shell/DetectorOverview.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "detectors FILE.big [--no-groups] -o OUT.rtf";

// The checks run in order: usage, load, detector list, then saving. On success it prints the
// output path and the number of paragraphs written.
int Run(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"-o"}, {"--no-groups"});
    if (!parsed.error.empty()) return UsageError("detectors", kUsage, parsed.error);
    const std::optional<std::string> out = parsed.Value("-o");
    // An empty -o value is refused just like a missing one.
    if (!out || out->empty()) return UsageError("detectors", kUsage, "-o OUT.rtf is missing");
    const LoadResult load = OpenForCommand(*parsed.file);
    if (!load.Ok()) {
        const std::string text = load.failure->Message();
        return RefusedError("detectors",
                            *parsed.file + ": " + (text.empty() ? load.failure->reason : text));
    }
    const Installation& m = *load.installation;
    // The file is refused when the detector list is empty or its first entry has group 0.
    if (m.detectorList.empty() || m.detectorList.front().group == 0) {
        return RefusedError("detectors", *parsed.file + ": " + LangText(117));
    }
    // Group headings are included unless --no-groups is given.
    const RichDocument doc = shell::DetectorListDocument(m, !parsed.Has("--no-groups"));
    if (const std::string error = SaveRtf(doc, *out); !error.empty()) {
        return RefusedError("detectors", error);
    }
    std::cout << *out << ": " << doc.paragraphs.size() << " Zeilen\n";
    return kExitOk;
}

// Registering at static initialisation makes the command known under "detectors".
Register reg{{"detectors", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
