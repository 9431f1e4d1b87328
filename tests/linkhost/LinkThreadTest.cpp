// The link engine on its own thread against the simulated panel's logic over a real
// pseudo-terminal: connect to online, a fire in and out of the state tree while another
// thread reads the state and sends, the window told in batches on its own thread, then the
// disconnect.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "link/Commands.h"
#include "link/PanelLink.h"
#include "linkhost/LinkThread.h"
#include "model/ProgrammingFile.h"
#include "tests/link/Recorder.h"
#include "tools/panelsim/SimPanel.h"

namespace merlux::linkhost {
namespace {

using Clock = std::chrono::steady_clock;
using link::LinkState;

// Milliseconds from the steady clock, given to the simulated panel as its time.
uint64_t NowMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
}

// The panel's side of a pseudo-terminal, played by SimPanel on a thread of its own.
class PanelOnPty {
  public:
    // panel_ is built before the body opens the pseudo-terminal, so its write callback reads
    // master_ when it is called.
    explicit PanelOnPty(const merlux::Installation& model)
        : panel_(model, [this](std::span<const uint8_t> b) {
              [[maybe_unused]] const ssize_t n = ::write(master_, b.data(), b.size());
          }) {
        // If any step fails, device_ stays empty and no thread starts, which the test checks
        // through Device() first.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        device_ = ::ptsname(master_);
        // Held open so that the master stays readable between the program's opens.
        keep_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
        // Raw mode on the slave side, so the terminal passes bytes through unchanged, with no echo
        // or line editing.
        termios tio{};
        ::tcgetattr(keep_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(keep_, TCSANOW, &tio);
        thread_ = std::thread([this] { Run(); });
    }
    // stop_ is set under the mutex the loop checks. The thread is joined before either descriptor
    // closes, so the loop never uses a closed descriptor.
    ~PanelOnPty() {
        {
            std::lock_guard l(mutex_);
            stop_ = true;
        }
        if (thread_.joinable()) thread_.join();
        if (keep_ >= 0) ::close(keep_);
        if (master_ >= 0) ::close(master_);
    }
    const std::string& Device() const { return device_; }
    // Commands are queued here from the test's thread and run by the panel's own thread, so
    // SimPanel is used on that thread alone.
    void Command(const std::string& line) {
        std::lock_guard l(mutex_);
        commands_.push_back(line);
    }

  private:
    // Each pass waits up to 1 ms for input, then holds the mutex for the whole step. It stops if
    // asked, feeds each byte read (up to 256) with one timestamp, runs the queued commands, then
    // ticks the panel.
    void Run() {
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            ::poll(&p, 1, 1);
            std::lock_guard l(mutex_);
            if (stop_) return;
            const uint64_t now = NowMs();
            if (p.revents & POLLIN) {
                uint8_t buf[256];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                for (ssize_t i = 0; i < n; ++i) panel_.Receive(buf[i], now);
            }
            for (const std::string& c : commands_) panel_.Command(c, now);
            commands_.clear();
            panel_.Tick(now);
        }
    }

    int master_ = -1, keep_ = -1;
    std::string device_;
    panelsim::SimPanel panel_;
    std::mutex mutex_;
    std::deque<std::string> commands_;
    bool stop_ = false;
    std::thread thread_;
};

class LinkHostThread : public ::testing::Test {
  protected:
    // model is declared before panel, so Model() sets the path and group base before SimPanel is
    // built from it.
    LinkHostThread() : model(merlux::Installation::Empty()), panel(Model()) {
        facts.filePath = "/home/tech/ANLAGE1.BIG";
        // Each call of this hook by the link thread bumps wakes and wakes the window thread
        // waiting in DeliverUntil.
        host.SetWake([this] {
            std::lock_guard l(wakeMutex);
            ++wakes;
            woken.notify_one();
        });
        host.SetEngine(&engine);
        // The window subscribes under the host lock, as every use of the batch and the engine in
        // these tests is made.
        auto g = host.Lock();
        host.Batch().Subscribe(&window);
    }
    // Detaches the engine first, because engine is declared after host and so is destroyed before
    // it.
    ~LinkHostThread() override { host.SetEngine(nullptr); }
    const merlux::Installation& Model() {
        model.path = "/data/anlage1.big";
        model.header.groupBase = 1;
        return model;
    }
    // The window's thread: waits for the link thread's wake-up and takes the batch, until
    // `done` holds for what the window was told (false after 10 s).
    template <typename F>
    bool DeliverUntil(F done) {
        // Each pass waits for a wake-up not yet taken, or for the deadline. It then delivers the
        // batch and checks done under the host lock. Several wake-ups since the last pass are
        // taken together.
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < end) {
            {
                std::unique_lock l(wakeMutex);
                woken.wait_until(l, end, [&] { return wakes > taken; });
                taken = wakes;
            }
            host.DeliverChanges();
            auto g = host.Lock();
            if (done()) return true;
        }
        return false;
    }
    bool Told(const std::string& line) {
        return std::find(window.lines.begin(), window.lines.end(), line) != window.lines.end();
    }

    merlux::Installation model;
    link::FixedInstallation facts;
    PanelOnPty panel;
    LinkThread host;
    link::PanelLink engine{host, facts};
    link::test::Recorder window;
    std::mutex wakeMutex;
    std::condition_variable woken;
    long wakes = 0, taken = 0;
};

TEST_F(LinkHostThread, OnlineThenAFireComesAndGoesThenDisconnect) {
    ASSERT_FALSE(panel.Device().empty());
    {
        auto g = host.Lock();
        host.SetDevice(panel.Device());
        ASSERT_EQ(engine.ConnectButton(), link::ConnectOutcome::Connected);
    }
    ASSERT_TRUE(DeliverUntil([&] { return engine.PanelOnline() && !engine.InitWindow().open; }));
    EXPECT_TRUE(Told("link online"));

    // Another thread reads the state and queues commands while the link thread works.
    std::atomic<bool> reading = true;
    // Holds the host lock in a tight loop, reading the tree and keeping up to three inspection
    // commands queued. The link thread works against this contention throughout.
    std::thread reader([&] {
        while (reading) {
            auto g = host.Lock();
            [[maybe_unused]] const size_t n = engine.Live().Tree().Count("FeuerE");
            if (engine.QueueCount() < 3) engine.Send(link::GroupInspection(3, true));
        }
    });
    panel.Command("fire 12 5");
    // The window gets the fire as the same add line the batch test uses, through deliveries on
    // this thread.
    const bool fireShown = DeliverUntil([&] { return Told("add FeuerE FE012/005 '012/005' 38"); });
    panel.Command("fire-reset 12 5");
    const bool fireGone = DeliverUntil([&] { return Told("remove FeuerE FE012/005"); });
    reading = false;
    reader.join();
    EXPECT_TRUE(fireShown);
    EXPECT_TRUE(fireGone);
    {
        auto g = host.Lock();
        EXPECT_FALSE(engine.Live().Tree().Contains("FeuerE", "FE012/005"));
        engine.ConnectButton();
    }
    ASSERT_TRUE(DeliverUntil([&] { return engine.State() == LinkState::Closed; }));
    EXPECT_EQ(window.states.back(), LinkState::Closed);
}

TEST_F(LinkHostThread, APortThatDoesNotOpenIsToldWithItsReason) {
    {
        auto g = host.Lock();
        host.SetDevice("/dev/no-such-port");
        // The open failure is reported at once, and the last port error names the device. Closed
        // still reaches the window through a delivery.
        EXPECT_EQ(engine.ConnectButton(), link::ConnectOutcome::OpenFailed);
        EXPECT_NE(engine.LastPortError().find("/dev/no-such-port"), std::string::npos);
    }
    ASSERT_TRUE(DeliverUntil([&] { return engine.State() == LinkState::Closed; }));
}

}  // namespace
}  // namespace merlux::linkhost
