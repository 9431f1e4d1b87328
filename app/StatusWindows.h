// The small windows the main window opens itself: the initialisation progress (FrmInit),
// the element state (FrmZustand), the notice of a still open connection (FrmMSG), the busy
// notice (FrmWarten) and the alarm counter of one group.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "link/LinkObserver.h"

namespace merlux {

// Each of the four step lines carries a mark: none, current or done.
class FrmInit : public QDialog {
    Q_OBJECT
  public:
    explicit FrmInit(QWidget* parent = nullptr);
    // Steps 1 to 4; the steps before `current` are done. 0 clears every mark.
    void SetStep(int current);
    // The marks as the handshake keeps them.
    void SetMarks(const std::array<link::StepMark, 4>& marks);
    void SetVersion(const QString& text);
    void SetDate(const QString& text);
    void SetTime(const QString& text);
    QString StepMark(int step) const;

  private:
    std::array<QLabel*, 4> marks_{};
    QLabel* version_;
    QLabel* date_;
    QLabel* time_;
};

class FrmZustand : public QDialog {
    Q_OBJECT
  public:
    explicit FrmZustand(QWidget* parent = nullptr);
    void SetElement(const QString& address);  // "GGG/EEE"
    void SetState(const QString& text);

  private:
    QLabel* element_;
    QLabel* state_;
};

// "Achtung!": the serial port is still open.
class FrmMSG : public QDialog {
    Q_OBJECT
  public:
    explicit FrmMSG(QWidget* parent = nullptr);
};

// Shown without buttons while a long list fills; closed by the command that opened it.
class FrmWarten : public QDialog {
    Q_OBJECT
  public:
    explicit FrmWarten(QWidget* parent = nullptr);
};

// The alarm counter of one detector group; "Zurücksetzen" asks the panel to reset it.
class FrmGroupAlarmCounter : public QDialog {
    Q_OBJECT
  public:
    FrmGroupAlarmCounter(int groupIndex, const QString& displayGroup, QWidget* parent = nullptr);
    int GroupIndex() const { return groupIndex_; }
    void SetCount(const QString& count);
    QString Count() const { return count_->text(); }

  signals:
    void resetRequested(int groupIndex);

  private:
    int groupIndex_;
    QLineEdit* count_;
};

}  // namespace merlux
