// The notice that the serial port is still open.
#pragma once

#include <QDialog>

namespace merlux {

// "Achtung!": the serial port is still open.
class FrmMSG : public QDialog {
    Q_OBJECT
  public:
    explicit FrmMSG(QWidget* parent = nullptr);
};

}  // namespace merlux
