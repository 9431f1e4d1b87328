// The operating panel, trend and read-out functions of one program run, joined to the
// link: the operating panel (its display survives its window) subscribes to the display,
// LED and access answers and takes the printer lines; each trend or read-out window gets
// its answers while it is open. The windows are made here, so the main window, the
// registry and the tests open them alike.
#pragma once

#include <QIcon>
#include <QPointer>
#include <functional>
#include <memory>

#include "app/service/FrmBedien.h"
#include "link/LinkObserver.h"
#include "service/OperatingPanel.h"
#include "service/ServiceLink.h"

namespace merlux::link {
class PanelLink;
}

namespace merlux {

class FrmLinieAuslesen;
class FrmRuhewert;

// A link observer: its owner subscribes it to the link (Attach) or to a session that keeps
// its observers across links, and says where the current link is.
class PanelServices : public link::LinkObserver {
  public:
    explicit PanelServices(service::ServiceLink& services,
                           std::function<const link::PanelLink*()> currentLink = {});
    ~PanelServices() override;

    // Follows this link's printer lines, panel texts and version (nullptr: none).
    void Attach(link::PanelLink* link);

    service::OperatingPanel& Panel() { return panel_; }
    // The user's colour choices go here (the main window keeps them for the settings).
    std::function<void(const service::PanelColours&)> coloursChosen;
    // Asks for a file to save; empty = a file dialog.
    std::function<QString(const QString&, const QString&)> askSaveFile;

    // The operating panel's window, made or raised.
    FrmBedien* OpenBedien(QWidget* owner);
    FrmBedien* Bedien() const { return bedien_; }
    // The trend of one element (group index, element number).
    FrmRuhewert* OpenTrend(const QString& nodeText, const QString& childText, const QIcon& icon,
                           int groupIndex, int element);
    FrmLinieAuslesen* OpenReadout(std::function<QIcon(int)> icon);

    void LinkStateChanged(link::LinkState s) override;
    void ValueChanged(link::PanelValue v, int index) override;
    void PrinterText(const std::string& text) override;
    void PrinterCaptureCleared() override;

  private:
    const link::PanelLink* CurrentLink() const;

    service::ServiceLink& services_;
    std::function<const link::PanelLink*()> currentLink_;
    link::PanelLink* link_ = nullptr;
    service::OperatingPanel panel_;
    QPointer<FrmBedien> bedien_;
};

}  // namespace merlux
