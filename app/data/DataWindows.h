// The main window's door to the data windows: opens the window of a ribbon command or side
// button (one instance each, raised when already open), closes those that show the file's
// data when another file is loaded, and passes on what a window asks of the main window
// (tree marks, messages). Until the window registry takes over, the main window hands it
// the commands its own dispatch does not know.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "model/Installation.h"
#include "shell/DataViews.h"
#include "shell/PrintPresenter.h"

namespace merlux {
namespace service {
class ServiceLink;
}

class DataWindows : public QObject {
    Q_OBJECT
  public:
    // `model` and `standardPath` are asked each time a window opens.
    DataWindows(QWidget* mainWindow, std::function<const Installation&()> model,
                std::function<QString()> standardPath);

    // Opens the data window of ribbon command `id`; false when the command is not one of
    // them. The caller has checked the command's precondition.
    bool Open(int id);
    // "Gruppen": the group table.
    void OpenGroupTable();
    // "Melder": the detector overview; text 117 when the installation has no elements.
    void OpenDetectors();
    // Closes every window that shows the open file's data (a new file is loading).
    void CloseFileWindows();
    // Deletes every window at once (the main window goes; the service door goes with it).
    void DeleteAll();
    // The open window of command `id` (kDetectors, kGroupTable for the side buttons).
    QWidget* Window(int id) const;
    void SetServices(service::ServiceLink* services) { services_ = services; }

    static constexpr int kGroupTable = -1;
    static constexpr int kDetectors = -2;

  signals:
    void treeMarksRequested(const shell::TreeMarks& marks);
    void messageShown(const QString& text);
    void printRequested(shell::PrintPreset preset);

  private:
    QWidget* Create(int id);
    void Show(int id);

    QWidget* main_;
    std::function<const Installation&()> model_;
    std::function<QString()> standardPath_;
    service::ServiceLink* services_ = nullptr;
    std::map<int, QPointer<QWidget>> open_;
};

}  // namespace merlux
