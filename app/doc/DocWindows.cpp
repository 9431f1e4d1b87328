// The documentation windows, one instance each.
#include "app/doc/DocWindows.h"

#include <QImage>

#include "app/widgets/QtCanvas.h"
#include "base/Text.h"
#include "doc/PageParts.h"

namespace merlux {

DocWindows::DocWindows(AppSettings& settings, DocWindowsHost host, QWidget* parent)
    : QObject(parent), settings_(settings), host_(std::move(host)), parent_(parent) {}

// Built afresh on each call from the host's current model and version text; the logo is loaded
// only when the host gives a non-empty path.
doc::PrintContext DocWindows::Context() const {
    doc::PrintContext c = doc::MakePrintContext(host_.model(), host_.versionText());
    const std::string logo = host_.logoPath();
    if (!logo.empty()) c.logo = ToDrawImage(QImage(QString::fromStdString(logo)), "logo");
    return c;
}

template <typename W>
W* DocWindows::Prepare(W* window) {
    // Every window prepared here deletes itself on close; without a host message sink the window
    // keeps its own message boxes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (host_.message) window->SetMessageSink(host_.message);
    return window;
}

FrmDrucken* DocWindows::MakePrintSelection(shell::PrintPreset preset) {
    // Printers set through SetPrinters are used as given; otherwise the system printers and
    // default are read each time a selection is made.
    FrmDrucken::Printers printers = printers_.value_or(FrmDrucken::Printers{});
    if (!printers_) {
        for (const QString& n : SystemPrinters()) printers.names.push_back(n);
        printers.defaultName = DefaultPrinter();
    }
    auto* print = new FrmDrucken(Context(), preset, std::to_string(settings_.StandardPrinter()),
                                 printers, parent_);
    connect(print, &FrmDrucken::previewRequested, this, [this] { OpenLegend(); });
    // Choosing a printer in the selection stores its index as the standard printer.
    connect(print, &FrmDrucken::printerChosen, this,
            [this](int index) { settings_.SetStandardPrinter(index); });
    connect(print, &FrmDrucken::projectTitleChanged, this, [this](const QString& t) {
        if (host_.projectTitleChanged) host_.projectTitleChanged(t);
    });
    return Prepare(print);
}

FrmLegende* DocWindows::OpenLegend() {
    // legend_ is a QPointer, so after the self-deleting legend closes it is null and the next call
    // makes a new one.
    if (legend_) {
        legend_->raise();
        return legend_;
    }
    legend_ = Prepare(new FrmLegende(Context(), parent_));
    legend_->show();
    legend_->raise();
    legend_->activateWindow();
    return legend_;
}

FrmZentrale* DocWindows::MakeBuildUp() {
    auto* w = new FrmZentrale(Context(), parent_);
    connect(w, &DrawnWindow::printRequested, this, &DocWindows::printRequested);
    return Prepare(w);
}

FrmLinie* DocWindows::MakeLineOverview(int line) {
    auto* w = new FrmLinie(Context(), line, parent_);
    connect(w, &DrawnWindow::printRequested, this, &DocWindows::printRequested);
    return Prepare(w);
}

}  // namespace merlux
