// Decoding the maximal programming file: every decoder with the detector list, then the
// overview trees, as one load of the main window does.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/Files.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

namespace {

// Reads the example file once, on the first call, into a function-local static that every later
// call returns. If the read fails, the program aborts, because no benchmark in this file can run
// without the bytes.
const std::vector<uint8_t>& MaximalFile() {
    static const std::vector<uint8_t> bytes = [] {
        auto b = merlux::ReadWholeFile(std::filesystem::path(MERLUX_SOURCE_DIR) / "examples" /
                                       "maximal.big");
        if (!b) std::abort();
        return *b;
    }();
    return bytes;
}

// Reading the file itself, as every open does before decoding.
void BM_ReadWholeFileMaximal(benchmark::State& state) {
    // The path is built before the loop, so each iteration times only the read.
    const auto path = std::filesystem::path(MERLUX_SOURCE_DIR) / "examples" / "maximal.big";
    for (auto _ : state) {
        auto bytes = merlux::ReadWholeFile(path);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadWholeFileMaximal)->Unit(benchmark::kMicrosecond);

void BM_LoadMaximalWithTrees(benchmark::State& state) {
    // The bytes are read before the loop, so file input is not part of the timed decode and tree
    // building.
    const auto& bytes = MaximalFile();
    for (auto _ : state) {
        // Decoding and tree building are timed together here; BM_DecodeMaximal and BM_TreesMaximal
        // time the same two steps separately.
        merlux::LoadResult r = merlux::OpenProgrammingImage(bytes);
        merlux::OverviewTrees trees = merlux::BuildOverviewTrees(*r.installation);
        benchmark::DoNotOptimize(trees);
    }
}
BENCHMARK(BM_LoadMaximalWithTrees)->Unit(benchmark::kMillisecond);

void BM_DecodeMaximal(benchmark::State& state) {
    const auto& bytes = MaximalFile();
    for (auto _ : state) {
        merlux::LoadResult r = merlux::OpenProgrammingImage(bytes);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_DecodeMaximal)->Unit(benchmark::kMillisecond);

void BM_TreesMaximal(benchmark::State& state) {
    // The file is decoded once, outside the loop, so only BuildOverviewTrees is timed.
    const merlux::LoadResult r = merlux::OpenProgrammingImage(MaximalFile());
    for (auto _ : state) {
        merlux::OverviewTrees trees = merlux::BuildOverviewTrees(*r.installation);
        benchmark::DoNotOptimize(trees);
    }
}
BENCHMARK(BM_TreesMaximal)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
