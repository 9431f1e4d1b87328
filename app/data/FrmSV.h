// The control-link window "Steuerverknüpfungen". A click on a row cross-references it: the
// installation tree marks the nodes it names; the main window applies the marks it is told.
#pragma once

#include <QComboBox>
#include <QLabel>

#include "app/data/DataWindow.h"
#include "app/widgets/DataGrid.h"
#include "model/Installation.h"
#include "model/OverviewTrees.h"
#include "shell/DataViews.h"

namespace merlux {

// "Steuerverknüpfungen".
class FrmSV : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmSV(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }
    QComboBox* FreeLinks() const { return freeLinks_; }
    QLabel* Total() const { return total_; }
    // A click on grid row `row`, as the mouse gives it.
    void ClickRow(int row);

  signals:
    // The installation tree's nodes to mark (red: the source, green: the target).
    void treeMarksRequested(const shell::TreeMarks& marks);

  private:
    Tree installation_;
    DataGrid* grid_;
    QComboBox* freeLinks_;
    QLabel* total_;
};

}  // namespace merlux
