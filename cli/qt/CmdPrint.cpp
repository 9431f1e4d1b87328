// merlux-cli print FILE.big: the print run of the print selection without a window, into
// one PDF file per job (named after the job) in a folder, or onto a system printer; for
// scripted documentation and for checking the run without a printer.
#include <QDir>
#include <QImage>
#include <iostream>
#include <set>
#include <sstream>

#include "app/doc/PrintRun.h"
#include "app/widgets/QtCanvas.h"
#include "base/Startup.h"
#include "cli/Command.h"
#include "doc/PageParts.h"
#include "model/ProgrammingFile.h"
#include "shell/PrintPresenter.h"

namespace merlux::cli {
namespace {

constexpr const char* kName = "print";

// Empty pieces are dropped, so "cover,,legend," gives two names, and an empty text gives an empty
// list.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

// All option combinations are checked before the file is opened. The result is kExitOk only when
// every job of the plan succeeded.
int Run(const std::vector<std::string>& args) {
    const std::string usage = QtCommandUsage(kName);
    const ParsedArgs parsed =
        ParseArgs(args, {"-o", "--sections", "--lines", "--logo", "--printer"},
                  {"--all-lines", "--monochrome"});
    if (!parsed.error.empty()) return UsageError(kName, usage, parsed.error);
    if (!parsed.file) return UsageError(kName, usage, "FILE.big is missing");
    const auto output = parsed.Value("-o");
    const auto printer = parsed.Value("--printer");
    // Exactly one output is required: a PDF folder or a printer.
    if (!output && !printer) return UsageError(kName, usage, "-o DIR or --printer NAME is needed");
    if (output && printer) return UsageError(kName, usage, "-o and --printer exclude each other");
    if (parsed.Has("--all-lines") && parsed.Value("--lines")) {
        return UsageError(kName, usage, "--lines and --all-lines exclude each other");
    }

    doc::PrintSelection s;
    // Member pointers let one table both validate a section name and set its flag; looping over
    // the map sets every flag in name order.
    const std::map<std::string, bool doc::PrintSelection::*> sections = {
        {"cover", &doc::PrintSelection::cover},
        {"buildup", &doc::PrintSelection::buildUp},
        {"startvalues", &doc::PrintSelection::startValues},
        {"detectors", &doc::PrintSelection::detectors},
        {"groups", &doc::PrintSelection::groupTable},
        {"links", &doc::PrintSelection::controlLinks},
        {"outputs", &doc::PrintSelection::outputs},
        {"texts", &doc::PrintSelection::texts},
        {"legend", &doc::PrintSelection::legend}};
    // With --sections only the listed sections print. Without it, every section prints unless
    // --lines or --all-lines is given, in which case only line pages are selected.
    if (const auto list = parsed.Value("--sections")) {
        for (const std::string& name : SplitCommas(*list)) {
            const auto it = sections.find(name);
            if (it == sections.end()) return UsageError(kName, usage, "unknown section " + name);
            s.*(it->second) = true;
        }
    } else if (!parsed.Value("--lines") && !parsed.Has("--all-lines")) {
        for (const auto& [name, flag] : sections) s.*flag = true;
    }
    // The group text goes with the detector section and is never chosen on its own.
    s.withGroupText = s.detectors;
    s.monochrome = parsed.Has("--monochrome");

    const LoadResult loaded = OpenForCommand(*parsed.file);
    if (!loaded.Ok()) return RefusedError(kName, loaded.failure->reason);
    const Installation& m = *loaded.installation;

    // Lines are chosen only after loading, because the listing test needs each line of the
    // installation; only lines the presenter lists from 1 to kLineCount are taken.
    if (parsed.Has("--all-lines")) {
        for (int line = 1; line <= kLineCount; ++line) {
            if (shell::PrintPresenter::Listed(m.LineAt(line))) s.lines.push_back(line);
        }
    } else if (const auto lines = parsed.Value("--lines")) {
        for (const std::string& text : SplitCommas(*lines)) {
            // Any entry outside 1..kLineCount refuses the whole command, and nothing is printed.
            const auto n = ParseDecimal(text, 1, kLineCount, 2);
            if (!n) return UsageError(kName, usage, "a line is a number from 1 to 48: " + text);
            s.lines.push_back(static_cast<int>(*n));
        }
    }

    doc::PrintContext context = doc::MakePrintContext(m, VersionText());
    // An unreadable logo only produces a warning; the run still goes on and the image is converted
    // as it is.
    if (const auto logo = parsed.Value("--logo")) {
        const QImage image(QString::fromStdString(*logo));
        if (image.isNull()) {
            std::cerr << "merlux-cli print: Logo " << *logo
                      << " ist nicht lesbar und wird weggelassen\n";
        }
        context.logo = ToDrawImage(image, "logo");
    }

    PrintTarget target;
    target.monochrome = s.monochrome;
    if (output) {
        // QDir::mkpath also returns true when the folder already exists, so an existing folder is
        // reused.
        if (!QDir().mkpath(QString::fromStdString(*output))) {
            return RefusedError(kName, "der Ordner " + *output + " kann nicht angelegt werden");
        }
        target.kind = PrintTarget::Kind::PdfFolder;
        target.folder = QString::fromStdString(*output);
    } else {
        target.printerName = QString::fromStdString(*printer);
    }
    const std::vector<doc::PrintJob> plan = doc::BuildPrintPlan(s, m);
    // An empty plan is refused, so a selection that yields no job ends with an error rather than a
    // silent success.
    if (plan.empty()) return RefusedError(kName, "nichts zu drucken");
    int failed = 0;
    // A failed job does not stop the loop; every outcome is reported and failures are counted for
    // the exit code.
    for (const JobOutcome& o : RunPrintPlan(plan, context, target)) {
        if (o.ok) {
            // The file name is shown for PDF jobs; printer jobs have no file and show the job
            // title instead.
            std::cout << (o.file.isEmpty() ? o.title : o.file).toStdString() << ": " << o.pages
                      << (o.pages == 1 ? " Seite\n" : " Seiten\n");
        } else {
            ++failed;
            std::cerr << "merlux-cli print: " << FailureMessage(o).toStdString() << "\n";
        }
    }
    return failed == 0 ? kExitOk : kExitFailed;
}

Register reg{{kName, QtCommandUsage(kName), Run}};

}  // namespace
}  // namespace merlux::cli
