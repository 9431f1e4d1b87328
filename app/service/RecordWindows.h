// The record windows as the main window opens them: one instance per command (choosing it
// again raises the open one), the customer-text dialogs from the tree menus, and the online
// windows closed when the link ends or is rebuilt for another file.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

#include "link/PanelLink.h"
#include "model/Installation.h"

namespace merlux::app {

struct RecordWindowsHost {
    std::function<link::PanelLink*()> link;  // the current link, or nullptr
    std::function<const Installation&()> model;
    std::function<std::string()> comPort;  // the program's COM port setting
    std::function<void(const QString&)> message;
    // The group dialog's read text for the selected group node.
    std::function<void(const QString&)> groupNodeText;
};

class RecordWindows : public QObject {
    Q_OBJECT
  public:
    RecordWindows(RecordWindowsHost host, QWidget* parent);

    // The ribbon's record commands (event memory, event log, alarm counters, programming
    // data, network logging, expert capture); false for any other command.
    bool Open(int command);
    // The customer-text dialogs. Element: stored group index and element number (0: the
    // node holds no element), the node's text and its first child's text.
    void OpenElementText(int groupIndex, int element, const QString& nodeText,
                         const QString& childText);
    void OpenGroupText(int groupIndex);
    void OpenOutputText(bool alarm, long shown);
    // The programming-data window (also the "Info Zentrale" button).
    void OpenProgrammingData();

    // The link ended (`linkGoes` false) or is about to be replaced: the windows bound to it
    // close.
    void CloseOnline(bool linkGoes);
    QWidget* Window(int command) const;

  private:
    QWidget* Show(int command, QWidget* w, bool online);

    RecordWindowsHost host_;
    QWidget* parent_;
    std::map<int, QPointer<QWidget>> open_;
    std::map<int, bool> online_;
};

// Ids of the customer-text dialogs beside the ribbon's commands.
inline constexpr int kRecordElementText = 1106, kRecordGroupText = 1107, kRecordControlText = 1108,
                     kRecordAlarmText = 1109;

}  // namespace merlux::app
