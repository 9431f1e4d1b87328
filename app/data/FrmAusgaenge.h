// The output window "Ausgänge" (an ASCII class name so that every tool handles it). A click
// on a row cross-references it: an element output marks its node in the installation tree,
// an output of the panel lights the LED panel.
#pragma once

#include <QLabel>
#include <QPointer>
#include <vector>

#include "app/data/DataWindow.h"
#include "app/service/FrmBed.h"
#include "app/widgets/DataGrid.h"
#include "model/Installation.h"
#include "model/OverviewTrees.h"
#include "shell/DataViews.h"

namespace merlux {

// "Ausgänge".
class FrmAusgaenge : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmAusgaenge(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }
    void ClickRow(int row);
    // The LED panel a click on a panel output opened (nullptr before).
    FrmBed* Leds() const { return leds_; }

  signals:
    // A panel output: the LED panel is shown with these lamps lit.
    void lampsRequested(const std::vector<shell::Lamp>& lamps);
    // An element output: its node in the installation tree is selected and turns green.
    void treeMarksRequested(const shell::TreeMarks& marks);

  private:
    Tree installation_;
    DataGrid* grid_;
    QPointer<FrmBed> leds_;
};

}  // namespace merlux
