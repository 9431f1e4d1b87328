// merlux-datashots OUTDIR: saves a picture of every data window over the example
// installations (docs/data-*.png); scripts/screenshots runs it under Xvfb for the README.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <functional>
#include <memory>

#include "app/MessageSink.h"
#include "app/data/FrmAusgaenge.h"
#include "app/data/FrmMelder.h"
#include "app/data/FrmSV.h"
#include "app/data/FrmStartwerte.h"
#include "app/data/FrmVergleich.h"
#include "app/data/SummerWindows.h"
#include "app/data/TableWindows.h"
#include "app/platform/ProgramPaths.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "model/ProgrammingFile.h"
#include "tools/shots/ShotSupport.h"

namespace {

using namespace merlux;

// Loads one example file from the given folder. Any load failure ends the whole program through
// qFatal, naming the file and the reason, so every window below can rely on a loaded installation.
// The installation is moved out of the load result.
Installation Example(const QString& folder, const char* name) {
    LoadResult r = OpenProgrammingFile((folder + "/" + name).toStdString());
    if (!r.Ok()) {
        qFatal("%s: %s", name, r.failure->reason.c_str());
    }
    return std::move(*r.installation);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Pictures are taken unattended: message boxes are kept, not shown.
    merlux::Messages().SetRecording(true);
    if (argc < 3) {
        qWarning("usage: merlux-datashots OUTDIR EXAMPLESDIR");
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString examples = QString::fromLocal8Bit(argv[2]);
    // mkpath also creates missing parent folders and leaves an existing folder as it is. A failed
    // save later is not reported.
    QDir().mkpath(out);
    // Loaded before any window is built, so windows created afterwards can read its texts.
    LoadLanguageFile(ProgramLangFolder(), kDefaultLanguageFile);
    // Most windows show this larger example; only the time-programme window uses the second one.
    const Installation hospital = Example(examples, "volmar3000.big");
    const Installation nursery = Example(examples, "volmar1000.big");

    FrmUebersichtZ time(nursery);
    Shoot(&time, out + "/data-time-programme.png");
    FrmMelderTab groups(hospital);
    Shoot(&groups, out + "/data-group-table.png");
    FrmSV links(hospital);
    // Shoot runs the lambda after show() and before the grab, so the picture shows row 2 already
    // clicked.
    Shoot(&links, out + "/data-control-links.png", [&links] { links.ClickRow(2); });
    FrmAusgaenge outputs(hospital);
    Shoot(&outputs, out + "/data-outputs.png", [&outputs] { outputs.ClickRow(0); });
    FrmSteuerText texts(hospital);
    Shoot(&texts, out + "/data-control-texts.png");
    FrmStartwerte start(hospital);
    Shoot(&start, out + "/data-start-values.png");
    FrmSommerzeit summer(hospital);
    // The year is chosen explicitly instead of being left to the window's own choice.
    Shoot(&summer, out + "/data-summer-time.png", [&summer] { summer.Rows()->ChooseYear(2025); });
    // The batch window is given the examples folder rather than one installation, and SetFolder
    // points it at the same folder during preparation.
    FrmSommerzeitBatch batch(examples);
    Shoot(&batch, out + "/data-summer-batch.png", [&batch, &examples] {
        batch.Rows()->ChooseYear(2025);
        batch.SetFolder(examples);
    });
    FrmMelder detectors(hospital);
    // BuildNow fills the detector list inside the prepare step, so the list is filled before the
    // grab.
    Shoot(&detectors, out + "/data-detectors.png", [&detectors] { detectors.BuildNow(); });
    FrmkTexte info(hospital);
    Shoot(&info, out + "/data-info-texts.png");
    FrmManAlarm manual(hospital);
    Shoot(&manual, out + "/data-manual-alarms.png");
    FrmVergleich compare(hospital);
    // Compares the larger example with the smaller file, so the window shows differences between
    // two installations.
    Shoot(&compare, out + "/data-compare.png",
          [&compare, &examples] { compare.CompareWith(examples + "/volmar1000.big"); });
    // This window and the next are built without any installation.
    FrmKennung identifiers;
    Shoot(&identifiers, out + "/data-identifiers.png");
    FrmErrCodes codes;
    Shoot(&codes, out + "/data-error-codes.png");
    return 0;
}
