// Opening the maximal installation in the main window until all four trees are shown,
// on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "app/main/FrmMerlux.h"
#include "base/Settings.h"

namespace {

void BM_OpenMaximalInstallation(benchmark::State& state) {
    merlux::MemorySettingsStore store;
    merlux::AppSettings settings(store);
    merlux::FrmMerlux window(settings);
    window.resize(1600, 1000);
    window.show();
    const QString file = MERLUX_SOURCE_DIR "/examples/maximal.big";
    for (auto _ : state) {
        if (!window.OpenFile(file)) state.SkipWithError("the maximal file did not open");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenMaximalInstallation)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
