// The initialisation progress: the four steps of the link's handshake, then the panel's
// version, date and time.
#pragma once

#include <QDialog>
#include <QLabel>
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

}  // namespace merlux
