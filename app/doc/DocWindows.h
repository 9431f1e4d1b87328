// The documentation windows' host: builds the print selection, the panel build-up and the
// line overview for the window registry (app/doc/Registry.cpp) with the model, logo and
// settings they need, and ties their buttons together ("Drucken" of a drawn window asks
// for the print selection, printRequested; "Ansicht" of the print selection opens the
// legend, one instance, here).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

#include "app/doc/DrawnWindows.h"
#include "app/doc/FrmDrucken.h"
#include "base/Settings.h"
#include "model/Installation.h"

namespace merlux {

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

    // Built afresh from the file as it is now, not shown yet.
    FrmDrucken* MakePrintSelection(shell::PrintPreset preset = shell::PrintPreset::None);
    FrmZentrale* MakeBuildUp();
    FrmLinie* MakeLineOverview(int line = 1);
    // The legend of the print selection's "Ansicht", made or raised.
    FrmLegende* OpenLegend();

    // The printers the print selection offers (the system's unless a test sets them).
    void SetPrinters(FrmDrucken::Printers printers) { printers_ = std::move(printers); }

    // The context every section draws from, as the program stands now.
    doc::PrintContext Context() const;

  signals:
    // "Drucken" in a drawn window: the print selection.
    void printRequested();

  private:
    template <typename W>
    W* Prepare(W* window);

    AppSettings& settings_;
    DocWindowsHost host_;
    QWidget* parent_;
    std::optional<FrmDrucken::Printers> printers_;
    QPointer<FrmLegende> legend_;
};

}  // namespace merlux
