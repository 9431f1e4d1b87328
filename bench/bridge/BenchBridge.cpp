// A storm of 3000 fire telegrams (come and go over the demo hospital's elements, one every
// 2 ms: denser than a 9600-baud line delivers) through the link's dispatcher and the
// bridge's core, journalled in SQLite and published through libmosquitto to a mosquitto
// on loopback that this program starts. Measured: from the telegram's dispatch (its last
// byte read) to the event's arrival at a mosquitto_sub beside it (median and 99th
// percentile; the broker's own hop included), the CPU time of this process per event
// (the link, the core, the journal and the client's thread), and whether every retained
// element state is right at the end.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/Text.h"
#include "bridge/Bridge.h"
#include "bridge/MosquittoClient.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

namespace {

namespace fs = std::filesystem;
using namespace merlux;

// Stands in for the serial side of PanelLink: it opens nothing, writes nowhere and reports a fixed
// clock, so telegrams reach the link only through the DispatchTelegram calls in the storm loop
// below.
class NullHost : public link::LinkHost {
  public:
    bool OpenPort(std::string&) override { return true; }
    void ClosePort() override {}
    void FlushInput() override {}
    void Write(std::span<const uint8_t>) override {}
    void StartTimer(link::LinkTimer, int) override {}
    void StopTimer(link::LinkTimer) override {}
    link::ClockText Now() const override { return {"14:03:07", "12.12.2026"}; }
};

// Binding to port 0 on loopback lets the kernel pick an unused port, which getsockname reads back;
// the socket is closed before returning, so the broker configured with that number can bind it
// itself.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// A successful TCP connect to the loopback port is taken as the sign that the started broker is
// listening.
bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// A program beside the benchmark; its standard output through a pipe when asked.
struct Child {
    // Stays -1 when the pipe cannot be made, and the destructor then sends no signal.
    pid_t pid = -1;
    int out = -1;
    // In the child, standard output goes to the pipe's write end when output is wanted and to
    // /dev/null otherwise, and standard error always goes to /dev/null. argv[0] must be a full
    // path, because execv does no PATH search. Exit code 127 marks a failed exec. The parent
    // closes its copy of the write end, so reads on out see end of file once the child exits.
    Child(std::vector<std::string> argv, bool readOutput) {
        int p[2] = {-1, -1};
        if (readOutput && pipe(p) != 0) return;
        pid = fork();
        if (pid == 0) {
            if (readOutput) dup2(p[1], 1);
            const int null = open("/dev/null", O_WRONLY);
            if (!readOutput) dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> a;
            for (auto& w : argv) a.push_back(w.data());
            a.push_back(nullptr);
            execv(a[0], a.data());
            _exit(127);
        }
        if (readOutput) {
            close(p[1]);
            out = p[0];
        }
    }
    // Locals are destroyed in reverse order of declaration. In BM_Storm the broker, declared
    // first, is therefore terminated after the subscriber, the core and the client are gone.
    ~Child() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
};

// Wall-clock seconds as a double. The subscriber's arrival stamps are subtracted from these
// values, so both must be read from the real-time clock.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process CPU clock sums every thread of this process, so the MQTT client's own thread is
// counted along with the link, the core and the journal.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The setup order matters. The broker must accept connections before the client starts, and the
// client must be connected and the subscriber subscribed before the storm, or early events are
// missing from the count.
void BM_Storm(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("merlux-bench-bridge-" + std::to_string(getpid()));
    // Clears anything left behind by an earlier run that had the same process id.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int port = FreePort();
    // The broker listens on loopback only. Its in-flight and queue limits are raised so that a
    // burst of thousands of messages is held rather than limited by the defaults.
    std::ofstream(dir / "m.conf") << "listener " << port << " 127.0.0.1\nallow_anonymous true\n"
                                  << "max_inflight_messages 1000\nmax_queued_messages 100000\n";
    Child broker({"/usr/sbin/mosquitto", "-c", (dir / "m.conf").string()}, false);
    // Waits at most 200 × 20 ms = 4 s for the broker. If it never accepts, setup goes on and the
    // client simply fails to connect.
    for (int i = 0; i < 200 && !Accepts(port); ++i) poll(nullptr, 0, 20);

    LoadResult loaded =
        OpenProgrammingFile(std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big");
    if (!loaded.Ok()) {
        state.SkipWithError("example file");
        return;
    }
    const merlux::Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);
    std::vector<std::pair<int, int>> elements;  // group index, element number
    // Elements whose groupRaw is zero are left out. Each remaining pair supplies bytes 8 and 9 of
    // a telegram.
    for (const Element& e : model.elements) {
        if (e.groupRaw != 0) elements.emplace_back(e.groupRaw, e.number);
    }

    store::Error error;
    auto journal = bridge::Journal::Open((dir / "j.db").string(), "bench", true, 100000, error);
    bridge::BrokerSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    settings.clientId = "merlux-bridge-bench";
    bridge::MosquittoClient client(settings);
    NullHost host;
    link::PanelLink panel(host, facts);
    bridge::BridgeOptions options;
    options.site = "bench";
    options.instance = "bench";
    // The timestamp callback returns a constant, so the payloads do not depend on when the run
    // happens.
    bridge::Bridge core(
        options, bridge::CatalogueFromModel(model), client, *journal,
        [] { return std::string("2026-12-13T10:00:00.000Z"); }, {}, [] { return true; });
    // After this call every telegram dispatched on the panel reaches the core, which journals and
    // publishes it.
    panel.Subscribe(&core);
    std::string why;
    client.Start(why);
    // Waits at most 500 × 10 ms = 5 s for the connection, calling Dispatch on every round.
    for (int i = 0; i < 500 && !client.Connected(); ++i) {
        client.Dispatch();
        poll(nullptr, 0, 10);
    }
    // With -F "%U %p", each message becomes one line: the arrival time in seconds, a space, then
    // the payload. The collection loop parses exactly that shape.
    Child sub({"/usr/bin/mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(port), "-t",
               "merlux/bench/event", "-q", "1", "-F", "%U %p"},
              true);
    poll(nullptr, 0, 500);  // the subscriber's subscription (not part of the measurement)
    // The first storm event is expected to carry the journal's count plus one as its sequence
    // number, so seq − firstSeq indexes sentAt. With 4 rows already journalled, seq 5 maps to
    // index 0.
    const int64_t firstSeq = journal->Count() + 1;

    constexpr int kEvents = 3000;
    std::vector<double> sentAt(kEvents);
    std::map<std::string, bool> fire;  // expected at the end
    const double cpu0 = CpuSeconds();
    for (auto _ : state) {
        auto next = std::chrono::steady_clock::now();
        for (int k = 0; k < kEvents; ++k) {
            // Elements are used round robin, and the direction flips with each full pass. With
            // 1000 elements, k = 0–999 come, 1000–1999 go and 2000–2999 come again.
            const auto [g, e] = elements[static_cast<size_t>(k) % elements.size()];
            const bool come = (k / elements.size()) % 2 == 0;
            // The first byte holds the telegram's length of 15. Byte 10 is set to 0x01 for come
            // and 0xFF for go.
            link::Bytes t(15, 0);
            t[0] = 15;
            t[1] = 0x10;
            t[2] = 0x50;
            t[7] = 0x80;
            t[8] = static_cast<uint8_t>(g);
            t[9] = static_cast<uint8_t>(e);
            t[10] = come ? 0x01 : 0xFF;
            // Later telegrams for the same address overwrite earlier ones, so the map ends up
            // holding each element's last state.
            fire[AddressText(model.header.GroupNumber(g), e)] = come;
            sentAt[static_cast<size_t>(k)] = Now();
            panel.DispatchTelegram(t);
            // Deadlines are absolute on the steady clock. A late iteration therefore does not
            // delay the ones after it: sleep_until on a past deadline returns at once. The storm
            // lasts about 3000 × 2 ms = 6 s.
            next += std::chrono::milliseconds(2);
            // Sleeping, not spinning: the CPU time counted is the bridge's work.
            client.Dispatch();
            std::this_thread::sleep_until(next);
            client.Dispatch();
        }
    }
    // Every event at the subscriber: its arrival by sequence number.
    std::vector<double> latency;
    std::string buffer;
    // Arrivals are collected for at most 30 s after the storm.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (static_cast<int>(latency.size()) < kEvents && std::chrono::steady_clock::now() < end) {
        client.Dispatch();
        // The 10 ms poll timeout keeps client.Dispatch running while the subscriber is silent.
        pollfd p{sub.out, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        char buf[65536];
        const ssize_t n = read(sub.out, buf, sizeof buf);
        // End of file or a read error means the subscriber has gone, and collection stops.
        if (n <= 0) break;
        buffer.append(buf, static_cast<size_t>(n));
        // Only complete lines are parsed. A partial last line stays in buffer until its newline
        // arrives.
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos; buffer.erase(0, nl + 1)) {
            const std::string line = buffer.substr(0, nl);
            const size_t sp = line.find(' ');
            const double at = std::stod(line.substr(0, sp));
            // With exceptions turned off, malformed JSON yields a discarded value that fails
            // is_object and is skipped, just like messages of another kind.
            const auto j = nlohmann::json::parse(line.substr(sp + 1), nullptr, false);
            if (!j.is_object() || j["kind"] != "fire") continue;
            const int64_t i = j["seq"].get<int64_t>() - firstSeq;
            // Sequence numbers outside the storm's range, such as those of events journalled
            // before it, are ignored.
            if (i >= 0 && i < kEvents)
                latency.push_back((at - sentAt[static_cast<size_t>(i)]) * 1000.0);
        }
    }
    // cpu0 was read before the storm, so this figure also includes parsing the subscriber's
    // output.
    const double cpu = CpuSeconds() - cpu0;
    std::sort(latency.begin(), latency.end());
    // Uses the nearest rank on the sorted list: index floor(q·n), clamped to n − 1. For 3000
    // latencies, q = 0.5 gives index 1500 and q = 0.99 gives index 2970. An empty list gives −1.
    auto pct = [&](double q) {
        return latency.empty() ? -1.0
                               : latency[std::min(
                                     latency.size() - 1,
                                     static_cast<size_t>(q * static_cast<double>(latency.size())))];
    };
    // The retained states at the end, as a dashboard that starts now sees them.
    int wrong = 0;
    // The first check compares the core's own state payload for each element with the expected
    // state, by substring.
    for (const auto& [addr, isFire] : fire) {
        const std::string payload = core.StatePayload("element/" + addr);
        wrong += (payload.find(isFire ? "\"state\":\"fire\"" : "\"state\":\"normal\"") ==
                  std::string::npos)
                     ? 1
                     : 0;
    }
    {
        // The second check uses a fresh client. --retained-only delivers only retained messages,
        // -W 3 makes it quit after 3 s so the read below reaches end of file, and -v puts the
        // topic before each payload.
        Child retained({"/usr/bin/mosquitto_sub", "-h", "127.0.0.1", "-p", std::to_string(port),
                        "-t", "merlux/bench/element/#", "-v", "--retained-only", "-W", "3"},
                       true);
        std::string all;
        char buf[65536];
        for (ssize_t n; (n = read(retained.out, buf, sizeof buf)) > 0;)
            all.append(buf, static_cast<size_t>(n));
        for (const auto& [addr, isFire] : fire) {
            // The trailing space keeps an address that is a prefix of another address from
            // matching it. An address not found at all counts as wrong. An element can therefore
            // count twice, once per check.
            const size_t at = all.find("merlux/bench/element/" + addr + " ");
            const size_t eol = all.find('\n', at);
            if (at == std::string::npos ||
                all.substr(at, eol - at)
                        .find(isFire ? "\"state\":\"fire\"" : "\"state\":\"normal\"") ==
                    std::string::npos) {
                ++wrong;
            }
        }
    }
    state.counters["events_arrived"] = static_cast<double>(latency.size());
    state.counters["latency_median_ms"] = pct(0.5);
    state.counters["latency_p99_ms"] = pct(0.99);
    state.counters["cpu_per_event_ms"] = cpu * 1000.0 / kEvents;
    state.counters["retained_wrong"] = wrong;
    // The core is stopped before the client it publishes through.
    core.Stop();
    client.Stop();
    fs::remove_all(dir);
}
// One iteration only: the storm, the collection and both checks run exactly once, and the reported
// time is wall-clock time.
BENCHMARK(BM_Storm)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
