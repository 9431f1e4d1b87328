/*
 * Builds the read-only table windows. Each constructor sets its caption from a text number with a
 * default and fills a DataGrid from a shell grid builder over the installation, or from a fixed
 * reference table. It then adds an OK button that closes the window and sizes the window to its
 * columns with FitWidth, which sums the grid's column widths and so is called after the grid is
 * filled. The info-text window instead lays out read-only text fields in two columns. The
 * group-table window also gets export and print buttons, with a hidden label handed to the export.
 */
#include "app/data/TableWindows.h"

#include <QFormLayout>
#include <QGridLayout>

#include "app/data/GridExport.h"
#include "app/widgets/Icons.h"
#include "app/widgets/LangQt.h"
#include "shell/DataViews.h"
#include "shell/ReferenceTables.h"

namespace merlux {
namespace {

// The stretch factor 1 gives the grid all spare height of the body; the object name "grid" lets it
// be found by name.
DataGrid* AddGrid(QVBoxLayout* body, QWidget* parent, shell::GridData grid) {
    auto* g = new DataGrid(parent);
    g->setObjectName("grid");
    g->SetGrid(std::move(grid));
    body->addWidget(g, 1);
    return g;
}

// Width that shows every column of the grid without a scroll bar, within the screen.
void FitWidth(QWidget* window, DataGrid* grid) {
    // 40 pixels of margin on top of the columns, e.g. three columns of 100 give 340; the width is
    // capped at 1400 and the height is always set to 520.
    int w = 40;
    for (int c = 0; c < grid->Model()->columnCount(); ++c) w += grid->columnWidth(c);
    window->resize(std::min(w, 1400), 520);
}

}  // namespace

FrmUebersichtZ::FrmUebersichtZ(const Installation& m, QWidget* parent)
    : DataWindow("FrmUebersichtZ", parent) {
    SetCaption(20, "Zeitprogramm");
    grid_ = AddGrid(body_, this, shell::TimeProgramGrid(m));
    connect(AddButton(0, "OK"), &QPushButton::clicked, this, &QWidget::close);
    FitWidth(this, grid_);
}

FrmMelderTab::FrmMelderTab(const Installation& m, QWidget* parent)
    : DataWindow("FrmMelderTab", parent) {
    SetCaption(231, "Tabellenansicht Meldergruppen");
    grid_ = AddGrid(body_, this, shell::GroupTableGrid(m));
    // The label (text 232) starts hidden and sits left of the buttons; it is handed to
    // ConnectGridExport together with the export button.
    exporting_ = new QLabel(TextOr(232), this);
    exporting_->hide();
    buttons_->insertWidget(0, exporting_);
    connect(AddButton(233, "OK"), &QPushButton::clicked, this, &QWidget::close);
    // The grid is fetched through the lambda each time an export runs, so the export sees the
    // model's grid as it is then.
    ConnectGridExport(
        AddButton(234, "Exportieren"), this, SheetTable::DetectorGroups,
        [this]() -> const shell::GridData& { return grid_->Model()->Grid(); },
        m.header.installationName, exporting_);
    AddPrintButton(235, "Drucken", shell::PrintPreset::GroupTable);
    FitWidth(this, grid_);
}

FrmManAlarm::FrmManAlarm(const Installation& m, QWidget* parent)
    : DataWindow("FrmManAlarm", parent) {
    SetCaption(720, "Manuelle Alarmierung");
    grid_ = AddGrid(body_, this, shell::ManualAlarmGrid(m));
    connect(AddButton(0, "OK"), &QPushButton::clicked, this, &QWidget::close);
    FitWidth(this, grid_);
}

FrmkTexte::FrmkTexte(const Installation& m, QWidget* parent) : DataWindow("FrmkTexte", parent) {
    SetCaption(724, "Infotexte");
    auto* grid = new QGridLayout;
    // k counts from 1: the caption is text 724 + k, falling back to InfoTextCaption(k), and the
    // stored text is at index k - 1.
    for (int k = 1; k <= kInfoTextCount; ++k) {
        auto* label = new QLabel(
            TextOr(724 + k, QString::fromUtf8(InfoTextCaption(k).data(),
                                              static_cast<int>(InfoTextCaption(k).size()))),
            this);
        auto* field = new QPlainTextEdit(this);
        field->setReadOnly(true);
        QString text = QString::fromStdString(m.infoTexts[static_cast<size_t>(k - 1)]);
        // Embedded NUL characters are removed from the stored text, and at most 160 characters are
        // shown.
        text.remove(QChar(0));
        field->setPlainText(text.left(160));
        // Room for three lines of text plus 12 pixels for the frame.
        field->setFixedHeight(field->fontMetrics().lineSpacing() * 3 + 12);
        fields_[static_cast<size_t>(k - 1)] = field;
        // Two columns, each text taking a label row above a field row: k=1 gives row 0 col 0, k=2
        // row 0 col 1, k=3 row 2 col 0.
        const int row = (k - 1) / 2 * 2, col = (k - 1) % 2;
        grid->addWidget(label, row, col);
        grid->addWidget(field, row + 1, col);
    }
    body_->addLayout(grid);
    connect(AddButton(0, "OK"), &QPushButton::clicked, this, &QWidget::close);
    resize(900, 560);
}

FrmSteuerText::FrmSteuerText(const Installation& m, QWidget* parent)
    : DataWindow("FrmSteuerText", parent) {
    SetCaption(734, "Steuerungen/Alarmierungen");
    tabs_ = new QTabWidget(this);
    controls_ = new DataGrid(this);
    controls_->SetGrid(shell::ControlTextGrid(m));
    alarms_ = new DataGrid(this);
    alarms_->SetGrid(shell::AlarmTextGrid(m));
    tabs_->addTab(controls_, TextOr(735, "Steuerungen"));
    tabs_->addTab(alarms_, TextOr(736, "Alarmierungen"));
    body_->addWidget(tabs_, 1);
    connect(AddButton(742, "OK"), &QPushButton::clicked, this, &QWidget::close);
    AddPrintButton(743, "Drucken", shell::PrintPreset::None);
    // The width is fitted to the controls grid of the first tab only.
    FitWidth(this, controls_);
}

FrmKennung::FrmKennung(QWidget* parent) : DataWindow("FrmKennung", parent) {
    SetCaption(944, "Elementkennungen");
    grid_ = AddGrid(body_, this, shell::IdentifierGrid());
    // Cells of column 1 hold a number; the decoration shows the tree image of that number, drawn
    // at 24 by 24.
    grid_->Model()->SetDecoration(1, [](const QString& cell) { return TreeImage(cell.toInt()); });
    grid_->setIconSize(QSize(24, 24));
    connect(AddButton(948, "OK"), &QPushButton::clicked, this, &QWidget::close);
    // The first cell is made current so keyboard movement starts at the top.
    grid_->setCurrentIndex(grid_->model()->index(0, 0));
    FitWidth(this, grid_);
}

FrmErrCodes::FrmErrCodes(QWidget* parent) : DataWindow("FrmErrCodes", parent) {
    // The title is set directly rather than through a text number.
    setWindowTitle("Errorlisting Codes");
    grid_ = AddGrid(body_, this, shell::ErrorCodeGrid());
    connect(AddButton(0, "OK"), &QPushButton::clicked, this, &QWidget::close);
    FitWidth(this, grid_);
    // Keeps the width FitWidth chose and replaces its 520 height with 700.
    resize(width(), 700);
}

}  // namespace merlux
