// CPU time per byte received through the link engine, the dispatcher and the live state,
// at the mix a connected panel sends: mostly polls, with state telegrams, version and
// clock telegrams, and the PC's own transfers in between. A byte takes 1.146 ms on the
// line; the goal is at least 1000 times faster.
#include <benchmark/benchmark.h>

#include "link/PanelLink.h"

namespace {

using namespace merlux::link;

class NullHost : public LinkHost {
  public:
    bool OpenPort(std::string&) override { return true; }
    void ClosePort() override {}
    void FlushInput() override {}
    void Write(std::span<const uint8_t> bytes) override { written += bytes.size(); }
    void StartTimer(LinkTimer, int) override {}
    void StopTimer(LinkTimer) override {}
    ClockText Now() const override { return {"14:03:07", "12.12.2026"}; }
    size_t written = 0;
};

Bytes PanelTelegram(uint8_t code, std::vector<uint8_t> params, uint8_t seq) {
    Bytes t(15, 0);
    t[0] = 15;
    t[1] = 0x10;
    t[2] = 0x50;
    t[3] = 2;
    t[4] = seq;
    t[6] = code;
    for (size_t i = 0; i < params.size(); ++i) t[7 + i] = params[i];
    SetChecksum(t);
    return t;
}

// One minute of a busy line, roughly: per cycle 20 polls, one panel telegram (0x09, the
// telegram, then the PC's ack telegram granted and acknowledged), one PC transfer.
Bytes Traffic() {
    const std::vector<std::pair<uint8_t, std::vector<uint8_t>>> telegrams = {
        {0x80, {12, 5, 0x01}}, {0x70, {4, 2}},       {0x80, {12, 5, 0xFF}}, {0xB2, {3, 0, 0xFE}},
        {0x78, {14, 3}},       {0xB2, {3, 0, 0x02}}, {0x83, {4, 0xFE, 1}},  {0x83, {4, 0xFE, 0xFF}},
        {0x92, {7, 9, 0x01}},  {0x92, {7, 9, 0xFF}},
    };
    Bytes stream;
    uint8_t seq = 1;
    for (int cycle = 0; cycle < 200; ++cycle) {
        for (int i = 0; i < 20; ++i) stream.push_back(kPoll);
        stream.push_back(kWantLine);
        const auto& [code, params] = telegrams[cycle % telegrams.size()];
        const Bytes t = PanelTelegram(code, params, seq++);
        stream.insert(stream.end(), t.begin(), t.end());
        for (int i = 0; i < 2; ++i) {
            stream.push_back(kPoll);
            stream.push_back(kPoll);
            stream.push_back(kGrant);
            stream.push_back(kAck);
        }
    }
    return stream;
}

void BM_ReceivedByte(benchmark::State& state) {
    FixedInstallation inst;
    inst.filePath = "/data/ANLAGE1.BIG";
    inst.controlTexts[4] = "Lüftung";
    NullHost host;
    PanelLink link(host, inst);
    link.ConnectButton();
    link.SetEventLog(EventLogSettings::AllOn());
    const Bytes stream = Traffic();
    for (auto _ : state) {
        link.BytesReceived(stream);
        benchmark::DoNotOptimize(host.written);
    }
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(stream.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["queue"] = static_cast<double>(link.QueueCount());
    state.SetBytesProcessed(static_cast<int64_t>(stream.size() * state.iterations()));
}
BENCHMARK(BM_ReceivedByte);

// One live event (a fire comes or goes) through the dispatcher into the state tree, with
// `range(0)` fires already standing: the cost per event must not grow with the tree.
void BM_LiveFireEvent(benchmark::State& state) {
    FixedInstallation inst;
    inst.filePath = "/data/ANLAGE1.BIG";
    NullHost host;
    PanelLink link(host, inst);
    link.ConnectButton();
    const auto standing = static_cast<int>(state.range(0));
    uint8_t seq = 1;
    auto fire = [&](int n, uint8_t code, uint8_t on) {
        const Bytes t = PanelTelegram(
            code, {static_cast<uint8_t>(n / 200 + 1), static_cast<uint8_t>(n % 200 + 1), on},
            seq++);
        link.DispatchTelegram(t);
    };
    for (int n = 0; n < standing; ++n) fire(n * 2, 0x80, 0x01);  // even numbers stand
    if (link.Live().Tree().Count("FeuerE") != static_cast<size_t>(standing)) {
        state.SkipWithError("the standing fires did not reach the state tree");
    }
    int next = 0;
    for (auto _ : state) {
        // An odd number lands between the standing ones, then goes again.
        const int n = (next++ % standing) * 2 + 1;
        fire(n, 0x80, 0x01);
        fire(n, 0x86, 0xFF);
    }
    state.counters["ns_per_event"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveFireEvent)->Arg(100)->Arg(3000);

}  // namespace

BENCHMARK_MAIN();
