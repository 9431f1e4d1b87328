/*
 * Owns the session's panel link and keeps what was set on it across file loads.
 * CurrentInstallation is a forwarding installation that every link holds by reference, and Rebuild
 * swaps what it forwards to, so an open link goes on over the new file. With the port closed,
 * Rebuild makes a fresh PanelLink and replays onto it the observers, monitor flag and wire tap
 * stored here. LinkStateChanged turns a close that follows an open into linkEnded.
 */
#include "app/LinkSession.h"

#include <algorithm>

#include "model/Installation.h"
#include "model/OverviewTrees.h"

namespace merlux {

// Forwards every call to `current`, which is a FixedInstallation until the first Rebuild replaces
// it.
class LinkSession::CurrentInstallation : public link::Installation {
  public:
    std::unique_ptr<link::Installation> current = std::make_unique<link::FixedInstallation>();

    int GroupBase() const override { return current->GroupBase(); }
    int ControlBase() const override { return current->ControlBase(); }
    int AlarmBase() const override { return current->AlarmBase(); }
    std::string LoadedFilePath() const override { return current->LoadedFilePath(); }
    std::string ControlText(int index) const override { return current->ControlText(index); }
    std::string AlarmText(int index) const override { return current->AlarmText(index); }
    int ControlType(int index) const override { return current->ControlType(index); }
    std::optional<std::string> GroupNodeKey(int groupIndex) const override {
        return current->GroupNodeKey(groupIndex);
    }
    std::optional<std::string> ElementNodeKey(int shownGroup, int element) const override {
        return current->ElementNodeKey(shownGroup, element);
    }
    std::optional<std::string> ControlNodeKey(int index) const override {
        return current->ControlNodeKey(index);
    }
    std::optional<std::string> AlarmNodeKey(int index) const override {
        return current->AlarmNodeKey(index);
    }
};

LinkSession::LinkSession(std::unique_ptr<SessionHost> host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    facts_ = std::make_unique<CurrentInstallation>();
    link_ = std::make_unique<link::PanelLink>(*host_, *facts_);
    host_->SetEngine(link_.get());
    link_->Subscribe(this);
    services_.Attach(link_.get());
}

LinkSession::~LinkSession() {
    services_.Attach(nullptr);
    host_->SetEngine(nullptr);
}

void LinkSession::Rebuild(const Installation& model, const OverviewTrees& trees) {
    // Swapped before the branch, so an open link and a fresh one both see the new file.
    facts_->current = std::make_unique<link::ModelInstallation>(model, trees);
    if (link_->PortOpen()) {
        // The panel's live state is rebuilt as the new file's: empty, nothing coloured.
        link_->Live().BuildStateSkeleton();
        link_->Live().ResetColours();
        return;
    }
    // Services and the host engine let go of the old link before the assignment destroys it, so
    // neither points at a freed link.
    services_.Attach(nullptr);
    host_->SetEngine(nullptr);
    link_ = std::make_unique<link::PanelLink>(*host_, *facts_);
    host_->SetEngine(link_.get());
    link_->Subscribe(this);
    for (link::LinkObserver* o : observers_) link_->Subscribe(o);
    link_->SetMonitorOpen(monitorOpen_);
    link_->SetWireTap(tap_);
    services_.Attach(link_.get());
    // The fresh link has not been open yet, so a later close without an open emits nothing.
    wasOpen_ = false;
}

void LinkSession::Subscribe(link::LinkObserver* o) {
    // A null or already listed observer is ignored, so each one is told only once and keeps its
    // place in subscription order.
    if (!o || std::find(observers_.begin(), observers_.end(), o) != observers_.end()) return;
    observers_.push_back(o);
    link_->Subscribe(o);
}

void LinkSession::Unsubscribe(link::LinkObserver* o) {
    std::erase(observers_, o);
    link_->Unsubscribe(o);
}

link::ConnectOutcome LinkSession::ConnectButton(const QString& device) {
    host_->SetDevice(device);
    return link_->ConnectButton();
}

bool LinkSession::Send(const link::CommandTelegram& command) {
    if (!link_->PortOpen()) return false;
    link_->Send(command);
    return true;
}

void LinkSession::SetMonitorOpen(bool on) {
    monitorOpen_ = on;
    link_->SetMonitorOpen(on);
}

void LinkSession::SetWireTap(link::WireTap* tap) {
    tap_ = tap;
    link_->SetWireTap(tap);
}

void LinkSession::LinkStateChanged(link::LinkState s) {
    if (s != link::LinkState::Closed) {
        // Latches true once any non-closed state arrives with the port open.
        wasOpen_ = wasOpen_ || link_->PortOpen();
        return;
    }
    // A close with no open before it, such as a failed open, emits nothing; resetting the flag
    // makes one linkEnded per session on the line.
    if (!wasOpen_) return;
    wasOpen_ = false;
    emit linkEnded();
}

}  // namespace merlux
