// merlux-cli info and dump of the maximal programming file as whole processes: the time
// from start to exit (real time, start-up included), and the child's own CPU time and
// peak memory as counters. Goals: info at most 6 ms, dump at most 20 ms and 15 MiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

extern char** environ;

namespace {

struct ChildUse {
    bool ok = false;
    double cpuMs = 0;
    double peakMiB = 0;
};

// Runs merlux-cli COMMAND on the maximal file with stdout to /dev/null and waits for it.
ChildUse RunCli(const char* command) {
    std::string program = MERLUX_CLI, word = command,
                file = std::string(MERLUX_SOURCE_DIR) + "/examples/maximal.big";
    char* argv[] = {program.data(), word.data(), file.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ChildUse use;
    if (spawned != 0) return use;
    int status = 0;
    rusage ru{};
    if (wait4(pid, &status, 0, &ru) != pid) return use;
    use.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    use.cpuMs = (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
    use.peakMiB = static_cast<double>(ru.ru_maxrss) / 1024;  // kilobytes on Linux
    return use;
}

void Measure(benchmark::State& state, const char* command) {
    double cpu = 0, peak = 0;
    for (auto _ : state) {
        const ChildUse use = RunCli(command);
        if (!use.ok) {
            state.SkipWithError("merlux-cli failed");
            return;
        }
        cpu += use.cpuMs;
        peak = std::max(peak, use.peakMiB);
    }
    state.counters["child_cpu_ms"] = cpu / static_cast<double>(state.iterations());
    state.counters["peak_MiB"] = peak;
}

void BM_CliInfoMaximal(benchmark::State& state) { Measure(state, "info"); }
BENCHMARK(BM_CliInfoMaximal)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliDumpMaximal(benchmark::State& state) { Measure(state, "dump"); }
BENCHMARK(BM_CliDumpMaximal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
