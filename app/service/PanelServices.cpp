/*
 * Joins the operating panel, the trend windows and the line read-out to the service link. The
 * constructor subscribes the panel to display, LED and access answers, and gives it a sender plus
 * a reader of panel texts from the current link. The link observer callbacks forward printer lines
 * to the panel and close or refresh the operating panel's window. Each trend or read-out window
 * gets its own Forwarder, captured by shared pointer in the window's callbacks, which the window
 * subscribes and unsubscribes as it runs and stops. Answers reach a window only while a QPointer
 * still points at it.
 */
#include "app/service/PanelServices.h"

#include "app/service/FrmBedien.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmRuhewert.h"
#include "link/PanelLink.h"

namespace merlux {
namespace {

using service::AnswerKind;

// Hands a window the answers it subscribed for.
struct Forwarder : service::ServiceClient {
    // The window's handlers, filled in once the window exists; until then, and for any kind a
    // window never sets, the overrides below drop the answer.
    std::function<void(const service::QuiescentAnswer&)> quiescent;
    std::function<void(const service::LineReadoutProgressAnswer&)> progress;
    std::function<void(const service::LineReadoutElementAnswer&)> element;
    void QuiescentValue(const service::QuiescentAnswer& a) override {
        if (quiescent) quiescent(a);
    }
    void LineReadoutProgress(const service::LineReadoutProgressAnswer& a) override {
        if (progress) progress(a);
    }
    void LineReadoutElement(const service::LineReadoutElementAnswer& a) override {
        if (element) element(a);
    }
};

}  // namespace

PanelServices::PanelServices(service::ServiceLink& services,
                             std::function<const link::PanelLink*()> currentLink)
    : services_(services),
      currentLink_(std::move(currentLink)),
      panel_([this](const link::CommandTelegram& c) { services_.Send(c); },
             [this](int n) {
                 // With no current link the panel gets an empty string; n is used directly as an
                 // index into panelTexts, so it must lie within that container.
                 const link::PanelLink* l = CurrentLink();
                 return l ? l->Values().panelTexts[static_cast<size_t>(n)] : std::string();
             }) {
    // This subscription lasts as long as this object, not as long as the panel's window, so the
    // display keeps its state while no window is open.
    services_.Subscribe(&panel_, {AnswerKind::DisplayFill, AnswerKind::DisplayText,
                                  AnswerKind::Leds, AnswerKind::AccessReply});
}

PanelServices::~PanelServices() {
    // Detaches first so no link keeps a pointer to this observer, then drops the panel's
    // subscription; the window was given panel_ by reference, so it is deleted here, before panel_
    // goes with the members, unless Qt already destroyed it and the QPointer reads null.
    Attach(nullptr);
    services_.Unsubscribe(&panel_);
    if (bedien_) delete bedien_.data();
}

const link::PanelLink* PanelServices::CurrentLink() const {
    // A lookup given to the constructor takes precedence over the attached link, so the owner
    // decides which link the panel reads.
    if (currentLink_) return currentLink_();
    return link_;
}

void PanelServices::Attach(link::PanelLink* link) {
    // The old link is left before the new one is taken; Attach(nullptr) only detaches.
    if (link_) link_->Unsubscribe(this);
    link_ = link;
    if (link_) link_->Subscribe(this);
}

void PanelServices::LinkStateChanged(link::LinkState s) {
    // The operating panel is an online window: the link's end closes it.
    if (s == link::LinkState::Closed && bedien_) bedien_->close();
}

void PanelServices::ValueChanged(link::PanelValue v, int) {
    // Only the CPU version text is passed on; every other value and the index are ignored.
    if (v == link::PanelValue::CpuVersionText && bedien_) bedien_->CpuVersionChanged();
}

void PanelServices::PrinterText(const std::string& text) { panel_.PrinterText(text); }
void PanelServices::PrinterCaptureCleared() { panel_.ClearPrinterCapture(); }

FrmBedien* PanelServices::OpenBedien(QWidget* owner) {
    // The window is made once and kept in bedien_; later calls only show, raise and activate it.
    // The host's callbacks read the current link when called, and askSaveFile is copied now, so a
    // later assignment to it does not reach an existing window.
    if (!bedien_) {
        FrmBedienHost host;
        host.cpuVersion = [this] {
            const link::PanelLink* l = CurrentLink();
            return l ? l->Values().cpuVersionText : std::string();
        };
        host.requestVersion = [this] { services_.Send(link::VersionRequestFront()); };
        host.coloursChosen = [this](const service::PanelColours& c) {
            if (coloursChosen) coloursChosen(c);
        };
        host.askSaveFile = askSaveFile;
        host.owner = owner;
        bedien_ = new FrmBedien(panel_, host);
    }
    bedien_->show();
    bedien_->raise();
    bedien_->activateWindow();
    return bedien_;
}

FrmRuhewert* PanelServices::OpenTrend(const QString& nodeText, const QString& childText,
                                      const QIcon& icon, int groupIndex, int element) {
    // The forwarder is shared by the window's subscribe callback and the handlers set below, so
    // its raw pointer stays valid for the service link while the window holds that callback.
    auto client = std::make_shared<Forwarder>();
    // Captured by pointer instead of this, so the window's callbacks need only the service link,
    // which has to outlive the window.
    service::ServiceLink* services = &services_;
    auto* w = new FrmRuhewert(
        nodeText, childText, icon, groupIndex, element,
        [services](const link::CommandTelegram& c) { services->Send(c); },
        [services, client](bool on) {
            // The window turns the quiescent-value subscription on and off; off drops the
            // forwarder's subscription.
            if (on) {
                services->Subscribe(client.get(), {AnswerKind::QuiescentValue});
            } else {
                services->Unsubscribe(client.get());
            }
        });
    // Checked before each answer, so an answer arriving after the window is gone is dropped
    // instead of reaching a dead object.
    QPointer<FrmRuhewert> window(w);
    client->quiescent = [window](const service::QuiescentAnswer& a) {
        if (window) window->Answer(a);
    };
    w->show();
    return w;
}

FrmLinieAuslesen* PanelServices::OpenReadout(std::function<QIcon(int)> icon) {
    auto client = std::make_shared<Forwarder>();
    service::ServiceLink* services = &services_;
    auto* w = new FrmLinieAuslesen(
        [services](const link::CommandTelegram& c) { services->Send(c); },
        [services, client](bool running) {
            if (running) {
                services->Subscribe(client.get(), {AnswerKind::LineReadoutProgress,
                                                   AnswerKind::LineReadoutElement});
            } else {
                // Elements that come after the end or the window's close are still listed
                // while the window is open; its destruction unsubscribes.
                services->Subscribe(client.get(), {AnswerKind::LineReadoutElement});
            }
        },
        std::move(icon));
    QPointer<FrmLinieAuslesen> window(w);
    client->progress = [window](const service::LineReadoutProgressAnswer& a) {
        if (window) window->Progress(a);
    };
    client->element = [window](const service::LineReadoutElementAnswer& a) {
        if (window) window->Element(a);
    };
    // The lambda holds its own copy of client, so the forwarder lives until this connection goes
    // with the window.
    QObject::connect(w, &QObject::destroyed,
                     [services, client] { services->Unsubscribe(client.get()); });
    // Copied when the window opens; a later change reaches only windows opened afterwards.
    w->askSaveFile = askSaveFile;
    w->show();
    return w;
}

}  // namespace merlux
