// The documentation windows, one instance each.
#include "app/doc/DocWindows.h"

#include <QImage>

#include "app/widgets/QtCanvas.h"
#include "base/Text.h"
#include "doc/PageParts.h"

namespace merlux::app {

DocWindows::DocWindows(AppSettings& settings, DocWindowsHost host, QWidget* parent)
    : QObject(parent), settings_(settings), host_(std::move(host)), parent_(parent) {}

doc::PrintContext DocWindows::Context() const {
    doc::PrintContext c = doc::MakePrintContext(host_.model(), host_.versionText());
    const std::string logo = host_.logoPath();
    if (!logo.empty()) c.logo = ToDrawImage(QImage(QString::fromStdString(logo)), "logo");
    return c;
}

template <typename W>
W* DocWindows::Raise(QPointer<W>& window) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (host_.message) window->SetMessageSink(host_.message);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FrmDrucken* DocWindows::OpenPrintSelection(shell::PrintPreset preset) {
    if (print_) print_->close();
    FrmDrucken::Printers printers = printers_.value_or(FrmDrucken::Printers{});
    if (!printers_) {
        for (const QString& n : SystemPrinters()) printers.names.push_back(n);
        printers.defaultName = DefaultPrinter();
    }
    print_ = new FrmDrucken(Context(), preset, std::to_string(settings_.StandardPrinter()),
                            printers, parent_);
    connect(print_, &FrmDrucken::previewRequested, this, [this] { OpenLegend(); });
    connect(print_, &FrmDrucken::printerChosen, this,
            [this](int index) { settings_.SetStandardPrinter(index); });
    connect(print_, &FrmDrucken::projectTitleChanged, this, [this](const QString& t) {
        if (host_.projectTitleChanged) host_.projectTitleChanged(t);
    });
    return Raise(print_);
}

FrmLegende* DocWindows::OpenLegend() {
    if (legend_) {
        legend_->raise();
        return legend_;
    }
    legend_ = new FrmLegende(Context(), parent_);
    return Raise(legend_);
}

FrmZentrale* DocWindows::OpenBuildUp() {
    // Read again at every opening: the window shows the file as it is now.
    if (buildUp_) buildUp_->close();
    buildUp_ = new FrmZentrale(Context(), parent_);
    connect(buildUp_, &DrawnWindow::printRequested, this, [this] { OpenPrintSelection(); });
    return Raise(buildUp_);
}

FrmLinie* DocWindows::OpenLineOverview(int line) {
    if (line_) line_->close();
    line_ = new FrmLinie(Context(), line, parent_);
    connect(line_, &DrawnWindow::printRequested, this, [this] { OpenPrintSelection(); });
    return Raise(line_);
}

}  // namespace merlux::app
