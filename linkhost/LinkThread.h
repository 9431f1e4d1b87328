// The panel link's host on a thread of its own: the engine (link::PanelLink) reads the port
// and hears its timers on this thread, with plain POSIX calls and the monotonic clock, so
// that the protocol's turn-taking never waits for a window. The engine stays the pure state
// machine it is under the tests' virtual clock; this is only another host of it.
//
// How the threads share data: one mutex, the engine lock, guards the engine and everything
// it reaches: its observers, the port, the timers and the ChangeBatch. The link thread
// takes it for each turn (bytes read, timers due) and waits in poll() without it. Every
// other thread holds it (Lock()) while it calls into the engine or reads the engine's
// state, and calls into the engine only so; the lock is recursive, so a caller that holds
// it may call what takes it again. When such a caller lets it go, the link thread is woken
// through a pipe to look again at the timers and the port the caller may have changed. A
// window does not subscribe to the engine: it subscribes to Batch(), and hears what
// happened on its own thread when it calls DeliverChanges() after the wake-up callback,
// at most ten times a second, seeing the engine's latest state while it is told.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/PanelLink.h"
#include "linkhost/ChangeBatch.h"
#include "linkhost/SerialPort.h"

namespace merlux::linkhost {

// The least time between two deliveries of the batch: at most ten a second.
inline constexpr int kDeliveryIntervalMs = 100;

class LinkThread : public link::LinkHost {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts the thread; it waits for a port and for timers from then on.
    LinkThread();
    ~LinkThread() override;
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    // The engine lock (see above): hold it for every call into the engine.
    class Guard {
      public:
        explicit Guard(LinkThread& t) : thread_(t), lock_(t.mutex_) {}
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        LinkThread& thread_;
        std::unique_lock<std::recursive_mutex> lock_;
    };
    Guard Lock() { return Guard(*this); }
    // The same without a scope, for a hold that spans calls (the Qt thread's, see the app's
    // EventEngineLock); every LockEngine() needs its UnlockEngine() on the same thread.
    void LockEngine() { mutex_.lock(); }
    void UnlockEngine() {
        mutex_.unlock();
        Wake();
    }

    // The engine this host feeds (nullptr: none); takes the engine lock. The engine must
    // outlive the host or be detached. The batch is the engine's observer, service sink and
    // wire tap from here on.
    void SetEngine(link::PanelLink* engine);
    // The device to open at the next connect.
    void SetDevice(const std::string& device);
    std::string Device();

    // The batch the window's observers subscribe to (under the engine lock).
    ChangeBatch& Batch() { return batch_; }
    // Called on the link thread when the batch has something and the last delivery is at
    // least kDeliveryIntervalMs ago; it should arrange for DeliverChanges() on the window's
    // thread. Set it before the engine.
    void SetWake(std::function<void()> wake);
    // Takes the engine lock and tells the batch's observers what was gathered.
    void DeliverChanges();

    // link::LinkHost, called by the engine under the engine lock.
    bool OpenPort(std::string& error) override;
    void ClosePort() override;
    void FlushInput() override;
    void Write(std::span<const uint8_t> bytes) override;
    void StartTimer(link::LinkTimer timer, int ms) override;
    void StopTimer(link::LinkTimer timer) override;
    link::ClockText Now() const override;

    // Turns the link thread has taken (for tests and measurements).
    long Turns() const { return turns_.load(); }

  private:
    struct Timer {
        bool armed = false;
        bool repeats = false;
        std::chrono::milliseconds period{0};
        Clock::time_point due;
    };
    void Run();
    void Wake();
    // Under the lock: the engine's due timers, oldest first.
    void FireDueTimers(Clock::time_point now);
    // Under the lock: asks for a delivery when one is due; false when a later one is.
    void ScheduleDelivery(Clock::time_point now, bool& wakeNow);

    std::recursive_mutex mutex_;
    link::PanelLink* engine_ = nullptr;
    std::string device_;
    SerialPort port_;
    bool portGone_ = false;     // hung up: not polled until it is opened again
    std::vector<int> retired_;  // closed ports, closed by the link thread after its poll()
    std::array<Timer, 3> timers_{};
    ChangeBatch batch_;
    std::function<void()> wake_;
    bool deliveryAsked_ = false;
    Clock::time_point lastDelivery_{};
    bool stop_ = false;
    int wakeRead_ = -1, wakeWrite_ = -1;
    std::atomic<long> turns_{0};
    std::thread thread_;
};

}  // namespace merlux::linkhost
