// A host for the link engine in tests: records what the engine writes and which timers it
// arms, opens the port or refuses to, and tells a fixed time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "link/PanelLink.h"

namespace merlux::link::test {

// `Base` is LinkHost, or a host interface built on it (the app's session host).
template <class Base = LinkHost>
class FakeHostOf : public Base {
  public:
    bool openFails = false;
    bool portOpen = false;
    int flushes = 0;
    Bytes written;
    std::map<LinkTimer, int> armed;  // running timers and their length

    bool OpenPort(std::string& error) override {
        if (openFails) {
            error = "no such device";
            return false;
        }
        portOpen = true;
        return true;
    }
    void ClosePort() override { portOpen = false; }
    void FlushInput() override { ++flushes; }
    void Write(std::span<const uint8_t> bytes) override {
        written.insert(written.end(), bytes.begin(), bytes.end());
    }
    void StartTimer(LinkTimer t, int ms) override { armed[t] = ms; }
    void StopTimer(LinkTimer t) override { armed.erase(t); }
    ClockText Now() const override { return {"14:03:07", "12.12.2026"}; }

    bool Armed(LinkTimer t) const { return armed.contains(t); }
    // What was written since the last call.
    Bytes Take() {
        Bytes b;
        b.swap(written);
        return b;
    }
};

using FakeHost = FakeHostOf<>;

// A complete panel telegram with checksum: length, destination, source, class, sequence,
// 0, code, then the parameter bytes from byte 8 on.
inline Bytes PanelTelegram(uint8_t length, uint8_t destination, uint8_t code,
                           std::vector<uint8_t> params = {}, uint8_t sequence = 0x2A,
                           uint8_t source = 0x50) {
    Bytes t(length, 0);
    t[0] = length;
    t[1] = destination;
    t[2] = source;
    t[3] = 2;
    t[4] = sequence;
    t[6] = code;
    for (size_t i = 0; i < params.size() && 7 + i < t.size() - 1; ++i) t[7 + i] = params[i];
    SetChecksum(t);
    return t;
}

// A 15-byte panel telegram to the PC with confirmation (destination 0x10).
inline Bytes Panel15(uint8_t code, std::vector<uint8_t> params = {}) {
    return PanelTelegram(0x0F, 0x10, code, std::move(params));
}

}  // namespace merlux::link::test
