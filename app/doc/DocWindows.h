// Opens the documentation windows of the main window (print selection, legend, panel
// build-up, line overview), one instance each, with the model, logo and settings they
// need, and ties their buttons together ("Drucken" of a drawn window opens the print
// selection, "Ansicht" of the print selection opens the legend).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/doc/DrawnWindows.h"
#include "app/doc/FrmDrucken.h"
#include "base/Settings.h"
#include "model/Installation.h"

namespace merlux::app {

struct DocWindowsHost {
    std::function<const Installation&()> model;
    std::function<std::string()> logoPath;
    std::function<std::string()> versionText;
    std::function<void(const QString&)> projectTitleChanged;
    std::function<void(const QString&)> message;  // empty: message boxes
};

class DocWindows : public QObject {
    Q_OBJECT
  public:
    DocWindows(AppSettings& settings, DocWindowsHost host, QWidget* parent);

    FrmDrucken* OpenPrintSelection(shell::PrintPreset preset = shell::PrintPreset::None);
    FrmLegende* OpenLegend();
    FrmZentrale* OpenBuildUp();
    FrmLinie* OpenLineOverview(int line = 1);

    // The printers the print selection offers (the system's unless a test sets them).
    void SetPrinters(FrmDrucken::Printers printers) { printers_ = std::move(printers); }

    // The context every section draws from, as the program stands now.
    doc::PrintContext Context() const;

  private:
    template <typename W>
    W* Raise(QPointer<W>& window);

    AppSettings& settings_;
    DocWindowsHost host_;
    QWidget* parent_;
    std::optional<FrmDrucken::Printers> printers_;
    QPointer<FrmDrucken> print_;
    QPointer<FrmLegende> legend_;
    QPointer<FrmZentrale> buildUp_;
    QPointer<FrmLinie> line_;
};

}  // namespace merlux::app
