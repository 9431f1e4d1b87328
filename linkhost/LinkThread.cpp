/*
 * Runs the panel link engine on a thread of its own. Run() loops: it closes retired descriptors,
 * works out a poll timeout from the earliest armed timer and the next due batch delivery, and
 * waits in poll() on the wake pipe and the port without the recursive mutex. Back under the mutex
 * it feeds read bytes to the engine, fires due timers and, when a delivery is due, calls the wake
 * callback with the mutex released. Other threads reach the engine through Guard or
 * LockEngine()/UnlockEngine(), whose release writes to the pipe so the loop works out its wait
 * again.
 */
#include "linkhost/LinkThread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>

namespace merlux::linkhost {
namespace {

// The enum's value is used directly as the timer's slot in timers_.
size_t Slot(link::LinkTimer t) { return static_cast<size_t>(t); }

// Only these timers are fired by FireDueTimers.
constexpr link::LinkTimer kTimers[] = {link::LinkTimer::Watchdog, link::LinkTimer::Disconnect,
                                       link::LinkTimer::InterByte};

}  // namespace

// Unlocks before writing to the pipe, so the woken thread can take the mutex at once. With nested
// guards the inner one only lowers the recursion count, and the thread waits until the outermost
// hold ends.
LinkThread::Guard::~Guard() {
    lock_.unlock();
    // What the caller did may have armed a timer or opened a port the thread does not yet
    // wait for.
    thread_.Wake();
}

LinkThread::LinkThread() {
    int fds[2];
    // Both ends are non-blocking: Wake() never blocks on a full pipe, and Run's drain loop stops
    // once the pipe is empty. If pipe2 fails, both stay -1 and Wake() does nothing.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead_ = fds[0];
        wakeWrite_ = fds[1];
    }
    // Started last, once the pipe descriptors that Run() reads are set.
    thread_ = std::thread([this] { Run(); });
}

LinkThread::~LinkThread() {
    {
        std::lock_guard lock(mutex_);
        // Set and the engine detached under the mutex, so no later turn reaches the engine. Run()
        // checks stop_ right after it relocks after poll().
        stop_ = true;
        if (engine_) {
            engine_->Unsubscribe(&batch_);
            engine_->SetServiceSink(nullptr);
            engine_->SetWireTap(nullptr);
        }
        engine_ = nullptr;
    }
    Wake();
    thread_.join();
    // Descriptors retired after the thread's last turn are closed here, since the loop no longer
    // runs.
    for (int fd : retired_) ::close(fd);
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void LinkThread::Wake() {
    if (wakeWrite_ < 0) return;
    const uint8_t b = 1;
    // A full pipe already wakes the thread.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &b, 1);
}

void LinkThread::SetEngine(link::PanelLink* engine) {
    Guard g(*this);
    if (engine_) {
        engine_->Unsubscribe(&batch_);
        engine_->SetServiceSink(nullptr);
        engine_->SetWireTap(nullptr);
    }
    engine_ = engine;
    if (engine_) {
        engine_->Subscribe(&batch_);
        engine_->SetServiceSink(&batch_);
        engine_->SetWireTap(&batch_);
    }
}

void LinkThread::SetDevice(const std::string& device) {
    Guard g(*this);
    device_ = device;
}

std::string LinkThread::Device() {
    Guard g(*this);
    return device_;
}

void LinkThread::SetWake(std::function<void()> wake) {
    Guard g(*this);
    wake_ = std::move(wake);
}

// Clearing deliveryAsked_ and stamping the time lets ScheduleDelivery ask again only an interval
// after this call. A delivery at 1000 ms allows the next wake-up no earlier than 1100 ms.
void LinkThread::DeliverChanges() {
    Guard g(*this);
    deliveryAsked_ = false;
    lastDelivery_ = Clock::now();
    batch_.Deliver();
}

bool LinkThread::OpenPort(std::string& error) {
    if (!port_.Open(device_, error)) return false;
    // Lets Run() poll the newly opened descriptor again.
    portGone_ = false;
    return true;
}

void LinkThread::ClosePort() {
    // The thread may be waiting on the descriptor in poll() right now: it closes it itself
    // once it is back, so that the number is not reused under it.
    if (port_.IsOpen()) retired_.push_back(port_.Release());
}

void LinkThread::FlushInput() { port_.FlushInput(); }

void LinkThread::Write(std::span<const uint8_t> bytes) { port_.Write(bytes); }

// Only Watchdog repeats. A negative ms is clamped to 0, so the timer is due at once. Example:
// InterByte with 50 ms at time t is due at t+50 and fires once on the first turn at or after that.
void LinkThread::StartTimer(link::LinkTimer timer, int ms) {
    Timer& t = timers_[Slot(timer)];
    t.armed = true;
    t.repeats = timer == link::LinkTimer::Watchdog;
    t.period = std::chrono::milliseconds(std::max(ms, 0));
    t.due = Clock::now() + t.period;
}

void LinkThread::StopTimer(link::LinkTimer timer) { timers_[Slot(timer)].armed = false; }

// Wall-clock local time, unlike the steady clock used for timers. Both formatted strings fit in 16
// bytes.
link::ClockText LinkThread::Now() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char time[16], date[16];
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    std::strftime(date, sizeof date, "%d.%m.%Y", &local);
    return {time, date};
}

// Each pass picks the due timer with the earliest deadline. It reschedules or disarms that timer
// before calling the engine, so a restart or stop made from TimerFired stands. The rescan also
// fires, in the same turn, timers the engine armed that are already due.
void LinkThread::FireDueTimers(Clock::time_point now) {
    for (;;) {
        std::optional<link::LinkTimer> next;
        for (link::LinkTimer k : kTimers) {
            const Timer& t = timers_[Slot(k)];
            if (t.armed && t.due <= now && (!next || t.due < timers_[Slot(*next)].due)) next = k;
        }
        if (!next) return;
        Timer& t = timers_[Slot(*next)];
        // A repeating timer keeps its cadence. If the thread is late by more than a period, it
        // restarts from now so missed ticks do not fire in a burst. Example: period 1000, due
        // 5000, now 7200: due becomes 6000, then 8200.
        if (t.repeats && t.period.count() > 0) {
            t.due += t.period;
            if (t.due <= now) t.due = now + t.period;
        } else {
            // A zero-period Watchdog is disarmed like a one-shot timer, so the loop cannot spin on
            // it.
            t.armed = false;
        }
        if (engine_) engine_->TimerFired(*next);
    }
}

// Asks only when the batch has something, no request is pending and a callback is set.
// deliveryAsked_ stays true until DeliverChanges() clears it, so each delivery costs one wake-up.
void LinkThread::ScheduleDelivery(Clock::time_point now, bool& wakeNow) {
    wakeNow = false;
    if (batch_.Empty() || deliveryAsked_ || !wake_) return;
    if (now - lastDelivery_ >= std::chrono::milliseconds(kDeliveryIntervalMs)) {
        deliveryAsked_ = true;
        wakeNow = true;
    }
}

void LinkThread::Run() {
    std::unique_lock lock(mutex_);
    uint8_t buffer[512];
    while (!stop_) {
        // Run only closes descriptors here, between polls, so a descriptor is never closed while
        // poll() uses it.
        for (int fd : retired_) ::close(fd);
        retired_.clear();
        // A hung-up port is left out of poll() until OpenPort clears portGone_.
        const int portFd = port_.IsOpen() && !portGone_ ? port_.Fd() : -1;

        // Until the next timer, or the next delivery the batch waits for.
        Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> until;
        for (const Timer& t : timers_) {
            if (t.armed && (!until || t.due < *until)) until = t.due;
        }
        // The same conditions as ScheduleDelivery, so the thread does not wake for a delivery it
        // would not ask for.
        if (!batch_.Empty() && !deliveryAsked_ && wake_) {
            const auto delivery = lastDelivery_ + std::chrono::milliseconds(kDeliveryIntervalMs);
            if (!until || delivery < *until) until = delivery;
        }
        int timeoutMs = -1;
        if (until) {
            // Rounded up so poll() does not return just before the deadline. Example: 2.3 ms left
            // gives 3. An overdue deadline gives 0, and waits are capped at a minute.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
            timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, 60000));
        }

        pollfd fds[2] = {{wakeRead_, POLLIN, 0}, {portFd, POLLIN, 0}};
        lock.unlock();
        // With no port, only the pipe's slot is passed.
        const int ready = ::poll(fds, portFd >= 0 ? 2 : 1, timeoutMs);
        lock.lock();
        if (stop_) break;
        // A failed poll other than EINTR skips the turn. revents start at 0, so an interrupted
        // poll reads nothing.
        if (ready < 0 && errno != EINTR) continue;
        ++turns_;
        if (fds[0].revents) {
            // Drains every queued byte, so many Wake() calls make one turn.
            while (::read(wakeRead_, buffer, sizeof buffer) > 0) {
            }
        }
        // The port read only if it is still the one polled (a caller may have closed it).
        if (portFd >= 0 && fds[1].revents && port_.Fd() == portFd) {
            bool got = false;
            for (;;) {
                const ssize_t n = port_.Read(buffer, sizeof buffer);
                if (n < 0) {
                    // A read error marks the port gone, which leaves it out of later polls.
                    portGone_ = true;
                    break;
                }
                if (n == 0) break;
                got = true;
                if (engine_) engine_->BytesReceived(std::span(buffer, static_cast<size_t>(n)));
                // The engine may close the port inside BytesReceived; reading stops once the
                // descriptor is no longer the one polled.
                if (port_.Fd() != portFd) break;
            }
            // Readable yet nothing to read: the other end hung up.
            if (!got && (fds[1].revents & (POLLHUP | POLLERR))) portGone_ = true;
        }
        // Read again, since handling bytes took time.
        now = Clock::now();
        FireDueTimers(now);
        bool wakeNow = false;
        ScheduleDelivery(now, wakeNow);
        if (wakeNow) {
            // Copied before unlocking, so a SetWake on another thread cannot replace the function
            // while it runs.
            const auto wake = wake_;
            lock.unlock();
            wake();
            lock.lock();
        }
    }
}

}  // namespace merlux::linkhost
