// The complete documentation of the maximal installation through the print path into PDF
// files (every section and every line, QtCanvas on QPdfWriter), and the same drawing onto
// a recording canvas alone. Reports the time per page; goal: at most 20 ms a page.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <chrono>

#include "app/doc/PrintRun.h"
#include "doc/PageParts.h"
#include "draw/RecordingCanvas.h"
#include "model/ProgrammingFile.h"
#include "shell/PrintPresenter.h"

namespace {

using namespace merlux;

// Loaded once on the first call and shared by both benchmarks. A failed load throws with the
// loader's reason.
const Installation& Maximal() {
    static const Installation m = [] {
        LoadResult r = OpenProgrammingFile(MERLUX_SOURCE_DIR "/examples/maximal.big");
        if (!r.Ok()) throw std::runtime_error(r.failure->reason);
        return std::move(*r.installation);
    }();
    return m;
}

// SetComplete(true) has to come before Plan for the plan to cover the whole documentation.
std::vector<doc::PrintJob> CompletePlan(const Installation& m) {
    shell::PrintPresenter presenter(m);
    presenter.SetComplete(true);
    return presenter.Plan();
}

void BM_CompleteDocumentationToPdf(benchmark::State& state) {
    const Installation& m = Maximal();
    const std::vector<doc::PrintJob> plan = CompletePlan(m);
    const doc::PrintContext context = doc::MakePrintContext(m, "4.0.4");
    // The temporary folder and the PDFs written into it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    PrintTarget target;
    target.kind = PrintTarget::Kind::PdfFolder;
    target.folder = dir.path();
    int pages = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // pages is reset on every iteration and so holds one run's count, while seconds adds up
        // over all runs. ms_per_page therefore divides by pages × iterations: 1.5 s over 3 runs of
        // 500 pages gives 1000 × 1.5 / 1500 = 1 ms.
        pages = 0;
        for (const JobOutcome& o : RunPrintPlan(plan, context, target)) pages += o.pages;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["jobs"] = static_cast<double>(plan.size());
    state.counters["pages"] = pages;
    state.counters["ms_per_page"] =
        1000.0 * seconds / (static_cast<double>(pages) * state.iterations());
}
// Three fixed iterations, since each one writes the complete documentation to disk.
BENCHMARK(BM_CompleteDocumentationToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CompleteDocumentationRecorded(benchmark::State& state) {
    const Installation& m = Maximal();
    const std::vector<doc::PrintJob> plan = CompletePlan(m);
    const doc::PrintContext context = doc::MakePrintContext(m, "4.0.4");
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (const doc::PrintJob& job : plan) {
            // A fresh canvas for each job means PageCount counts only that job's pages.
            draw::RecordingCanvas canvas;
            job.draw(canvas, context);
            pages += canvas.PageCount();
        }
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CompleteDocumentationRecorded)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is constructed, so painting needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
