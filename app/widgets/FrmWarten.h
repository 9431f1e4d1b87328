// The busy notice while a long list fills.
#pragma once

#include <QDialog>

namespace merlux {

// Shown without buttons while a long list fills; closed by the command that opened it.
class FrmWarten : public QDialog {
    Q_OBJECT
  public:
    explicit FrmWarten(QWidget* parent = nullptr);
};

}  // namespace merlux
