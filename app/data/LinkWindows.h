// The control-link window `FrmSV` and the output window `FrmAusgaenge` (the programming
// file's "Ausgänge"; an ASCII class name so that every tool handles it). A click on a row
// cross-references it: the installation tree marks the nodes it names, an output of the
// panel lights the LED panel. The main window applies the marks it is told.
#pragma once

#include <QComboBox>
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

// "Ausgänge".
class FrmAusgaenge : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmAusgaenge(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }
    void ClickRow(int row);
    // The LED panel a click on a panel output opened (nullptr before).
    app::FrmBed* Leds() const { return leds_; }

  signals:
    // A panel output: the LED panel is shown with these lamps lit.
    void lampsRequested(const std::vector<shell::Lamp>& lamps);
    // An element output: its node in the installation tree is selected and turns green.
    void treeMarksRequested(const shell::TreeMarks& marks);

  private:
    Tree installation_;
    DataGrid* grid_;
    QPointer<app::FrmBed> leds_;
};

}  // namespace merlux
