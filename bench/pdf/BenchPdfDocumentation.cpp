// The PDF documentation of the largest installation a programming file holds (the
// example examples/maximal.big: 3048 elements in 255 groups), built in memory.
// Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "base/LangText.h"
#include "doc/PdfDocumentation.h"
#include "model/Decoders.h"
#include "model/ProgrammingFile.h"

namespace {

void BM_PdfDocumentationMaximal(benchmark::State& state) {
    using namespace merlux;
    LangTexts().Set(1131, "Seite");
    LangTexts().Set(1137, "Meldergruppe");
    const LoadResult loaded =
        OpenProgrammingFile(std::filesystem::path(MERLUX_SOURCE_DIR) / "examples" / "maximal.big");
    if (!loaded.Ok()) {
        state.SkipWithError("examples/maximal.big did not load");
        return;
    }
    Installation m = *loaded.installation;
    BuildDetectorList(m);
    doc::PdfDocumentationOptions options;
    options.VersionText = "4.0.4";
    options.DateText = "02.01.2026";
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        pdf::clsPDFCreator writer([] { return pdf::PdfDateTime{2026, 1, 2, 3, 4, 5}; });
        doc::WritePdfDocumentation(writer, m, "", options);
        pages = writer.Pages();
        bytes = writer.Output().size();
        benchmark::DoNotOptimize(writer.Output().data());
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PdfDocumentationMaximal)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
