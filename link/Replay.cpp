// The replay: a host whose clock is the capture's and whose timers are deadlines on it.
#include "link/Replay.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <optional>

namespace merlux::link {

class Replayer::VirtualHost : public LinkHost {
  public:
    bool OpenPort(std::string&) override { return true; }
    void ClosePort() override {}
    void FlushInput() override {}
    void Write(std::span<const uint8_t> bytes) override { written += bytes.size(); }
    void StartTimer(LinkTimer t, int ms) override {
        Slot& s = slots_[static_cast<size_t>(t)];
        s.deadline = now + int64_t(ms) * 1000;
        s.period = t == LinkTimer::Watchdog ? int64_t(ms) * 1000 : 0;
    }
    void StopTimer(LinkTimer t) override { slots_[static_cast<size_t>(t)].deadline.reset(); }
    // The capture's moment in local time, as the session's host would have said it.
    ClockText Now() const override {
        const std::time_t seconds = static_cast<std::time_t>(now / 1000000);
        std::tm tm{};
        localtime_r(&seconds, &tm);
        char time[16], date[16];
        std::strftime(time, sizeof time, "%H:%M:%S", &tm);
        std::strftime(date, sizeof date, "%d.%m.%Y", &tm);
        return {time, date};
    }

    // Fires, in time order, every timer due up to `until`, then stands at `until`.
    void AdvanceTo(int64_t until, PanelLink& link) {
        // Without input between them, watchdog ticks after the stall change nothing: a
        // long gap in the capture (or a clock that jumped) fires a few, not millions.
        constexpr int kRepeatsPerGap = 3;
        int repeats = 0;
        for (;;) {
            std::optional<size_t> next;
            for (size_t i = 0; i < slots_.size(); ++i) {
                if (slots_[i].deadline && *slots_[i].deadline <= until &&
                    (!next || *slots_[i].deadline < *slots_[*next].deadline)) {
                    next = i;
                }
            }
            if (!next) break;
            Slot& s = slots_[*next];
            now = std::max(now, *s.deadline);
            if (s.period > 0) {
                *s.deadline += s.period;
                if (++repeats >= kRepeatsPerGap && *s.deadline <= until) {
                    *s.deadline += (until - *s.deadline) / s.period * s.period + s.period;
                }
            } else {
                s.deadline.reset();
            }
            link.TimerFired(static_cast<LinkTimer>(*next));
        }
        now = std::max(now, until);
    }

    std::optional<int64_t> Deadline(LinkTimer t) const {
        return slots_[static_cast<size_t>(t)].deadline;
    }

    int64_t now = 0;
    size_t written = 0;

  private:
    struct Slot {
        std::optional<int64_t> deadline;
        int64_t period = 0;
    };
    std::array<Slot, 3> slots_{};  // Watchdog, Disconnect, InterByte
};

Replayer::Replayer(const Installation& installation)
    : host_(std::make_unique<VirtualHost>()),
      link_(std::make_unique<PanelLink>(*host_, installation)) {}

Replayer::~Replayer() = default;

PanelLink& Replayer::Link() { return *link_; }

ReplayStats Replayer::Run(const std::vector<CaptureRecord>& input) {
    ReplayStats stats;
    std::vector<CaptureRecord> records;
    stats.lineBytes = std::any_of(input.begin(), input.end(), [](const CaptureRecord& r) {
        return r.kind == CaptureKind::LineBytes;
    });
    const CaptureKind used = stats.lineBytes ? CaptureKind::LineBytes : CaptureKind::Telegram;
    for (const CaptureRecord& r : input) {
        if (r.kind == used) records.push_back(r);
    }
    // A capture joined from pieces may be out of order; the order of equal times is kept.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.microseconds < b.microseconds; });
    if (records.empty()) return stats;

    stats.records = records.size();
    stats.firstMicroseconds = records.front().microseconds;
    stats.lastMicroseconds = records.back().microseconds;
    host_->now = stats.firstMicroseconds;
    // As the session began: the connect button, which opens the port and queues the start.
    link_->ConnectButton();
    struct Counter : LinkObserver {
        size_t* dispatched;
        void TelegramReceived(std::span<const uint8_t>) override { ++*dispatched; }
    } counter;
    counter.dispatched = &stats.telegramsDispatched;
    if (stats.lineBytes) {
        link_->SetMonitorOpen(true);
        link_->Subscribe(&counter);
    }
    for (const CaptureRecord& r : records) {
        host_->AdvanceTo(r.microseconds, *link_);
        if (r.direction == CaptureDirection::ToPanel) {
            stats.bytesWrittenRecorded += r.bytes.size();
            continue;
        }
        stats.bytesFromPanel += r.bytes.size();
        if (stats.lineBytes) {
            link_->BytesReceived(r.bytes);
        } else if (!r.bytes.empty() && ChecksumGood(r.bytes) &&
                   (r.bytes[0] == kMidLength || r.bytes[0] == kLongLength)) {
            // As the receive routine hands them on: the short ones are acknowledgements.
            link_->DispatchTelegram(r.bytes);
            ++stats.telegramsDispatched;
        }
    }
    // A session that ended with the disconnect command closed its port 500 ms later.
    if (const auto close = host_->Deadline(LinkTimer::Disconnect)) host_->AdvanceTo(*close, *link_);
    if (stats.lineBytes) link_->Unsubscribe(&counter);
    stats.bytesWritten = host_->written;
    return stats;
}

}  // namespace merlux::link
