// The programming-data window ("Programmierdaten Zentrale"): the panel's version, total
// alarm counter, clock and programming identity as the link keeps them, refreshed by the
// answers to the requests queued on opening; sets the clock (by hand or from the PC),
// resets the alarm counter and deletes the event memory after a question.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "link/PanelLink.h"
#include "service/PanelInfo.h"

namespace merlux {

class FrmProg : public QWidget, public link::LinkObserver {
    Q_OBJECT
  public:
    explicit FrmProg(link::PanelLink& link, QWidget* parent = nullptr);
    ~FrmProg() override;

    QComboBox* ClockList(service::ClockList l) const { return lists_[l]; }
    QLineEdit* CpuVersionField() const { return cpu_; }
    QLineEdit* AlarmCountField() const { return alarms_; }
    QLineEdit* FileNameField() const { return file_; }
    service::ClockSelection Selection() const;

    void TakePcTime();
    void ApplyClock();
    void ResetCounter();
    void DeleteEventMemory();

    void ValueChanged(link::PanelValue v, int index) override;

  private:
    void ShowFields();
    void Select(const service::ClockSelection& s);

    link::PanelLink& link_;
    std::array<QComboBox*, service::kClockListCount> lists_{};
    QLineEdit* cpu_;
    QLineEdit* alarms_;
    QLineEdit* progVersion_;
    QLineEdit* progDate_;
    QLineEdit* progTime_;
    QLineEdit* file_;
};

}  // namespace merlux
