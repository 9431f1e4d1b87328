// The data windows' host: builds the data window of a command over the loaded file for the
// window registry (app/data/Registry.cpp) and passes on what a window asks of the main
// window (tree marks, messages, the print selection, another window).
#pragma once

#include <QObject>
#include <QWidget>

#include "shell/DataViews.h"
#include "shell/PrintPresenter.h"

namespace merlux {
namespace service {
class ServiceLink;
}
struct WindowContext;

class DataWindows : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The data window of ribbon command or window id `id` (win::kGroupTable,
    // win::kDetectorOverview) over the context's model, not shown yet; nullptr when `id` is
    // not one of them or the window cannot open (the detector overview of an installation
    // without elements: text 117 said). The caller has checked the command's precondition.
    QWidget* Make(int id, const WindowContext& context);
    void SetServices(service::ServiceLink* services) { services_ = services; }

  signals:
    void treeMarksRequested(const shell::TreeMarks& marks);
    void messageShown(const QString& text);
    void printRequested(shell::PrintPreset preset);
    // A window asks for another one (the summer-time window's batch button).
    void windowRequested(int id);

  private:
    service::ServiceLink* services_ = nullptr;
};

}  // namespace merlux
