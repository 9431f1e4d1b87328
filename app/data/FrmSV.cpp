/*
 * Builds the control-link window from the installation with one BuildControlLinkView call: a combo
 * box of the free link numbers, a total text and a grid. A click on a row marks that row's linked
 * columns green. It also emits the installation-tree marks that the row's cells name, and the main
 * window applies them. The tree built from the installation in the constructor stays in the
 * window, so each click resolves its cells against that tree alone.
 */
#include "app/data/FrmSV.h"

#include <QHBoxLayout>

#include "app/data/GridExport.h"
#include "app/widgets/LangQt.h"

namespace merlux {

FrmSV::FrmSV(const Installation& m, QWidget* parent)
    : DataWindow("FrmSV", parent), installation_(BuildInstallationTree(m)) {
    SetCaption(806, "Steuerverknüpfungen");
    shell::ControlLinkView view = shell::BuildControlLinkView(m);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(TextOr(1405, QString::fromUtf8("Steuerverknüpfungen frei:")), this));
    freeLinks_ = new QComboBox(this);
    freeLinks_->setObjectName("freeLinks");
    QStringList free;
    free.reserve(static_cast<int>(view.freeLinks.size()));
    for (int n : view.freeLinks) free << QString::number(n);
    freeLinks_->addItems(free);
    top->addWidget(freeLinks_);
    top->addStretch(1);
    total_ = new QLabel(QString::fromStdString(view.totalText), this);
    top->addWidget(total_);
    body_->addLayout(top);
    grid_ = new DataGrid(this);
    grid_->SetGrid(std::move(view.grid));
    body_->addWidget(grid_, 1);
    connect(grid_, &DataGrid::rowClicked, this, &FrmSV::ClickRow);
    connect(AddButton(181, "OK"), &QPushButton::clicked, this, &QWidget::close);
    AddPrintButton(235, "Drucken", shell::PrintPreset::ControlLinks);
    ConnectGridExport(
        AddButton(234, "Exportieren"), this, SheetTable::ControlLinks,
        [this]() -> const shell::GridData& { return grid_->Model()->Grid(); },
        m.header.installationName);
    resize(1200, 600);
}

void FrmSV::ClickRow(int row) {
    // Rows outside the model, whether negative or past the end, are ignored before anything is
    // marked or emitted.
    if (row < 0 || row >= grid_->Model()->rowCount()) return;
    // Earlier marks are cleared first, so only the clicked row stays green.
    grid_->Model()->ClearMarks();
    grid_->Model()->MarkCells(row, shell::kLinkMarkedColumnFirst, shell::kLinkMarkedColumnLast,
                              shell::kRowMarkGreen);
    const auto& cells = grid_->Model()->Grid().rows[static_cast<size_t>(row)].cells;
    emit treeMarksRequested(shell::LinkRowMarks(installation_, cells));
}

}  // namespace merlux
