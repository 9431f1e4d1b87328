// The main window's live view with the maximal installation, offscreen, the panel played
// straight into the window's link engine (no port): at rest (a poll every 5 ms, as a panel
// polls) and under a storm of fires on distinct elements. The link's own timers never run
// (nothing arms a real one); the polls at rest come at the line's real pace, since what is
// measured there is what a second of waiting costs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include "app/main/FrmMerlux.h"
#include "base/Settings.h"
#include "link/PanelLink.h"
#include "model/ProgrammingFile.h"

namespace {

using namespace merlux;

const char* const kMaximal = MERLUX_SOURCE_DIR "/examples/maximal.big";

// The panel's element addresses of the maximal installation, as a fire telegram carries
// them (byte 8 the group counted from the group base, byte 9 the element).
std::vector<std::pair<uint8_t, uint8_t>> ElementAddresses() {
    LoadResult r = OpenProgrammingFile(kMaximal);
    std::vector<std::pair<uint8_t, uint8_t>> out;
    if (!r.Ok()) return out;
    const Installation& m = *r.installation;
    for (const Element& e : m.elements) {
        if (e.groupRaw == 0) continue;
        const long b8 = static_cast<long>(e.groupNumber) - m.header.groupBase + 1;
        if (b8 < 1 || b8 > 255 || e.number < 1 || e.number > 255) continue;
        out.emplace_back(static_cast<uint8_t>(b8), static_cast<uint8_t>(e.number));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

link::Bytes FireTelegram(uint8_t code, std::pair<uint8_t, uint8_t> address, uint8_t state,
                         uint8_t seq) {
    link::Bytes t(15, 0);
    t[0] = 0x0F;
    t[1] = 0x10;
    t[2] = 0x50;
    t[3] = 2;
    t[4] = seq;
    t[6] = code;
    t[7] = address.first;
    t[8] = address.second;
    t[9] = state;
    link::SetChecksum(t);
    return t;
}

// The window with the maximal file open, its link fed as the panel would.
struct Online {
    MemorySettingsStore store;
    AppSettings settings{store};
    std::unique_ptr<FrmMerlux> window;
    uint8_t seq = 1;

    Online() {
        window = std::make_unique<FrmMerlux>(settings);
        window->resize(1600, 1000);
        window->show();
        if (!window->OpenFile(kMaximal)) window.reset();
        QApplication::processEvents();
    }
    link::PanelLink* Link() const { return window ? window->Link() : nullptr; }
    bool Ready() const { return Link() != nullptr; }
    void Feed(const link::Bytes& bytes) { Link()->BytesReceived(bytes); }
    // One telegram from the panel as the line carries it: a few polls (the line's ~17 ms
    // between telegrams), the panel's claim of the line, the telegram; then the window
    // gets its turn at the event loop.
    void Event(uint8_t code, std::pair<uint8_t, uint8_t> address, uint8_t state) {
        Feed({link::kPoll, link::kPoll, link::kPoll});
        Link()->DispatchTelegram(FireTelegram(code, address, state, seq++));
        QApplication::processEvents();
    }
};

// One second of a quiet line: a poll every 5 ms, the window at the event loop in between.
void BM_OnlineAtRest(benchmark::State& state) {
    Online online;
    if (!online.Ready()) {
        state.SkipWithError("the window did not come online");
        return;
    }
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] { online.Feed({link::kPoll}); });
    for (auto _ : state) {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        poll.start(5);
        loop.exec();
        poll.stop();
    }
    // An iteration is one second: its CPU time in ms, divided by 10, is the share of a core
    // in percent.
}
BENCHMARK(BM_OnlineAtRest)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The storm: 1500 fires on distinct elements come (timed), then go again (untimed).
void BM_FireStorm(benchmark::State& state) {
    Online online;
    const auto addresses = ElementAddresses();
    if (!online.Ready() || addresses.size() < 1500) {
        state.SkipWithError("no online window");
        return;
    }
    for (auto _ : state) {
        for (size_t i = 0; i < 1500; ++i) online.Event(0x80, addresses[i], 0x01);
        state.PauseTiming();
        // Every fire is a row under its category (1500 rows and the 18 categories).
        int rows = 0;
        for (QTreeWidgetItemIterator it(online.window->StateTreeView()); *it; ++it) ++rows;
        if (rows != 1518) state.SkipWithError("the fires did not reach the state tree");
        for (size_t i = 0; i < 1500; ++i) online.Event(0x86, addresses[i], 0xFF);
        state.ResumeTiming();
    }
    state.counters["per_event"] =
        benchmark::Counter(1500.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FireStorm)->Unit(benchmark::kMillisecond)->Iterations(2);

// One fire coming and going with range(0) fires standing: the cost per event must not
// grow with the state tree.
void BM_LiveEventWithStanding(benchmark::State& state) {
    Online online;
    const auto addresses = ElementAddresses();
    const auto standing = static_cast<size_t>(state.range(0));
    if (!online.Ready() || addresses.size() < standing + 20) {
        state.SkipWithError("no online window or too few elements");
        return;
    }
    for (size_t i = 0; i < standing; ++i) online.Event(0x80, addresses[i], 0x01);
    const size_t pool = std::min<size_t>(100, addresses.size() - standing);
    size_t next = 0;
    for (auto _ : state) {
        const auto address = addresses[standing + next++ % pool];
        online.Event(0x80, address, 0x01);
        online.Event(0x86, address, 0xFF);
    }
    state.counters["per_event"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveEventWithStanding)->Arg(100)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
