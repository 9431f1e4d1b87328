// The state of one element as the panel answered it.
#pragma once

#include <QDialog>
#include <QLabel>

namespace merlux {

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

}  // namespace merlux
