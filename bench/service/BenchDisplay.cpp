// Applying one display text telegram (F8) to the model. Goal: at most 5 us (the line
// brings one telegram every ~40 ms).
#include <benchmark/benchmark.h>

#include "DisplayPage.h"

namespace {

using namespace merlux;

void BM_ApplyTextTelegram(benchmark::State& state) {
    service::PanelDisplay d = bench::FullPage();
    const link::Bytes t = bench::TextTelegram(8, 3, 0x80, "Meldung 1/2 Feuer 005/0");
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.ApplyText(t, service::AccessState::Unlocked));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ApplyTextTelegram);

}  // namespace

BENCHMARK_MAIN();
