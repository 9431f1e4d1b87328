// The expert capture of a 10000-event printout: filtering for a text (goal: at most 20 ms,
// the user waits for the list) and arranging view 0 (one line per event).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "service/PrinterCapture.h"

namespace {

using namespace merlux;

// The printer's text: six head lines, two lines per event, CR LF.
std::string Printout(int events) {
    std::string s =
        "Volmar 3000\r\nKKH S\x81"
        "dstadt\r\nEreignisspeicher\r\nAusdruck 14:03 12.12.26\r\n"
        "Ereignisse: 10000\r\n----------------------------------------\r\n";
    static const char* kinds[] = {"Feuer", "St\x94rung", "Abschaltung", "Inspektion"};
    for (int e = 0; e < events; ++e) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %03d/%03d\r\n      %02d:%02d %02d.12.26\r\n",
                      kinds[e % 4], 1 + e % 250, 1 + e % 127, e % 24, e % 60, 1 + e % 28);
        s += line;
    }
    return s;
}

void BM_FilterTenThousandEvents(benchmark::State& state) {
    service::ExpertCapture capture;
    capture.Append(Printout(10000));
    for (auto _ : state) {
        capture.Filter("st\xC3\xB6rung 017");
        benchmark::DoNotOptimize(capture.FilterResult().size());
    }
}
BENCHMARK(BM_FilterTenThousandEvents)->Unit(benchmark::kMillisecond);

void BM_ArrangeTenThousandEvents(benchmark::State& state) {
    const std::string printed = Printout(10000);
    for (auto _ : state) benchmark::DoNotOptimize(service::ArrangeOneLinePerEvent(printed));
}
BENCHMARK(BM_ArrangeTenThousandEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
