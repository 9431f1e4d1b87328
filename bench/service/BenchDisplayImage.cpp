// Rendering a full display page (16 rows, double size and inverse mixed) into the QImage
// the window shows. Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "DisplayPage.h"
#include "app/widgets/DisplayWidget.h"

namespace {

using namespace merlux;

void BM_RenderFullPage(benchmark::State& state) {
    const service::PanelDisplay d = bench::FullPage();
    service::PanelColours c;
    for (auto _ : state) {
        QImage image = RenderDisplayImage(d, c, c.unlocked, state.range(0) / 10.0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// The main window's small picture (1x) and the operating panel's display (2x).
BENCHMARK(BM_RenderFullPage)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
