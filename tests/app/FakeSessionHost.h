// The main window's link without a port: records every byte the link writes (so a test
// reads the telegram a command sent), arms timers on request only, and plays the panel by
// feeding bytes into the engine.
#pragma once

#include <vector>

#include "app/platform/SessionHost.h"
#include "link/Telegram.h"
#include "tests/link/FakeHost.h"

namespace merlux::test {

class FakeSessionHost : public link::test::FakeHostOf<SessionHost> {
  public:
    QString device;

    void SetEngine(link::PanelLink* engine) override { engine_ = engine; }
    void SetDevice(const QString& d) override { device = d; }
    QString Device() const override { return device; }

    // The panel sends these bytes.
    void Feed(const link::Bytes& bytes) {
        if (engine_) engine_->BytesReceived(bytes);
    }
    void Fire(link::LinkTimer t) {
        if (engine_) engine_->TimerFired(t);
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
        Feed(link::test::PanelTelegram(0x0F, 0x50, code, params));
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
