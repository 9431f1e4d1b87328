// The main window's link without a port: records every byte the link writes (so a test
// reads the telegram a command sent), arms timers on request only, and plays the panel by
// feeding bytes into the engine.
#pragma once

#include <map>
#include <vector>

#include "app/platform/SessionHost.h"
#include "link/Telegram.h"

namespace merlux::test {

class FakeSessionHost : public SessionHost {
  public:
    bool portOpen = false;
    bool openFails = false;
    link::Bytes written;
    std::map<link::LinkTimer, int> armed;
    QString device;

    void SetEngine(link::PanelLink* engine) override { engine_ = engine; }
    void SetDevice(const QString& d) override { device = d; }
    QString Device() const override { return device; }
    bool OpenPort(std::string& error) override {
        if (openFails) {
            error = "no such device";
            return false;
        }
        portOpen = true;
        return true;
    }
    void ClosePort() override { portOpen = false; }
    void FlushInput() override {}
    void Write(std::span<const uint8_t> bytes) override {
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    void StartTimer(link::LinkTimer t, int ms) override { armed[t] = ms; }
    void StopTimer(link::LinkTimer t) override { armed.erase(t); }
    link::ClockText Now() const override { return {"14:03:07", "12.12.2026"}; }

    // The panel sends these bytes.
    void Feed(const link::Bytes& bytes) {
        if (engine_) engine_->BytesReceived(bytes);
    }
    void Fire(link::LinkTimer t) {
        if (engine_) engine_->TimerFired(t);
    }
    link::Bytes Take() {
        link::Bytes b;
        b.swap(written);
        return b;
    }
    // Lets the PC send everything it has queued (the panel grants the line and acknowledges
    // each telegram) and returns the telegrams written, control bytes left out.
    std::vector<link::Bytes> Drain() {
        std::vector<link::Bytes> telegrams;
        Take();
        for (int guard = 0; engine_ && !engine_->Queue().Empty() && guard < 1000; ++guard) {
            Feed({link::kGrant});
            link::Bytes t = Take();
            Feed({link::kAck});
            Take();
            if (!t.empty()) telegrams.push_back(std::move(t));
        }
        return telegrams;
    }
    // The panel sends a 15-byte telegram of that code, its parameters from byte 8 on.
    void PanelSays(uint8_t code, const std::vector<uint8_t>& params) {
        link::Bytes t(15, 0);
        t[0] = 0x0F;
        t[1] = 0x50;
        t[2] = 0x50;
        t[3] = 2;
        t[4] = 0x2A;
        t[6] = code;
        for (size_t i = 0; i < params.size(); ++i) t[7 + i] = params[i];
        link::SetChecksum(t);
        Feed(t);
    }
    // Brings a connected link online: the panel's date, then the three handshake steps.
    void PlayHandshake() {
        PanelSays(0x79, {26, 12, 12, 6});
        PanelSays(0x10, {0, 0, 1});
        PanelSays(0x13, {0, 0, 1});
        PanelSays(0x15, {0, 0, 0xFF});
        if (engine_) engine_->ClearQueue();
        Take();
    }
    link::PanelLink* Engine() const { return engine_; }

  private:
    link::PanelLink* engine_ = nullptr;
};

}  // namespace merlux::test
