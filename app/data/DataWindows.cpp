/*
 * Maps a ribbon command or window id to a newly built data window over the context's model. Each
 * built window has its messageShown and printRequested forwarded to this host's signals, so the
 * main window hears them in one place. Windows that raise tree marks or ask for another window get
 * their extra connections in their own case. The window is returned unshown.
 */
#include "app/data/DataWindows.h"

#include <QApplication>

#include "app/WindowRegistry.h"
#include "app/data/FrmAusgaenge.h"
#include "app/data/FrmMelder.h"
#include "app/data/FrmSV.h"
#include "app/data/FrmStartwerte.h"
#include "app/data/FrmVergleich.h"
#include "app/data/SummerWindows.h"
#include "app/data/TableWindows.h"
#include "app/widgets/FrmWarten.h"
#include "app/widgets/LangQt.h"
#include "model/LoadChecks.h"
#include "shell/Ribbon.h"

namespace merlux {

namespace cmd = shell::cmd;

QWidget* DataWindows::Make(int id, const WindowContext& c) {
    const Installation& m = c.model;
    QWidget* main = c.parent;
    DataWindow* w = nullptr;
    switch (id) {
        case cmd::kStartValues:
            w = new FrmStartwerte(m, main);
            break;
        case cmd::kControlLinks: {
            auto* links = new FrmSV(m, main);
            connect(links, &FrmSV::treeMarksRequested, this, &DataWindows::treeMarksRequested);
            w = links;
            break;
        }
        case cmd::kOutputs: {
            // The busy notice stands while the output grid fills.
            FrmWarten busy(main);
            // The notice lives on the stack, so it goes away when this case block ends, right
            // after the grid window is built. processEvents lets it paint while clicks and keys
            // are held back.
            busy.show();
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            auto* outputs = new FrmAusgaenge(m, main);
            connect(outputs, &FrmAusgaenge::treeMarksRequested, this,
                    &DataWindows::treeMarksRequested);
            w = outputs;
            break;
        }
        case cmd::kManualAlarms:
            w = new FrmManAlarm(m, main);
            break;
        case cmd::kTimeProgram:
            w = new FrmUebersichtZ(m, main);
            break;
        case cmd::kSummerTime: {
            auto* summer = new FrmSommerzeit(m, main);
            // The batch button does not open the batch window itself; it asks through
            // windowRequested for kSummerBatch, which the case below builds when Make is called
            // with that id.
            connect(summer, &FrmSommerzeit::batchRequested, this,
                    [this] { emit windowRequested(cmd::kSummerBatch); });
            w = summer;
            break;
        }
        case cmd::kInfoTexts:
            w = new FrmkTexte(m, main);
            break;
        case cmd::kTexts:
            w = new FrmSteuerText(m, main);
            break;
        case cmd::kIdentifiers:
            w = new FrmKennung(main);
            break;
        case cmd::kErrorCodes:
            w = new FrmErrCodes(main);
            break;
        case cmd::kSummerBatch:
            // The batch window takes the standard path from the working settings rather than from
            // the model.
            w = new FrmSommerzeitBatch(QString::fromStdString(c.paths.standardPath), main);
            break;
        case cmd::kCompare:
            w = new FrmVergleich(m, main);
            break;
        case win::kGroupTable:
            w = new FrmMelderTab(m, main);
            break;
        case win::kDetectorOverview: {
            // An installation without detector points opens nothing: text 117 goes out as a
            // message and the caller gets nullptr.
            if (DetectorPointCount(m) == 0) {
                emit messageShown(Text(117));
                return nullptr;
            }
            auto* detectors = new FrmMelder(m, main);
            detectors->SetServices(services_);
            w = detectors;
            break;
        }
        // Unhandled ids return here, before the connections below, which need a window.
        default:
            return nullptr;
    }
    connect(w, &DataWindow::messageShown, this, &DataWindows::messageShown);
    connect(w, &DataWindow::printRequested, this, &DataWindows::printRequested);
    return w;
}

}  // namespace merlux
