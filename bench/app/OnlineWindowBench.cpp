// The main window online with the maximal installation, offscreen, on the fake session host
// and a virtual clock: the panel's side of the line is played byte for byte at the line's
// pace (a poll every 5 ms, a telegram every 20 ms in a storm), the link's timers and the
// activity indicator's repaint interval run on the virtual clock, and the window gets its
// turn at the event loop where the program would. What is measured is the main thread's CPU
// time for that work only: no timer of the bench's own runs, nothing waits for real time.
//
//   BM_OnlineAtRest   CPU a second of a quiet line (polls only); core_percent = share of a core
//   BM_OnlineAtRestOverPort  the same in real time through the serial host on a pseudo-terminal
//   BM_EventStorm     3000 fires, faults and disablements coming on distinct elements;
//                     the median event, and the events around 100 and 3000 entries standing
//   BM_FireStorm      1500 fires on distinct elements, the mean event
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "app/main/FrmMerlux.h"
#include "base/LangText.h"
#include "base/Settings.h"
#include "link/PanelLink.h"
#include "model/ProgrammingFile.h"
#include "tests/app/FakeSessionHost.h"

namespace {

using namespace merlux;

const char* const kMaximal = MERLUX_SOURCE_DIR "/examples/maximal.big";

constexpr int kPollMs = 5;       // a panel polls continually
constexpr int kTelegramMs = 20;  // 15 bytes at 9600 baud, 8E1, and the answers around them
constexpr uint8_t kCome = 0x01;  // fire, fault: the event comes
constexpr uint8_t kGo = 0xFF;    // ... goes
constexpr uint8_t kOff = 0xFE;   // disablement: switched off
constexpr uint8_t kOn = 0x02;    // ... on again
constexpr uint8_t kFire = 0x80;
constexpr uint8_t kFault = 0x92;
constexpr uint8_t kDisablement = 0xB2;

double ThreadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e9 + static_cast<double>(ts.tv_nsec);
}

// The elements of the maximal installation as a telegram addresses them (byte 8 the group
// counted from the group base, byte 9 the element), in a fixed shuffled order so that new
// state rows land anywhere in their category, not always at its end.
std::vector<std::pair<uint8_t, uint8_t>> ElementAddresses() {
    LoadResult r = OpenProgrammingFile(kMaximal);
    std::vector<std::pair<uint8_t, uint8_t>> out;
    if (!r.Ok()) return out;
    const Installation& m = *r.installation;
    for (const Element& e : m.elements) {
        if (e.groupRaw == 0) continue;
        const long b8 = static_cast<long>(e.groupNumber) - m.header.groupBase + 1;
        // Element disablements address elements 1 to 127.
        if (b8 < 1 || b8 > 255 || e.number < 1 || e.number > 127) continue;
        out.emplace_back(static_cast<uint8_t>(b8), static_cast<uint8_t>(e.number));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::shuffle(out.begin(), out.end(), std::mt19937(19));
    return out;
}

link::Bytes EventTelegram(uint8_t code, std::pair<uint8_t, uint8_t> address, uint8_t state,
                          uint8_t seq) {
    link::Bytes t(15, 0);
    t[0] = link::kMidLength;
    t[1] = link::kToPcConfirm;  // the PC confirms it with a telegram of its own
    t[2] = link::kPanelCpu;
    t[3] = 2;
    t[4] = seq;
    t[6] = code;
    t[7] = address.first;
    t[8] = address.second;
    t[9] = state;
    link::SetChecksum(t);
    return t;
}

// The fake host on a virtual clock: the link's timers fall due as virtual time passes (the
// watchdog repeats, as the serial host's does), and what the PC writes is only looked at,
// the way the panel would, for its wish to send.
class VirtualLine : public test::FakeSessionHost {
  public:
    int64_t now = 0;

    void StartTimer(link::LinkTimer t, int ms) override { due_[t] = {now + ms, ms}; }
    void StopTimer(link::LinkTimer t) override { due_.erase(t); }
    void Write(std::span<const uint8_t> bytes) override {
        if (bytes.size() == 1) pcWantsLine_ = bytes[0] == link::kWantLine;
    }
    // Virtual time passes up to `until`; the timers due by then fire in their order.
    void AdvanceTo(int64_t until) {
        for (;;) {
            auto next = std::min_element(due_.begin(), due_.end(), [](auto& a, auto& b) {
                return a.second.at < b.second.at;
            });
            if (next == due_.end() || next->second.at > until) break;
            const link::LinkTimer t = next->first;
            now = next->second.at;
            if (t == link::LinkTimer::Watchdog) {
                next->second.at += next->second.period;
            } else {
                due_.erase(next);
            }
            Fire(t);
        }
        now = until;
    }
    // One poll slot of the panel: it grants the line the PC asked for (and acknowledges the
    // telegram that follows), or polls.
    void PollSlot() {
        if (pcWantsLine_) {
            pcWantsLine_ = false;
            Feed({link::kGrant});
            Feed({link::kAck});
        } else {
            Feed({link::kPoll});
        }
    }
    // The panel sends a telegram: it asks for the line, the PC grants it, the telegram
    // arrives in one batch as the serial port delivers it.
    void PanelTelegram(const link::Bytes& t) {
        Feed({link::kWantLine});
        Feed(t);
    }

  private:
    struct Due {
        int64_t at;
        int period;
    };
    std::map<link::LinkTimer, Due> due_;
    bool pcWantsLine_ = false;
};

// The window with the maximal file open, connected through the virtual line and online.
struct Online {
    MemorySettingsStore store;
    AppSettings settings{store};
    VirtualLine* line = nullptr;
    std::unique_ptr<FrmMerlux> window;
    // The window's paced repaints with the virtual time their interval ends (-1: idle).
    std::vector<std::pair<RepaintPacer*, int64_t>> pacers;
    uint8_t seq = 1;

    Online() {
        auto host = std::make_unique<VirtualLine>();
        line = host.get();
        window = std::make_unique<FrmMerlux>(settings, std::move(host));
        window->resize(1600, 1000);
        window->show();
        if (!window->OpenFile(kMaximal)) {
            window.reset();
            return;
        }
        for (RepaintPacer* p : window->Pacers()) {
            p->TickByHand();
            pacers.emplace_back(p, -1);
        }
        window->ConnectButton();
        line->PlayHandshake();
        Turn();
        if (!window->Session().PanelOnline()) window.reset();
    }
    bool Ready() const { return window != nullptr; }

    // A repaint interval that began is put on the virtual clock; true if one began.
    bool Sync() {
        bool began = false;
        for (auto& [pacer, end] : pacers) {
            if (!pacer->IntervalRunning()) {
                end = -1;
            } else if (end < 0) {
                end = line->now + pacer->IntervalMs();
                began = true;
            }
        }
        return began;
    }
    // The window's turn at the event loop (what it posted: repaints, layouts).
    void Turn() {
        QApplication::processEvents();
        Sync();
    }
    // Virtual time passes to `until`: the link's timers and the repaint intervals' ends fall
    // due in their order, the window gets its turn after each interval's end.
    void AdvanceTo(int64_t until) {
        for (;;) {
            auto next = pacers.end();
            for (auto it = pacers.begin(); it != pacers.end(); ++it) {
                if (it->second >= 0 && it->second <= until &&
                    (next == pacers.end() || it->second < next->second)) {
                    next = it;
                }
            }
            if (next == pacers.end()) break;
            line->AdvanceTo(next->second);
            next->second = -1;
            next->first->Tick();
            Turn();
        }
        line->AdvanceTo(until);
    }
    void Poll() {
        AdvanceTo(line->now + kPollMs);
        line->PollSlot();
        if (Sync()) Turn();  // a repaint shows at once
    }
    // Polls until every repaint interval has ended: what waited is shown.
    void Settle() {
        for (int i = 0; i < 100; ++i) Poll();
    }
    // One live event: the panel's telegram, the window's turn, then the rest of the line's
    // time for it in poll slots (the first carries the PC's confirmation).
    void Event(uint8_t code, std::pair<uint8_t, uint8_t> address, uint8_t state) {
        AdvanceTo(line->now + kTelegramMs - 3 * kPollMs);
        line->PanelTelegram(EventTelegram(code, address, state, seq++));
        Turn();
        for (int i = 0; i < 3; ++i) Poll();
    }
};

// One virtual second of a quiet line a repetition: 200 polls and what they bring about.
void BM_OnlineAtRest(benchmark::State& state) {
    Online online;
    if (!online.Ready()) {
        state.SkipWithError("the window did not come online");
        return;
    }
    for (int i = 0; i < 200; ++i) online.Poll();  // settle: the first repaints are done

    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        for (int i = 0; i < 1000 / kPollMs; ++i) online.Poll();
        cpu += ThreadCpuNs() - start;
    }
    if (!online.window->Session().PanelOnline()) state.SkipWithError("the link went offline");
    const double msPerSecond = cpu / 1e6 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_s"] = msPerSecond;
    state.counters["core_percent"] = msPerSecond / 10.0;
}
BENCHMARK(BM_OnlineAtRest)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same quiet line through the program's own serial host on a pseudo-terminal, in real
// time: a thread of the bench plays the panel (a poll every 5 ms, the PC's answers read
// away) and only the main thread's CPU is counted, so the figure carries what the port's
// wake-ups cost the program and nothing of the bench's timing.
void BM_OnlineAtRestOverPort(benchmark::State& state) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    MemorySettingsStore store;
    AppSettings settings{store};
    auto window = std::make_unique<FrmMerlux>(settings);
    window->resize(1600, 1000);
    window->show();
    window->SetPortDevice(QString::fromLocal8Bit(ptsname(master)));
    if (!window->OpenFile(kMaximal)) {
        state.SkipWithError("no file");
        close(master);
        return;
    }
    window->ConnectButton();
    auto panel = [&](uint8_t code, std::vector<uint8_t> params) {
        link::Bytes t(15, 0);
        t[0] = link::kMidLength;
        t[1] = link::kPanelCpu;
        t[2] = link::kPanelCpu;
        t[3] = 2;
        t[4] = 0x2A;
        t[6] = code;
        for (size_t i = 0; i < params.size(); ++i) t[7 + i] = params[i];
        link::SetChecksum(t);
        if (write(master, t.data(), t.size()) != static_cast<ssize_t>(t.size())) return;
    };
    panel(0x79, {26, 12, 12, 6});
    panel(0x10, {0, 0, 1});
    panel(0x13, {0, 0, 1});
    panel(0x15, {0, 0, 0xFF});
    QElapsedTimer waited;
    waited.start();
    while (!window->Session().PanelOnline() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (!window->Session().PanelOnline()) {
        state.SkipWithError("the window did not come online over the port");
        close(master);
        return;
    }
    window->Link()->ClearQueue();
    std::atomic<bool> running{true};
    std::thread poller([&] {
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        uint8_t buffer[256];
        while (running) {
            next.tv_nsec += kPollMs * 1000000L;
            if (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
            const uint8_t poll = link::kPoll;
            if (write(master, &poll, 1) != 1) break;
            while (read(master, buffer, sizeof buffer) > 0) {
            }
        }
    });
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += ThreadCpuNs() - start;
    }
    running = false;
    poller.join();
    if (!window->Session().PanelOnline()) state.SkipWithError("the link went offline");
    window.reset();
    close(master);
    const double msPerSecond = cpu / 1e6 / static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_s"] = msPerSecond;
    state.counters["core_percent"] = msPerSecond / 10.0;
}
BENCHMARK(BM_OnlineAtRestOverPort)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The state tree's rows, categories and entries.
int StateRows(QTreeWidget* tree) {
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) ++rows;
    return rows;
}

struct StormEvent {
    uint8_t code, come, go;
};
constexpr StormEvent kStormKinds[] = {
    {kFire, kCome, kGo}, {kFault, kCome, kGo}, {kDisablement, kOff, kOn}};

// 3000 events come (each timed on its own), then go again (untimed).
void BM_EventStorm(benchmark::State& state) {
    constexpr size_t kEvents = 3000;
    Online online;
    const auto addresses = ElementAddresses();
    if (!online.Ready() || addresses.size() < kEvents) {
        state.SkipWithError("no online window or too few elements");
        return;
    }
    if (state.range(0)) online.window->ShowStateOverview();
    QTreeWidget* tree = online.window->StateTreeView();
    const int emptyRows = StateRows(tree);
    std::vector<double> all, near100, near3000;
    for (auto _ : state) {
        for (size_t i = 0; i < kEvents; ++i) {
            const StormEvent& k = kStormKinds[i % 3];
            const double start = ThreadCpuNs();
            online.Event(k.code, addresses[i], k.come);
            const double us = (ThreadCpuNs() - start) / 1e3;
            all.push_back(us);
            if (i >= 50 && i < 150) near100.push_back(us);
            if (i >= kEvents - 100) near3000.push_back(us);
        }
        // The changes that waited for the state overview's last repaint belong to the last
        // event.
        const double start = ThreadCpuNs();
        online.Settle();
        const double us = (ThreadCpuNs() - start) / 1e3;
        all.back() += us;
        near3000.back() += us;
        state.PauseTiming();
        const bool arrived = StateRows(tree) == emptyRows + static_cast<int>(kEvents);
        for (size_t i = 0; i < kEvents; ++i) {
            const StormEvent& k = kStormKinds[i % 3];
            online.Event(k.code, addresses[i], k.go);
        }
        online.Settle();
        state.ResumeTiming();
        if (!arrived) {
            state.SkipWithError("the events did not all reach the state tree");
            break;
        }
    }
    // The windows' means carry their share of the paced repaints.
    const double at100 = Mean(near100), at3000 = Mean(near3000);
    state.counters["median_us"] = Median(all);
    state.counters["mean_us"] = Mean(all);
    state.counters["at100_us"] = at100;
    state.counters["at3000_us"] = at3000;
    state.counters["growth"] = at100 > 0 ? at3000 / at100 : 0;
}
BENCHMARK(BM_EventStorm)
    ->ArgName("state_overview")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 1500 fires on distinct elements come; CPU per event, the mean.
void BM_FireStorm(benchmark::State& state) {
    constexpr size_t kFires = 1500;
    Online online;
    const auto addresses = ElementAddresses();
    if (!online.Ready() || addresses.size() < kFires) {
        state.SkipWithError("no online window");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuNs();
        for (size_t i = 0; i < kFires; ++i) online.Event(kFire, addresses[i], kCome);
        online.Settle();
        cpu += ThreadCpuNs() - start;
        state.PauseTiming();
        for (size_t i = 0; i < kFires; ++i) online.Event(kFire, addresses[i], kGo);
        online.Settle();
        state.ResumeTiming();
    }
    state.counters["per_event_us"] =
        cpu / 1e3 / (static_cast<double>(kFires) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FireStorm)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The German texts, as the program runs with them.
    LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
