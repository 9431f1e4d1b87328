// The alarm counter of one detector group as the panel answered it.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QString>

namespace merlux {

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
