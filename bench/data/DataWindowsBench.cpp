// The data windows over the maximal installation (3048 elements, 2000 links): building the
// detector overview's list and table, and filling the control-link grid. Goals: at most
// 100 ms and 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/widgets/DataGrid.h"
#include "model/ProgrammingFile.h"
#include "shell/DataViews.h"
#include "shell/DetectorOverview.h"

namespace {

// The function-local static loads the file on the first call only, so both benchmarks share one
// installation and loading stays outside their timed loops. A failed load throws with the loader's
// reason.
const merlux::Installation& Maximal() {
    static const merlux::Installation m = [] {
        merlux::LoadResult r =
            merlux::OpenProgrammingFile(MERLUX_SOURCE_DIR "/examples/maximal.big");
        if (!r.Ok()) throw std::runtime_error(r.failure->reason);
        return std::move(*r.installation);
    }();
    return m;
}

void BM_DetectorListAndTable(benchmark::State& state) {
    const merlux::Installation& m = Maximal();
    for (auto _ : state) {
        // DoNotOptimize keeps the compiler from discarding the built list and table, which would
        // leave nothing to time.
        benchmark::DoNotOptimize(merlux::shell::DetectorListDocument(m, true));
        benchmark::DoNotOptimize(merlux::shell::DetectorTableGrid(m));
    }
}
BENCHMARK(BM_DetectorListAndTable)->Unit(benchmark::kMillisecond);

void BM_ControlLinkGrid(benchmark::State& state) {
    const merlux::Installation& m = Maximal();
    merlux::DataGrid grid;
    // The grid is sized and shown, so setting the grid works on a visible widget under the
    // offscreen platform.
    grid.resize(1200, 600);
    grid.show();
    for (auto _ : state) {
        grid.SetGrid(merlux::shell::BuildControlLinkView(m).grid);
        // Processing events inside the loop makes the widget's queued work after SetGrid part of
        // each timed iteration.
        QApplication::processEvents();
    }
    state.counters["rows"] = grid.Model()->rowCount();
}
BENCHMARK(BM_ControlLinkGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform must be set before QApplication is constructed, so that widgets can be created
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
