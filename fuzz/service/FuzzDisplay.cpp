// Display, LED and access telegrams of any content and length into the operating panel and
// its renderer: nothing is written outside the display model, every row reads back as 40
// cells, the renderer draws a bounded number of calls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/CodePage.h"
#include "draw/RecordingCanvas.h"
#include "service/DisplayRenderer.h"
#include "service/OperatingPanel.h"

namespace {

using namespace merlux;

constexpr uint8_t kCodes[] = {0xF7, 0xF8, 0x69, 0xB9};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t sent = 0;
    service::OperatingPanel panel([&](const link::CommandTelegram&) { ++sent; },
                                  [](int) { return std::string("Text"); });
    panel.SetCaptureErrorListing(true);
    size_t at = 0;
    while (at + 2 <= size) {
        // Two bytes steer: the telegram's length and code, the destination and key switch.
        const size_t length = std::min<size_t>(data[at] % 40, size - at - 2);
        const uint8_t steer = data[at + 1];
        at += 2;
        std::vector<uint8_t> t(data + at, data + at + length);
        at += length;
        if (t.size() >= 7) t[6] = kCodes[steer & 3];
        if (t.size() >= 2 && (steer & 4)) t[1] = (steer & 8) ? 0x81 : 0x80;
        if (steer & 0x10) panel.ToggleKeySwitch();
        if (steer & 0x20) panel.PressKey(steer);
        panel.Handle(t);
    }
    const service::PanelDisplay& d = panel.Display();
    for (int r = 0; r < service::kDisplayRows; ++r) {
        if (d.Row(r).count < 0 || d.Row(r).count > 31) std::abort();
        if (DecodeUtf8(d.RowText(r)).size() != static_cast<size_t>(service::kShownCells)) {
            std::abort();
        }
    }
    draw::RecordingCanvas canvas({service::kDisplayWidth, service::kDisplayHeight});
    service::RenderDisplay(canvas, d, panel.Background(), panel.Colours().text);
    // Background, two bands, and per shown cell a block and at most two segments.
    if (canvas.Ops().size() > 3 + 16 * 40 * 3) std::abort();
    return 0;
}
