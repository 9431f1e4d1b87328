// The main window's door to the export windows: "Export..." opens the successor-tool
// export, "XML Export" the XML export; one instance each, closed when another file loads.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

#include "model/Installation.h"

namespace merlux {

class ExportWindows : public QObject {
    Q_OBJECT
  public:
    ExportWindows(QWidget* mainWindow, std::function<const Installation&()> model,
                  std::function<QString()> standardPath);

    // Opens the window of ribbon command `id`; false when it is not an export command. The
    // caller has checked that a file is open.
    bool Open(int id);
    void CloseFileWindows();
    QWidget* Window(int id) const;

  signals:
    void messageShown(const QString& text);

  private:
    QWidget* main_;
    std::function<const Installation&()> model_;
    std::function<QString()> standardPath_;
    std::map<int, QPointer<QWidget>> open_;
};

}  // namespace merlux
