// The splash window (one second at start) and the about window.
#pragma once

#include <QDialog>
#include <QWidget>

namespace merlux {

// Shows the program picture, the liability notice and text 1148 + version.
QWidget* CreateSplash();

class FrmInfo : public QDialog {
    Q_OBJECT
  public:
    explicit FrmInfo(QWidget* parent = nullptr);
};

}  // namespace merlux
