// The capture and event-memory text paths with arbitrary bytes in any split into reads:
// the expert capture keeps every byte whatever the split (view 1 is the whole received
// text), view 0 and the filter stay within the view, the network log takes any poll, and
// event-memory telegrams of any content grow the event text without bound breaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/CodePage.h"
#include "link/Installation.h"
#include "link/PanelLink.h"
#include "service/EventMemory.h"
#include "service/PrinterCapture.h"

namespace {

using namespace merlux;

class QuietHost : public link::LinkHost {
  public:
    bool OpenPort(std::string&) override { return true; }
    void ClosePort() override {}
    void FlushInput() override {}
    void Write(std::span<const uint8_t>) override {}
    void StartTimer(link::LinkTimer, int) override {}
    void StopTimer(link::LinkTimer) override {}
    link::ClockText Now() const override { return {"12:00:00", "01.01.2026"}; }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first byte is the read size (1 to 64), the second chooses the needle's length.
    const size_t chunk = data[0] % 64 + 1;
    const size_t needleLength = data[1] % 8;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    service::ExpertCapture capture;
    service::NetworkLog network;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        const std::string_view piece = bytes.substr(at, chunk);
        capture.Append(piece);
        network.Poll(piece, (piece.size() & 1) == 0);
        if ((at / chunk) % 3 == 1) capture.SetView(0);
        if ((at / chunk) % 3 == 2) capture.SetView(1);
    }
    capture.SetView(1);
    Check(capture.ViewText() == OemToUtf8(bytes));
    capture.SetView(0);
    const std::string& view = capture.ViewText();
    (void)capture.EventCount();
    capture.Filter(OemToUtf8(bytes.substr(0, std::min(needleLength, bytes.size()))));
    size_t lastLine = 0;
    for (const service::FilterEntry& e : capture.FilterResult()) {
        Check(e.start + e.length <= view.size());
        Check(e.line >= lastLine);
        lastLine = e.line;
    }

    // The same bytes as event-memory telegrams: byte 10 and 11 steer, the rest is text.
    link::FixedInstallation facts;
    QuietHost host;
    link::PanelLink link(host, facts);
    service::EventMemoryReader reader(link, nullptr);
    reader.Start("Fuzz");
    size_t grown = 0;
    for (size_t at = 0; at + 35 <= bytes.size(); at += 35) {
        link::Bytes t(bytes.begin() + static_cast<long>(at),
                      bytes.begin() + static_cast<long>(at) + 35);
        t[6] = 0xF5;
        link.DispatchTelegram(t);
        Check(reader.Text().size() >= grown);
        grown = reader.Text().size();
        Check(reader.Progress() <= reader.ProgressMaximum() || reader.ProgressMaximum() == 0);
    }
    return 0;
}
