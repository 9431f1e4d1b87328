// merlux-cli monitor's side of the operating panel, the quiescent values and the line
// read-out: the same service objects the windows use, printed as JSON lines (the display
// after each page end, the LEDs, the access state and status line, quiescent answers,
// read-out start, elements and end).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "link/LinkObserver.h"
#include "service/LineReadout.h"
#include "service/OperatingPanel.h"
#include "service/QuiescentTrend.h"
#include "service/ServiceLink.h"

namespace merlux::link {
class PanelLink;
}

namespace merlux::cli {

class PanelMonitor : private service::OperatingPanelView, private service::ServiceClient {
  public:
    // `print` takes one JSON object (without the line end).
    PanelMonitor(link::PanelLink& link, service::ServiceLink& services, int groupBase,
                 std::function<void(const std::string&)> print);
    ~PanelMonitor() override;

    void PressKey(int code) { panel_.PressKey(static_cast<uint8_t>(code)); }
    // The key switch to that side; already there, the access telegram is sent again.
    void Access(bool unlock);
    // start: polls the element until stop (one element at a time).
    void Quiescent(int groupIndex, int element, bool start);
    void Readout(int lineComputer, int connection);

  private:
    // OperatingPanelView
    void PageEnded() override;
    void LedsChanged(const service::LedStates& s) override;
    void StatusLineChanged(const service::StatusLine&) override { PrintAccess(); }
    void AccessChanged(service::AccessState) override { PrintAccess(); }
    // ServiceClient
    void QuiescentValue(const service::QuiescentAnswer& a) override;
    void LineReadoutProgress(const service::LineReadoutProgressAnswer& a) override;
    void LineReadoutElement(const service::LineReadoutElementAnswer& a) override;
    void Resubscribe();
    void PrintAccess();

    link::PanelLink& link_;
    service::ServiceLink& services_;
    int groupBase_;
    std::function<void(const std::string&)> print_;
    service::OperatingPanel panel_;
    service::QuiescentPoll poll_;
    service::LineReadoutSession readout_;
    bool readoutRunning_ = false;
};

}  // namespace merlux::cli
