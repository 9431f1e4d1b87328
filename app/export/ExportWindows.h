// The export windows' host: builds "Export..." (the successor-tool export) and "XML Export"
// for the window registry (app/export/Registry.cpp) and passes their messages on.
#pragma once

#include <QObject>
#include <QWidget>

namespace merlux {

struct WindowContext;

class ExportWindows : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The window of ribbon command `id` over the context's model, not shown yet; nullptr when
    // it is not an export command. The caller has checked that a file is open.
    QWidget* Make(int id, const WindowContext& context);

  signals:
    void messageShown(const QString& text);
};

}  // namespace merlux
