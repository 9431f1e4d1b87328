// merlux-cli successor: lines of a programming file assigned to panels and loops of the
// successor system and written as its import file, with the conversion notes beside it.
#include <iostream>
#include <optional>

#include "Command.h"
#include "export/InstallationSources.h"
#include "export/SuccessorExport.h"
#include "model/ProgrammingFile.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage =
    "successor FILE.big --assign LINE:PANEL:LOOP... -o OUT [--standard-texts] [--offset N] "
    "[--name TEXT] [--description TEXT] [--author TEXT]";

int Usage(const std::string& why) { return UsageError("successor", kUsage, why); }

int Refused(const std::string& why) { return RefusedError("successor", why); }

// This yields nullopt unless ParseDecimal accepts the text within low..high.
std::optional<long> Number(const std::string& text, long low, long high) {
    return ParseDecimal(text, low, high, 6);
}

int RunSuccessor(const std::vector<std::string>& args) {
    // --assign is collected as a list, so it can be given several times, once per line to export.
    const ParsedArgs parsed =
        ParseArgs(args, {"-o", "--offset", "--name", "--description", "--author"},
                  {"--standard-texts"}, {"--assign"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    const std::optional<std::string> file = parsed.file, out = parsed.Value("-o"),
                                     offset = parsed.Value("--offset"),
                                     name = parsed.Value("--name"),
                                     description = parsed.Value("--description"),
                                     author = parsed.Value("--author");
    const bool standardTexts = parsed.Has("--standard-texts");
    const auto found = parsed.lists.find("--assign");
    // When no --assign was given at all, the list is missing and an empty vector is used instead.
    const std::vector<std::string> assigns =
        found == parsed.lists.end() ? std::vector<std::string>{} : found->second;
    if (assigns.empty()) return Usage("--assign LINE:PANEL:LOOP is missing");
    if (!out || out->empty()) return Usage("-o OUT is missing");
    if (offset && !Number(*offset, 1, 99999))
        return Refused("--offset takes a group number from 1 on");

    const LoadResult load = OpenForCommand(*file);
    // The failure's message is preferred; its reason is used only when the message is empty.
    if (!load.Ok()) {
        const std::string text = load.failure->Message();
        return Refused(*file + ": " + (text.empty() ? load.failure->reason : text));
    }
    const Installation& m = *load.installation;
    const auto exportable = ExportableLinesOf(m);
    std::vector<ExportAssignment> assignments;
    // Each word is split at its first two colons. For example, "3:1:2" gives line "3", panel "1"
    // and loop "2". Anything after the second colon stays in the loop part, so "3:1:2:4" gives
    // loop "2:4".
    for (const auto& word : assigns) {
        const size_t c1 = word.find(':');
        const size_t c2 = c1 == std::string::npos ? c1 : word.find(':', c1 + 1);
        if (c2 == std::string::npos) return Refused("'" + word + "' is not LINE:PANEL:LOOP");
        const std::string lineText = word.substr(0, c1);
        // A line outside 1..48, or one that is not a number, leaves line empty. Then no exportable
        // line matches, and the error quotes the text exactly as typed.
        const auto line = Number(lineText, 1, 48);
        const ExportableLine* source = nullptr;
        // The search runs to the end of the list, so if two exportable lines had the same number,
        // the later one would win.
        for (const auto& l : exportable) {
            if (line && l.line == *line) source = &l;
        }
        if (!source) {
            return Refused("Linie " + lineText +
                           " kann nicht exportiert werden (keine Elemente, oder die zweite "
                           "Hälfte einer Linie mit zwei Anschlüssen)");
        }
        // The assignment holds the line's text, the panel and loop text as typed, and the line
        // number and element count as decimal strings.
        assignments.push_back({source->text, word.substr(c1 + 1, c2 - c1 - 1), word.substr(c2 + 1),
                               std::to_string(source->line), std::to_string(source->count)});
    }
    SuccessorOptions options;
    // When no --name is given, the project is named after the installation in the file header.
    options.projectName = name.value_or(m.header.installationName);
    options.description = description.value_or("");
    options.author = author.value_or("");
    // The first detector-group number of the installation.
    options.groupOffset = offset ? *Number(*offset, 1, 99999) : m.header.groupBase;
    options.standardTexts = standardTexts;
    const SuccessorResult r =
        ExportProject(assignments, options, SuccessorLines(m), m.header.groupBase, *out);
    if (!r.Ok()) return Refused(r.error);
    // The output path is printed first, then the notes file path, then each note indented.
    std::cout << *out << "\n" << r.notesPath.string() << "\n";
    for (const auto& n : r.notes) std::cout << "  " << n << "\n";
    return kExitOk;
}

Register reg{{"successor", kUsage, RunSuccessor}};

}  // namespace
}  // namespace merlux::cli
