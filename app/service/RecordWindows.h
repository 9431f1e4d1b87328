// The record windows' host: builds the window of a record command or a customer-text menu
// entry for the window registry (app/service/Registry.cpp), from the link, the model and
// the main window's selection of the context.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

namespace merlux {
struct WindowContext;
}

namespace merlux {

struct RecordWindowsHost {
    std::function<void(const QString&)> message;
    // The group dialog's read text for the selected group node.
    std::function<void(const QString&)> groupNodeText;
};

class RecordWindows : public QObject {
    Q_OBJECT
  public:
    RecordWindows(RecordWindowsHost host, QObject* parent);

    // The window of a ribbon record command (event memory, event log, alarm counters,
    // programming data, network logging, expert capture) or of a customer-text entry of the
    // tree menus (win::kElementText, kGroupText, kControlText, kAlarmText) for the context's
    // selection; not shown yet. nullptr for any other id, or when the selection holds
    // nothing to open (an element or group entry says so: text 1001, 1005).
    QWidget* Make(int id, const WindowContext& context);

  private:
    QWidget* ElementText(const WindowContext& c);
    QWidget* GroupText(const WindowContext& c);
    QWidget* OutputText(const WindowContext& c, bool alarm);
    void Say(const QString& text) const;

    RecordWindowsHost host_;
};

}  // namespace merlux
