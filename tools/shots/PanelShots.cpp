// merlux-panelshots OUTDIR EXAMPLESDIR: pictures of the operating panel, the trend, the
// line read-out and the LED field of an output over the example installation, live against the
// simulated panel on a virtual wire (docs/panel-*.png); scripts/screenshots runs it under Xvfb for
// the README.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "app/MessageSink.h"
#include "app/platform/ProgramPaths.h"
#include "app/service/FrmBed.h"
#include "app/service/FrmBedien.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmRuhewert.h"
#include "app/service/PanelParts.h"
#include "app/service/PanelServices.h"
#include "app/widgets/Icons.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "link/ModelInstallation.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/ServiceLink.h"
#include "tools/panelsim/VirtualLine.h"

namespace {

using namespace merlux;

void Save(QWidget* w, const QString& file) {
    QApplication::processEvents();
    w->grab().save(file);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Pictures are taken unattended: message boxes are kept, not shown.
    merlux::Messages().SetRecording(true);
    if (argc < 3) {
        qWarning("usage: merlux-panelshots OUTDIR EXAMPLESDIR");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    LoadLanguageFile(ProgramLangFolder(), kDefaultLanguageFile);
    LoadResult r =
        OpenProgrammingFile((QString::fromLocal8Bit(argv[2]) + "/volmar3000.big").toStdString());
    if (!r.Ok()) qFatal("volmar3000.big: %s", r.failure->reason.c_str());
    const Installation model = std::move(*r.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);

    panelsim::VirtualLine line(model, facts);
    service::ServiceLink services;
    services.Attach(&line.Pc());
    PanelServices panel(services);
    panel.Attach(&line.Pc());
    line.Pc().ConnectButton();
    if (!line.RunUntil([&] { return line.Pc().PanelOnline(); }, 20000)) qFatal("not online");
    auto run = [&](uint64_t ms) {
        line.Run(ms);
        QApplication::processEvents();
    };

    // The front: a fire, a fault and a disablement, unlocked, the main menu.
    FrmBedien* front = panel.OpenBedien(nullptr);
    line.PanelCommand("fire 5 3");
    line.PanelCommand("fault 4 2 on");
    line.PanelCommand("disable group 2");
    run(3000);
    front->Switch()->click();
    run(3000);
    front->Key(0x43)->click();  // soft key 1: the menu
    run(3000);
    front->Key(0x4A)->click();  // next: the selection bar moves
    run(3000);
    Save(front, out + "/panel-front.png");

    // The error listing captured from the panel's Monitoring menu.
    front->ToggleEdit();
    front->CaptureErrorListing()->setChecked(true);
    front->Key(0x32)->click();
    run(3000);
    front->Key(0x33)->click();
    run(3000);
    Save(front, out + "/panel-errorlisting.png");
    front->close();

    line.PanelCommand("quiescent-interval 0");
    FrmRuhewert* trend = panel.OpenTrend("Rauchmelder Station 3", "005/003", TreeImage(2), 5, 3);
    trend->resize(560, 260);
    run(20000);
    Save(trend, out + "/panel-trend.png");
    trend->close();

    FrmLinieAuslesen* readout = panel.OpenReadout([](int i) { return TreeImage(i); });
    readout->findChild<QPushButton*>("Start")->click();
    run(5000);
    Save(readout, out + "/panel-readout.png");
    readout->close();

    // The LED field an output drives, as the outputs window opens it (4: the fire LEDs).
    FrmBed leds(4);
    leds.show();
    Save(&leds, out + "/panel-leds.png");
    return 0;
}
