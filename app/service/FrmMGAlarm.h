// The alarm-counter list ("Alarmzählerübersicht"): the detector groups with their element
// count, text and alarm count; reads and resets the ticked rows, inverts the ticks from
// the context menu and exports the list as a spreadsheet.
#pragma once

#include <QTreeWidget>
#include <QWidget>
#include <memory>

#include "service/AlarmCounters.h"

namespace merlux {

class FrmMGAlarm : public QWidget {
    Q_OBJECT
  public:
    FrmMGAlarm(link::PanelLink& link, const Installation& model, QWidget* parent = nullptr);
    ~FrmMGAlarm() override;

    QTreeWidget* List() const { return list_; }
    const service::AlarmCounterList& Counters() const { return *counters_; }
    void Refresh();
    void Reset();
    void InvertTicks();
    void Export();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void TakeTicks();
    void ShowRow(size_t row);

    std::unique_ptr<service::AlarmCounterList> counters_;
    std::string installationName_;
    QTreeWidget* list_;
};

}  // namespace merlux
