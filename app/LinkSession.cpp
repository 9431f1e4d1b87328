#include "app/LinkSession.h"

#include <algorithm>

#include "model/Installation.h"
#include "model/OverviewTrees.h"

namespace merlux {

LinkSession::LinkSession(std::unique_ptr<SessionHost> host, QObject* parent)
    : QObject(parent), host_(std::move(host)) {
    facts_ = std::make_unique<link::FixedInstallation>();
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
    if (link_->PortOpen()) link_->CloseLink();
    services_.Attach(nullptr);
    host_->SetEngine(nullptr);
    auto facts = std::make_unique<link::ModelInstallation>(model, trees);
    auto next = std::make_unique<link::PanelLink>(*host_, *facts);
    link_ = std::move(next);
    facts_ = std::move(facts);
    host_->SetEngine(link_.get());
    link_->Subscribe(this);
    for (link::LinkObserver* o : observers_) link_->Subscribe(o);
    link_->SetMonitorOpen(monitorOpen_);
    link_->SetWireTap(tap_);
    services_.Attach(link_.get());
    wasOpen_ = false;
}

void LinkSession::Subscribe(link::LinkObserver* o) {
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
        wasOpen_ = wasOpen_ || link_->PortOpen();
        return;
    }
    if (!wasOpen_) return;
    wasOpen_ = false;
    emit linkEnded();
}

}  // namespace merlux
