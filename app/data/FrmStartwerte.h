// "Startwerte": the panel-wide settings of the programming file, every field a read-only
// display grouped in the frames of the panel's own programming tool.
#pragma once

#include <QLabel>

#include "app/data/DataWindow.h"
#include "model/Installation.h"

namespace merlux {

class FrmStartwerte : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmStartwerte(const Installation& m, QWidget* parent = nullptr);
    // The display of the field captioned with text `caption` (object name "field<caption>"):
    // a QLineEdit, a QCheckBox, or a QWidget holding eight check boxes or four line edits.
    QWidget* Field(int caption) const;

  private:
    QLabel* path_;
};

}  // namespace merlux
