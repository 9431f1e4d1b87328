// merlux-cli walktest: the maintenance walk test's record beside a programming file.
//   walktest report FILE.big [--year Y] -o OUT.pdf|OUT.xlsx   the report for the log book
//   walktest status FILE.big [--year Y] [--json]             the year's coverage
//   walktest record --port DEVICE --file FILE.big [...]      records a visit (merlux-cli-qt)
#include <ctime>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "model/ProgrammingFile.h"
#include "pdf/clsPDFCreator.h"
#include "walktest/Coverage.h"
#include "walktest/RecordFile.h"
#include "walktest/WalkReport.h"
#include "walktest/WalkTexts.h"

namespace merlux::cli {
namespace {

using namespace merlux::walktest;

// The usage text is the shared kWalktestUsage, covering all three subcommands.
int Usage(const std::string& why) { return UsageError("walktest", kWalktestUsage, why); }

// The tail must be given in lower case, because only the characters of s are lowered. For example,
// "OUT.PDF" matches ".pdf".
bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    }
    return true;
}

// The programming file, its record (read only) and the year's coverage; exit code on failure.
struct Loaded {
    // This is the programming file moved out of the load result.
    Installation model;
    // This identity is derived from the model; the record must match it to be opened as Ready.
    Identity id;
    // This is the coverage for the chosen year.
    Coverage coverage;
};
// On success this returns nullopt and fills out; otherwise it returns the exit code to use. The
// first ten characters of LocalStamp are taken as today's date, and the first four as the default
// year.
std::optional<int> Load(const std::string& file, const std::optional<std::string>& yearText,
                        Loaded& out) {
    const std::time_t now = std::time(nullptr);
    const std::string today = LocalStamp(now).substr(0, 10);
    int year = std::stoi(today.substr(0, 4));
    if (yearText) {
        // An explicit --year must lie between 1990 and 2200.
        const auto y = ParseDecimal(*yearText, 1990, 2200, 4);
        if (!y) return Usage("--year takes a year such as 2026");
        year = static_cast<int>(*y);
    }
    LoadResult loaded = OpenProgrammingFile(file);
    if (!loaded.Ok()) {
        return RefusedError("walktest", file + ": " + loaded.failure->Message() + " (" +
                                            loaded.failure->reason + ")");
    }
    out.model = std::move(*loaded.installation);
    out.id = IdentityOf(out.model);
    // The record's path is derived from the programming file's path. It is opened for reading
    // only.
    RecordFile record(RecordPathFor(file), RecordFile::Mode::Read);
    RecordData data;
    std::string why;
    // Foreign means the record does not match this installation's identity; Unusable carries its
    // reason in why. Each case returns except Ready.
    switch (record.Open(out.id, data, why)) {
        case RecordStore::Opened::Ready:
            break;
        case RecordStore::Opened::Foreign:
            return RefusedError("walktest",
                                Text(kTextForeign) + " " + record.Describe() + " (" + why + ")");
        case RecordStore::Opened::Unusable:
            return RefusedError("walktest", record.Describe() + ": " + why);
    }
    CoverageOptions options;
    options.year = year;
    // Today is passed only when the chosen year is the current one. For example, with today
    // 2026-05-03 and --year 2025, today is empty.
    options.today = today.substr(0, 4) == std::to_string(year) ? today : "";
    out.coverage = ComputeCoverage(out.model, data, options);
    return std::nullopt;
}

int Report(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"-o", "--year"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    if (!parsed.file) return Usage("FILE.big is missing");
    const std::optional<std::string> output = parsed.Value("-o");
    if (!output || output->empty()) return Usage("-o OUT.pdf|OUT.xlsx is missing");
    // The output's extension, in any case, chooses the format, and .xlsx is tested first. Any
    // other extension is refused before the file is loaded.
    const bool xlsx = EndsWithNoCase(*output, ".xlsx");
    if (!xlsx && !EndsWithNoCase(*output, ".pdf")) return Usage("-o names a .pdf or an .xlsx file");
    Loaded l;
    if (auto failed = Load(*parsed.file, parsed.Value("--year"), l)) return *failed;
    ReportOptions options{l.id, VersionText(), TodayText()};
    if (xlsx) {
        // The xlsx writer returns an error text, which is empty on success. The PDF writer returns
        // false and keeps its reason in LastError.
        if (const std::string e = WriteReportXlsx(*output, l.coverage, options); !e.empty()) {
            return RefusedError("walktest", *output + ": " + e);
        }
    } else {
        pdf::clsPDFCreator writer;
        if (!WriteReportPdf(writer, *output, l.coverage, options)) {
            return RefusedError("walktest", *output + ": " + writer.LastError());
        }
    }
    std::cout << *output << ": " << Text(kTextCoverage) << " " << l.coverage.PercentText() << "\n";
    return kExitOk;
}

// This prints the year's coverage as JSON, or as labelled text lines.
int Status(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--year"}, {"--json"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    if (!parsed.file) return Usage("FILE.big is missing");
    Loaded l;
    if (auto failed = Load(*parsed.file, parsed.Value("--year"), l)) return *failed;
    const Coverage& c = l.coverage;
    if (parsed.Has("--json")) {
        std::cout << CoverageJson(c, l.id) << "\n";
        return kExitOk;
    }
    std::cout << Text(kTextInstallation) << " " << l.id.Text() << "\n"
              << Text(kTextYear) << " " << c.year << "\n"
              << Text(kTextCoverage) << " " << c.PercentText() << " (" << c.TestedDetectors()
              << " / " << c.Detectors() << ")\n"
              << Text(kTextAutomatic) << ": " << c.automaticTested << " / " << c.automatic << "\n"
              << Text(kTextManual) << ": " << c.manualTested << " / " << c.manual << "\n"
              << Text(kTextVisits) << ": " << c.visits.size() << "\n"
              << Text(kTextRemainingVisits) << " " << c.remainingVisits << "\n";
    // The due-next line appears only when at least one detector is listed.
    if (!c.dueNext.empty()) {
        std::cout << Text(kTextDueNext) << ":";
        for (const DetectorState& d : c.dueNext) std::cout << " " << d.Address();
        std::cout << "\n";
    }
    return kExitOk;
}

// The subcommand is taken off before calling report and status. The record subcommand gets the
// full argument list, "record" included, for the Qt helper.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("report, status or record is missing");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "report") return Report(rest);
    if (args[0] == "status") return Status(rest);
    if (args[0] == "record") return RunInQtHelper("walktest", args);
    return Usage("unknown walktest command: " + args[0]);
}

Register reg{{"walktest", kWalktestUsage, Run}};

}  // namespace
}  // namespace merlux::cli
