#include "app/data/DataWindows.h"

#include <QApplication>

#include "app/LangQt.h"
#include "app/StatusWindows.h"
#include "app/data/FrmMelder.h"
#include "app/data/FrmStartwerte.h"
#include "app/data/FrmVergleich.h"
#include "app/data/LinkWindows.h"
#include "app/data/SummerWindows.h"
#include "app/data/TableWindows.h"
#include "model/LoadChecks.h"
#include "shell/Ribbon.h"

namespace merlux {

namespace cmd = shell::cmd;

DataWindows::DataWindows(QWidget* mainWindow, std::function<const Installation&()> model,
                         std::function<QString()> standardPath)
    : QObject(mainWindow),
      main_(mainWindow),
      model_(std::move(model)),
      standardPath_(std::move(standardPath)) {}

QWidget* DataWindows::Create(int id) {
    const Installation& m = model_();
    DataWindow* w = nullptr;
    switch (id) {
        case cmd::kStartValues:
            w = new FrmStartwerte(m, main_);
            break;
        case cmd::kControlLinks: {
            auto* links = new FrmSV(m, main_);
            connect(links, &FrmSV::treeMarksRequested, this, &DataWindows::treeMarksRequested);
            w = links;
            break;
        }
        case cmd::kOutputs: {
            auto* outputs = new FrmAusgaenge(m, main_);
            connect(outputs, &FrmAusgaenge::treeMarksRequested, this,
                    &DataWindows::treeMarksRequested);
            w = outputs;
            break;
        }
        case cmd::kManualAlarms:
            w = new FrmManAlarm(m, main_);
            break;
        case cmd::kTimeProgram:
            w = new FrmUebersichtZ(m, main_);
            break;
        case cmd::kSummerTime: {
            auto* summer = new FrmSommerzeit(m, main_);
            connect(summer, &FrmSommerzeit::batchRequested, this,
                    [this] { Show(cmd::kSummerBatch); });
            w = summer;
            break;
        }
        case cmd::kInfoTexts:
            w = new FrmkTexte(m, main_);
            break;
        case cmd::kTexts:
            w = new FrmSteuerText(m, main_);
            break;
        case cmd::kIdentifiers:
            w = new FrmKennung(main_);
            break;
        case cmd::kErrorCodes:
            w = new FrmErrCodes(main_);
            break;
        case cmd::kSummerBatch:
            w = new FrmSommerzeitBatch(standardPath_(), main_);
            break;
        case cmd::kCompare:
            w = new FrmVergleich(m, main_);
            break;
        case kGroupTable:
            w = new FrmMelderTab(m, main_);
            break;
        case kDetectors: {
            auto* detectors = new FrmMelder(m, main_);
            detectors->SetServices(services_);
            w = detectors;
            break;
        }
        default:
            return nullptr;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    connect(w, &DataWindow::messageShown, this, &DataWindows::messageShown);
    connect(w, &DataWindow::printRequested, this, &DataWindows::printRequested);
    return w;
}

void DataWindows::Show(int id) {
    QPointer<QWidget>& slot = open_[id];
    if (!slot && id == cmd::kOutputs) {
        // The busy notice stands while the output grid fills.
        FrmWarten busy(main_);
        busy.show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        slot = Create(id);
    }
    if (!slot) slot = Create(id);
    if (!slot) return;
    slot->show();
    slot->raise();
    slot->activateWindow();
}

bool DataWindows::Open(int id) {
    switch (id) {
        case cmd::kStartValues:
        case cmd::kControlLinks:
        case cmd::kOutputs:
        case cmd::kManualAlarms:
        case cmd::kTimeProgram:
        case cmd::kSummerTime:
        case cmd::kInfoTexts:
        case cmd::kTexts:
        case cmd::kIdentifiers:
        case cmd::kErrorCodes:
        case cmd::kSummerBatch:
        case cmd::kCompare:
            Show(id);
            return true;
        default:
            return false;
    }
}

void DataWindows::OpenGroupTable() { Show(kGroupTable); }

void DataWindows::OpenDetectors() {
    const Installation& m = model_();
    if (DetectorPointCount(m) == 0) {
        emit messageShown(Text(117));
        return;
    }
    Show(kDetectors);
}

void DataWindows::CloseFileWindows() {
    for (auto& [id, w] : open_) {
        // The reference windows and the batch over a folder show no data of the file.
        if (id == cmd::kIdentifiers || id == cmd::kErrorCodes || id == cmd::kSummerBatch) continue;
        if (w) w->close();
    }
}

void DataWindows::DeleteAll() {
    for (auto& [id, w] : open_) delete w.data();
    open_.clear();
}

QWidget* DataWindows::Window(int id) const {
    const auto it = open_.find(id);
    return it == open_.end() ? nullptr : it->second.data();
}

}  // namespace merlux
