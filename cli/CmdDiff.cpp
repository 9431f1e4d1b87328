// merlux-cli diff A.big B.big [--json] [--pdf OUT.pdf]: what changed from one programming
// file to another, in the installation's terms. Like diff, the exit code says the answer:
// 0 the files are the same, 1 they differ, 2 a file was refused or the command line was
// malformed (nothing printed on stdout then).
#include <iostream>
#include <nlohmann/json.hpp>

#include "Command.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "compare/CompareReport.h"
#include "model/ProgrammingFile.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = "diff A.big B.big [--json] [--pdf OUT.pdf]";
constexpr int kExitDiffer = 1;
constexpr int kPdfFailedText = 1135;

using Json = nlohmann::ordered_json;

Json ChangesJson(const compare::Comparison& c, const std::string& a, const std::string& b) {
    Json changes = Json::array();
    for (const compare::Change& ch : c.changes) {
        Json j = {{"section", compare::SectionKey(ch.section)},
                  {"kind", compare::KindKey(ch.kind)},
                  {"item", ch.item},
                  {"field", ch.field},
                  {"before", ch.before},
                  {"after", ch.after}};
        if (ch.section == compare::Section::Elements) {
            if (ch.lineBefore) j["placeBefore"] = {{"line", ch.lineBefore}, {"pos", ch.posBefore}};
            if (ch.lineAfter) j["placeAfter"] = {{"line", ch.lineAfter}, {"pos", ch.posAfter}};
        }
        if (ch.offset >= 0) j["offset"] = ch.offset;
        changes.push_back(std::move(j));
    }
    return Json{{"fileA", a}, {"fileB", b}, {"equal", c.Equal()}, {"changes", changes}};
}

int Run(const std::vector<std::string>& args) {
    // A malformed command line is trouble, not a difference: exit 2 as diff does.
    auto usage = [](const std::string& why) {
        UsageError("diff", kUsage, why);
        return kExitFailed;
    };
    std::vector<std::string> files;
    bool json = false;
    std::optional<std::string> pdfPath;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--pdf") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return usage("--pdf needs a file");
            pdfPath = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return usage("unknown option " + args[i]);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usage("two programming files are needed");

    std::optional<Installation> models[2];
    for (int k = 0; k < 2; ++k) {
        LoadResult r = OpenForCommand(files[k]);
        if (!r.Ok()) {
            return RefusedError(
                "diff", files[k] + ": " + r.failure->Message() + " (" + r.failure->reason + ")");
        }
        models[k] = std::move(r.installation);
    }
    const compare::Comparison c = compare::CompareInstallations(*models[0], *models[1]);

    if (pdfPath) {
        pdf::clsPDFCreator writer;
        compare::ComparePdfOptions options{files[0], files[1], VersionText(), TodayText()};
        if (!compare::WriteComparePdf(writer, *pdfPath, c, options)) {
            return RefusedError("diff", LangText(kPdfFailedText) + " (" + writer.LastError() + ")");
        }
    }
    if (json) {
        std::cout << ChangesJson(c, files[0], files[1]).dump(1) << "\n";
    } else {
        std::cout << compare::CompareText(c, files[0], files[1]);
    }
    return c.Equal() ? kExitOk : kExitDiffer;
}

Register reg{{"diff", kUsage, Run}};

}  // namespace
}  // namespace merlux::cli
