/*
 * Shows the output grid of the installation and turns a row click into a cross-reference. The
 * installation tree is built once from the model at construction, and each click is looked up in
 * it. The export button reads the grid through a lambda at the moment of export, so it sees the
 * current marks and cells.
 */
#include "app/data/FrmAusgaenge.h"

#include <QHBoxLayout>

#include "app/data/GridExport.h"
#include "app/service/FrmBed.h"
#include "app/widgets/LangQt.h"

namespace merlux {

FrmAusgaenge::FrmAusgaenge(const Installation& m, QWidget* parent)
    : DataWindow("FrmAusgaenge", parent), installation_(BuildInstallationTree(m)) {
    SetCaption(202, QString::fromUtf8("Ausgänge"));
    grid_ = new DataGrid(this);
    grid_->SetGrid(shell::OutputGrid(m));
    body_->addWidget(grid_, 1);
    connect(grid_, &DataGrid::rowClicked, this, &FrmAusgaenge::ClickRow);
    connect(AddButton(181, "OK"), &QPushButton::clicked, this, &QWidget::close);
    ConnectGridExport(
        AddButton(234, "Exportieren"), this, SheetTable::Outputs,
        [this]() -> const shell::GridData& { return grid_->Model()->Grid(); },
        m.header.installationName);
    resize(1300, 600);
}

void FrmAusgaenge::ClickRow(int row) {
    // Out-of-range rows do nothing. A valid click first clears every earlier mark, so only this
    // row shows green.
    if (row < 0 || row >= grid_->Model()->rowCount()) return;
    grid_->Model()->ClearMarks();
    grid_->Model()->MarkCells(row, shell::kOutputMarkedColumnFirst, shell::kOutputMarkedColumnLast,
                              shell::kRowMarkGreen);
    const auto& cells = grid_->Model()->Grid().rows[static_cast<size_t>(row)].cells;
    const shell::OutputClick click = shell::OutputRowClick(installation_, cells);
    if (!click.lamps.empty()) {
        // The LED panel shows the lamps of that output number; one panel at a time.
        if (leds_) leds_->close();
        // Column 3 of the clicked row is passed to the LED panel as its output number.
        leds_ = new FrmBed(grid_->Model()->Cell(row, 3).toInt(), this);
        leds_->setAttribute(Qt::WA_DeleteOnClose);
        leds_->show();
        emit lampsRequested(click.lamps);
    } else if (click.node) {
        shell::TreeMarks marks;
        marks.green = {*click.node};
        marks.selected = click.node;
        marks.shownPath = click.node;
        emit treeMarksRequested(marks);
    } else if (click.notFound) {
        ShowMessage(TextOr(825, "Das Element wurde im Anlagenbaum nicht gefunden!"));
    }
}

}  // namespace merlux
