// merlux-cli xls: one table view of a programming file written as a spreadsheet (.xls, or
// .xlsx for today's spreadsheet programs), as the group-table, control-link, output and
// detector windows export it.
#include <iostream>
#include <optional>

#include "Command.h"
#include "base/LangText.h"
#include "export/SheetExport.h"
#include "export/XlsxSheet.h"
#include "model/ProgrammingFile.h"
#include "model/Tables.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage =
    "xls FILE.big --table groups|links|outputs|detectors [--deviating] [--format xls|xlsx] "
    "-o OUT.xls|OUT.xlsx";

int Usage(const std::string& why) { return UsageError("xls", kUsage, why); }

int Refused(const std::string& why) { return RefusedError("xls", why); }

// Every option is checked before the programming file is loaded, so option errors are reported
// without reading it.
int RunXls(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {"--table", "-o", "--format"}, {"--deviating"});
    if (!parsed.error.empty()) return Usage(parsed.error);
    const std::optional<std::string> file = parsed.file, table = parsed.Value("--table"),
                                     out = parsed.Value("-o");
    const bool deviating = parsed.Has("--deviating");
    if (!table) return Usage("--table is missing");
    if (!out || out->empty()) return Usage("-o OUT.xls is missing");
    // The file's name decides its format; --format only makes sure of it.
    if (const auto format = parsed.Value("--format")) {
        if (*format != "xls" && *format != "xlsx") return Refused("--format takes xls or xlsx");
        // The check needs --format and the file name to agree. For example, "--format xlsx -o
        // out.xls" is refused, as is "--format xls -o out.xlsx".
        if ((*format == "xlsx") != IsXlsxPath(*out))
            return Refused("--format " + *format + " needs OUT ending in ." + *format);
    }
    // Each table name maps to a sheet table. Detectors maps to nullopt, which selects the separate
    // detector export below.
    static const std::map<std::string, std::optional<SheetTable>> kTables = {
        {"groups", SheetTable::DetectorGroups},
        {"links", SheetTable::ControlLinks},
        {"outputs", SheetTable::Outputs},
        {"detectors", std::nullopt}};
    const auto which = kTables.find(*table);
    if (which == kTables.end()) {
        return Refused("unknown table '" + *table + "' (groups, links, outputs or detectors)");
    }
    // --deviating is accepted only where the map gives nullopt, which is the detectors entry.
    if (deviating && which->second) return Refused("--deviating belongs to --table detectors");

    const LoadResult load = OpenForCommand(*file);
    if (!load.Ok()) {
        const std::string text = load.failure->Message();
        return Refused(*file + ": " + (text.empty() ? load.failure->reason : text));
    }
    const Installation& m = *load.installation;
    SheetExportContext context;
    context.installationName = m.header.installationName;
    // For a sheet table, the matching table's rows are built and exported. For detectors, the
    // detector rows, the quiescent texts and the deviating flag go to the detector export.
    const SheetExportResult r =
        which->second
            ? ExportTableSheet(*which->second, *out,
                               (*which->second == SheetTable::DetectorGroups ? GroupTable(m)
                                : *which->second == SheetTable::ControlLinks ? ControlLinkTable(m)
                                                                             : OutputTable(m))
                                   .SheetRows(),
                               context)
            : ExportDetectorSheet(*out, DetectorTable(m).SheetRows(), DetectorQuiescentTexts(m),
                                  deviating, context);
    if (!r.Ok()) return Refused(r.error);
    // The number of sheet rows the export reports as written is printed after the output path.
    std::cout << *out << ": " << r.sheetRowsWritten << " Zeilen\n";
    return kExitOk;
}

Register reg{{"xls", kUsage, RunXls}};

}  // namespace
}  // namespace merlux::cli
