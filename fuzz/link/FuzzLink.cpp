// Arbitrary byte streams from the serial line, mixed with timer ticks and the user's
// commands, into the link engine: no crash, nothing that grows without bound, the send
// queue never above 600.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/PanelLink.h"

namespace {

using namespace merlux::link;

class NullHost : public LinkHost {
  public:
    bool OpenPort(std::string&) override { return true; }
    void ClosePort() override {}
    void FlushInput() override {}
    void Write(std::span<const uint8_t>) override {}
    void StartTimer(LinkTimer, int) override {}
    void StopTimer(LinkTimer) override {}
    ClockText Now() const override { return {"14:03:07", "12.12.2026"}; }
};

// Keeps the observers busy the way a view would.
class Counting : public LinkObserver {
  public:
    void EntryAdded(const std::string&, const std::string& k, const std::string& t, int) override {
        n += k.size() + t.size();
    }
    void EventLogLine(LogCategory, const std::string& l) override { n += l.size(); }
    size_t n = 0;
};

void Check(const PanelLink& link) {
    if (link.QueueCount() > kSendQueueLimit) std::abort();
    if (link.RxBytes().size() > kLongLength) std::abort();
    for (const auto& c : link.Live().Tree().Categories()) {
        // Entries are keyed by at most two bytes of a telegram: 65536 per category at most.
        if (c.entries.size() > 65536) std::abort();
    }
}

}  // namespace

// Byte 0xFE escapes the next byte: its low bits choose a timer tick, a command, a connect
// button press or a monitor switch. Every other byte is a received byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FixedInstallation inst;
    inst.filePath = "/data/ANLAGE1.BIG";
    inst.groupBase = 10;
    NullHost host;
    PanelLink link(host, inst);
    Counting counting;
    link.Subscribe(&counting);
    link.SetEventLog(EventLogSettings::AllOn());
    link.ConnectButton();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0xFE || i + 1 == size) {
            link.ByteReceived(data[i]);
        } else {
            const uint8_t op = data[++i];
            switch (op % 8) {
                case 0:
                    link.TimerFired(LinkTimer::InterByte);
                    break;
                case 1:
                    link.TimerFired(LinkTimer::Watchdog);
                    break;
                case 2:
                    link.TimerFired(LinkTimer::Disconnect);
                    break;
                case 3:
                    link.ConnectButton();
                    break;
                case 4:
                    link.Send(GroupSwitch(op, true));
                    break;
                case 5:
                    link.Send(KeyPress(op));
                    break;  // to the head
                case 6:
                    link.RequestCustomerText(op >> 3, op);
                    break;
                case 7:
                    link.SetMonitorOpen(op & 8);
                    break;
            }
        }
        Check(link);
    }
    return 0;
}
