/*
 * Implements the virtual wire as the engine's host: two byte queues, a map of timers and one
 * millisecond clock. Step advances the clock by one, moves at most one queued byte each way, fires
 * due timers and then ticks the panel; Run and RunUntil repeat it. The open-port flag gates the
 * engine's writes and its reads, and a busy PC holds back both its input and its timers.
 */
#include "tools/panelsim/VirtualLine.h"

#include <cstdio>

namespace merlux::panelsim {

VirtualLine::VirtualLine(const Installation& model, const link::Installation& facts)
    : panel_(model,
             [this](std::span<const uint8_t> b) { toPc_.insert(toPc_.end(), b.begin(), b.end()); }),
      pc_(std::make_unique<link::PanelLink>(*this, facts)) {}

bool VirtualLine::OpenPort(std::string& error) {
    // Opening an already open port fails just like a forced failure; the forced failure covers
    // only one attempt.
    if (failOpen_ || portOpen_) {
        failOpen_ = false;
        error = "cannot open the virtual port";
        return false;
    }
    portOpen_ = true;
    return true;
}

void VirtualLine::ClosePort() { portOpen_ = false; }

void VirtualLine::Write(std::span<const uint8_t> bytes) {
    if (portOpen_) toPanel_.insert(toPanel_.end(), bytes.begin(), bytes.end());
}

void VirtualLine::StartTimer(link::LinkTimer timer, int ms) {
    // Only the watchdog repeats at its own period; every other timer fires once.
    const int period = timer == link::LinkTimer::Watchdog ? ms : 0;
    timers_[timer] = {now_ + static_cast<uint64_t>(ms), period};
}

void VirtualLine::StopTimer(link::LinkTimer timer) { timers_.erase(timer); }

link::ClockText VirtualLine::Now() const {
    const uint64_t s = now_ / 1000;
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", static_cast<unsigned>(s / 3600 % 24),
                  static_cast<unsigned>(s / 60 % 60), static_cast<unsigned>(s % 60));
    return {time, "12.12.2026"};
}

void VirtualLine::Step() {
    ++now_;
    if (!toPanel_.empty()) {
        const uint8_t b = toPanel_.front();
        toPanel_.pop_front();
        panel_.Receive(b, now_);
    }
    const bool pcBusy = now_ < pcBusyUntil_;
    if (!toPc_.empty() && !pcBusy) {
        const uint8_t b = toPc_.front();
        toPc_.pop_front();
        // A byte that reaches the PC while its port is closed is dropped, not kept.
        if (portOpen_) pc_->ByteReceived(b);
    }
    for (auto it = timers_.begin(); !pcBusy && it != timers_.end();) {
        const link::LinkTimer timer = it->first;
        auto [due, period] = it->second;
        if (due > now_) {
            ++it;
            continue;
        }
        if (period > 0) {
            it->second.first = now_ + static_cast<uint64_t>(period);
            ++it;
        } else {
            it = timers_.erase(it);
        }
        pc_->TimerFired(timer);
        // Seeking past the fired timer by key keeps iteration valid even if TimerFired started or
        // stopped timers, and a timer fires at most once per step.
        it = timers_.upper_bound(timer);  // the engine may have changed the timers
    }
    panel_.Tick(now_);
}

void VirtualLine::Run(uint64_t ms) {
    for (uint64_t i = 0; i < ms; ++i) Step();
}

bool VirtualLine::RunUntil(const std::function<bool()>& done, uint64_t maxMs) {
    for (uint64_t i = 0; i < maxMs; ++i) {
        // Checked before each step and once more after the last, so a condition already true
        // returns true without advancing the clock.
        if (done()) return true;
        Step();
    }
    return done();
}

}  // namespace merlux::panelsim
