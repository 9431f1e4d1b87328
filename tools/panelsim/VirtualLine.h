// The link engine and the simulated panel on one virtual wire with one virtual clock: a
// byte takes a millisecond each way (9600 baud is 1.146 ms), timers fire when the clock
// reaches them. Tests and benchmarks run whole sessions in one process without waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "link/PanelLink.h"
#include "tools/panelsim/SimPanel.h"

namespace merlux::panelsim {

class VirtualLine : public link::LinkHost {
  public:
    VirtualLine(const Installation& model, const link::Installation& facts);

    link::PanelLink& Pc() { return *pc_; }
    SimPanel& Panel() { return panel_; }
    uint64_t NowMs() const { return now_; }

    // Advances the clock by `ms`, one millisecond at a time.
    void Run(uint64_t ms);
    // Runs until `done` holds (true) or `maxMs` have passed (false).
    bool RunUntil(const std::function<bool()>& done, uint64_t maxMs);
    // An event for the panel, now.
    std::string PanelCommand(const std::string& line) { return panel_.Command(line, now_); }
    // The port refuses to open at the next connect.
    void FailNextOpen() { failOpen_ = true; }
    // The PC is busy for `ms` (its program's thread does other work): it reads nothing and
    // its timers wait; what the panel sends waits on the wire.
    void BusyPc(uint64_t ms) { pcBusyUntil_ = now_ + ms; }

    bool OpenPort(std::string& error) override;
    void ClosePort() override;
    void FlushInput() override { toPc_.clear(); }
    void Write(std::span<const uint8_t> bytes) override;
    void StartTimer(link::LinkTimer timer, int ms) override;
    void StopTimer(link::LinkTimer timer) override;
    link::ClockText Now() const override;

  private:
    void Step();

    SimPanel panel_;
    std::unique_ptr<link::PanelLink> pc_;
    std::deque<uint8_t> toPc_, toPanel_;
    std::map<link::LinkTimer, std::pair<uint64_t, int>> timers_;  // due, period (0 = once)
    uint64_t now_ = 0;
    bool portOpen_ = false;
    bool failOpen_ = false;
    uint64_t pcBusyUntil_ = 0;
};

}  // namespace merlux::panelsim
