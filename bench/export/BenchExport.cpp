// The detector sheet of the maximal installation written as .xls and as .xlsx, as the
// detector overview's "Alle" writes it (goal: at most 20 ms each).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "export/InstallationSources.h"
#include "export/SheetExport.h"
#include "model/ProgrammingFile.h"
#include "model/Tables.h"

namespace {

// Loaded once on the first call. A load failure aborts the whole benchmark program.
const merlux::Installation& Maximal() {
    static const merlux::Installation m = [] {
        merlux::LoadResult r = merlux::OpenProgrammingFile(
            std::filesystem::path(MERLUX_SOURCE_DIR) / "examples" / "maximal.big");
        if (!r.Ok()) std::abort();
        return std::move(*r.installation);
    }();
    return m;
}

void DetectorSheet(benchmark::State& state, const char* name) {
    const merlux::Installation& m = Maximal();
    // The rows and quiescent texts are built before the loop, so only the export itself is timed.
    const merlux::SheetRows table = merlux::DetectorTable(m).SheetRows();
    const auto quiescent = merlux::DetectorQuiescentTexts(m);
    merlux::SheetExportContext context;
    context.installationName = m.header.installationName;
    // The two benchmarks differ only in the file name's extension.
    const auto path = std::filesystem::temp_directory_path() / name;
    for (auto _ : state) {
        // Every iteration writes to the same path. A failed export marks the benchmark as skipped
        // with the exporter's message.
        auto r = merlux::ExportDetectorSheet(path, table, quiescent, false, context);
        if (!r.Ok()) state.SkipWithError(r.error.c_str());
    }
    state.counters["rows"] = static_cast<double>(table.size());
    // The file left by the last iteration is deleted once the counters are set.
    std::filesystem::remove(path);
}

void BM_DetectorSheetXls(benchmark::State& state) { DetectorSheet(state, "bench_detectors.xls"); }
BENCHMARK(BM_DetectorSheetXls)->Unit(benchmark::kMillisecond);

void BM_DetectorSheetXlsx(benchmark::State& state) { DetectorSheet(state, "bench_detectors.xlsx"); }
BENCHMARK(BM_DetectorSheetXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
