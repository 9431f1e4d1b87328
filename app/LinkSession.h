// The program's panel link: the injected host (QtSerialLink in the program, a fake in the
// widget tests), the PanelLink over the loaded installation and the service layer. The main
// window and every online window reach the link only through it.
//
// A loaded file builds a new PanelLink (Rebuild); what subscribed here (observers of the
// link, service objects through Services()) stays subscribed to the new one. linkEnded()
// tells the window registry to close the online windows.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "app/platform/SessionHost.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "service/ServiceLink.h"

namespace merlux {

struct Installation;
struct OverviewTrees;

class LinkSession : public QObject, private link::LinkObserver {
    Q_OBJECT
  public:
    explicit LinkSession(std::unique_ptr<SessionHost> host, QObject* parent = nullptr);
    ~LinkSession() override;

    // The link over this installation. With the port closed a new link; with the port open
    // (a file opened while connected) the same link goes on over the new installation, its
    // state tree rebuilt empty and its colours reset. The model and trees must outlive the
    // link or the next Rebuild.
    void Rebuild(const Installation& model, const OverviewTrees& trees);

    link::PanelLink& Link() { return *link_; }
    const link::PanelLink& Link() const { return *link_; }
    service::ServiceLink& Services() { return services_; }
    SessionHost& Host() { return *host_; }

    // Observers of the link that stay across rebuilds, told in the order they subscribed.
    void Subscribe(link::LinkObserver* o);
    void Unsubscribe(link::LinkObserver* o);

    // The connect button with the device to open (connect, or disconnect when open).
    link::ConnectOutcome ConnectButton(const QString& device);
    // Queues a command built by link/Commands.h; false (nothing queued) while the port is
    // closed.
    bool Send(const link::CommandTelegram& command);
    bool PortOpen() const { return link_->PortOpen(); }
    bool PanelOnline() const { return link_->PanelOnline(); }
    // Kept across rebuilds: the traffic monitor is open.
    void SetMonitorOpen(bool on);
    // Kept across rebuilds: the tap that sees every byte on the line (nullptr: none).
    void SetWireTap(link::WireTap* tap);

  signals:
    // The link closed after having been open: the online windows go.
    void linkEnded();

  private:
    void LinkStateChanged(link::LinkState s) override;

    std::unique_ptr<SessionHost> host_;
    class CurrentInstallation;
    // What every link of this session sees of the installation; a rebuild changes what it
    // forwards to.
    std::unique_ptr<CurrentInstallation> facts_;
    std::unique_ptr<link::PanelLink> link_;
    service::ServiceLink services_;
    std::vector<link::LinkObserver*> observers_;
    bool monitorOpen_ = false;
    link::WireTap* tap_ = nullptr;
    bool wasOpen_ = false;
};

}  // namespace merlux
