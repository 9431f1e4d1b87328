/*
 * Binds the operating panel, the quiescent poll and the line read-out to the service link and
 * prints each change as one JSON object through print_. The constructor gives all three service
 * objects a sender that goes through services_.Send. panel_ reports display, LED, status-line and
 * access changes back here as OperatingPanelView. As a ServiceClient this object subscribes to the
 * answer kinds its current state needs, and Resubscribe recomputes them whenever the poll or the
 * read-out changes. The destructor unsubscribes both subscribers from the service link and this
 * object from panel_.
 */
#include "PanelMonitor.h"

#include "base/Hex.h"
#include "base/LangText.h"
#include "base/Text.h"
#include "link/PanelLink.h"

namespace merlux::cli {
namespace {

using service::AnswerKind;

// JSON literals for the boolean fields.
std::string Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

// panel_ looks up panel texts by number in the link's current values. The lambdas capture this and
// only run later, after construction.
PanelMonitor::PanelMonitor(link::PanelLink& link, service::ServiceLink& services, int groupBase,
                           std::function<void(const std::string&)> print)
    : link_(link),
      services_(services),
      groupBase_(groupBase),
      print_(std::move(print)),
      panel_([this](const link::CommandTelegram& c) { services_.Send(c); },
             [this](int n) { return link_.Values().panelTexts[static_cast<size_t>(n)]; }),
      poll_([this](const link::CommandTelegram& c) { services_.Send(c); },
            [this](bool) { Resubscribe(); }),
      readout_([this](const link::CommandTelegram& c) { services_.Send(c); },
               [this](bool on) {
                   readoutRunning_ = on;
                   Resubscribe();
               }) {
    // panel_ gets the four display, LED and access answer kinds; this object gets the quiescent
    // and read-out kinds through Resubscribe.
    panel_.Subscribe(this);
    services_.Subscribe(&panel_, {AnswerKind::DisplayFill, AnswerKind::DisplayText,
                                  AnswerKind::Leds, AnswerKind::AccessReply});
    Resubscribe();
}

PanelMonitor::~PanelMonitor() {
    services_.Unsubscribe(&panel_);
    services_.Unsubscribe(this);
    panel_.Unsubscribe(this);
}

// LineReadoutElement is requested in every state; QuiescentValue only while a poll is open, and
// LineReadoutProgress only while a read-out runs.
void PanelMonitor::Resubscribe() {
    if (poll_.IsOpen() && readoutRunning_) {
        services_.Subscribe(this, {AnswerKind::QuiescentValue, AnswerKind::LineReadoutProgress,
                                   AnswerKind::LineReadoutElement});
    } else if (poll_.IsOpen()) {
        services_.Subscribe(this, {AnswerKind::QuiescentValue, AnswerKind::LineReadoutElement});
    } else if (readoutRunning_) {
        services_.Subscribe(this,
                            {AnswerKind::LineReadoutProgress, AnswerKind::LineReadoutElement});
    } else {
        services_.Subscribe(this, {AnswerKind::LineReadoutElement});
    }
}

// If the panel is on the other side, the key switch is toggled. If it is already there, the lock
// or unlock telegram is sent again: unlock=true while Unlocked resends AccessUnlock.
void PanelMonitor::Access(bool unlock) {
    const bool unlocked = panel_.Access() == service::AccessState::Unlocked;
    if (unlock != unlocked) {
        panel_.ToggleKeySwitch();
    } else {
        services_.Send(unlock ? link::AccessUnlock() : link::AccessLock());
    }
}

// Closing first keeps one element at a time; start=false only stops the poll.
void PanelMonitor::Quiescent(int groupIndex, int element, bool start) {
    poll_.Close();
    if (start) poll_.Open(groupIndex, element);
}

void PanelMonitor::Readout(int lineComputer, int connection) {
    readout_.Start(lineComputer, connection);
}

// Builds three parallel arrays with one entry per display row. Two rows give "rows":["a","b"] with
// matching "double" and "inverse" booleans.
void PanelMonitor::PageEnded() {
    const service::PanelDisplay& d = panel_.Display();
    std::string rows, dbl, inv;
    for (int r = 0; r < service::kDisplayRows; ++r) {
        const char* sep = r ? "," : "";
        rows += sep + JsonString(d.RowText(r));
        dbl += sep + Bool(d.Row(r).doubleSize == 1);
        inv += sep + Bool(d.Row(r).inverse == 1);
    }
    print_("{\"t\":\"display\",\"rows\":[" + rows + "],\"double\":[" + dbl + "],\"inverse\":[" +
           inv + "],\"errorPage\":" + Bool(d.ErrorPage()) + "}");
}

// The lit LED numbers are joined with commas; with none lit the array is empty.
void PanelMonitor::LedsChanged(const service::LedStates& s) {
    std::string lit;
    for (int n : service::LitLeds(s)) lit += (lit.empty() ? "" : ",") + std::to_string(n);
    print_("{\"t\":\"leds\",\"lit\":[" + lit + "]}");
}

// Status-line and access changes both print this same object. statusLine is null while the line is
// hidden.
void PanelMonitor::PrintAccess() {
    const service::StatusLine& s = panel_.Status();
    print_(std::string("{\"t\":\"access\",\"state\":\"") +
           (panel_.Access() == service::AccessState::Unlocked ? "unlocked" : "locked") +
           "\",\"latch\":" + Bool(panel_.Latch()) +
           ",\"statusLine\":" + (s.visible ? JsonString(s.text) : std::string("null")) + "}");
}

// The group is printed as groupIndex + groupBase_ - 1. Index 5 gives 5 with a base of 1 and 4 with
// a base of 0. text is null when the trend label is unknown.
void PanelMonitor::QuiescentValue(const service::QuiescentAnswer& answer) {
    const std::optional<service::QuiescentAnswer> taken = poll_.Take(answer);
    if (!taken) return;  // closed, or another element's late answer
    const service::QuiescentAnswer& a = *taken;
    const service::TrendTexts t = service::TrendTextsFor(a.value, a.kind, "");
    print_("{\"t\":\"quiescent\",\"group\":" + std::to_string(a.groupIndex + groupBase_ - 1) +
           ",\"element\":" + std::to_string(a.element) + ",\"value\":" + std::to_string(a.value) +
           ",\"kind\":" + std::to_string(a.kind) +
           ",\"text\":" + (t.known ? JsonString(t.label) : std::string("null")) +
           ",\"signed\":" + JsonString(service::SignedValueText(a.value)) +
           ",\"unsigned\":" + JsonString(service::UnsignedValueText(a.value)) + "}");
}

// Only the start and end of a read-out are printed; a None result prints nothing.
void PanelMonitor::LineReadoutProgress(const service::LineReadoutProgressAnswer& a) {
    switch (readout_.Progress(a)) {
        case service::ReadoutProgress::Started:
            print_("{\"t\":\"readout\",\"op\":\"start\",\"text\":" +
                   JsonString(readout_.RootText()) + "}");
            break;
        case service::ReadoutProgress::Finished:
            print_("{\"t\":\"readout\",\"op\":\"end\",\"found\":" +
                   std::to_string(readout_.Elements().size()) + "}");
            break;
        case service::ReadoutProgress::None:
            break;
    }
}

// Every element answer is printed, with its identifier in hex.
void PanelMonitor::LineReadoutElement(const service::LineReadoutElementAnswer& a) {
    const service::ReadoutElement e = readout_.Element(a);
    print_("{\"t\":\"readout\",\"op\":\"element\",\"identifier\":\"" + ByteToHex(e.identifier) +
           "\",\"address\":" + std::to_string(e.address) + ",\"text\":" + JsonString(e.text) + "}");
}

}  // namespace merlux::cli
