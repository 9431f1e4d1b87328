/*
 * Shows the rows of a service::AlarmCounterList in a four-column checkable tree and lets the user
 * refresh, reset, invert ticks or export them. The list owns the rows and the window mirrors them,
 * with one top-level item per row in the same order. When the list reports a change through
 * onRowChanged, the window redraws that row. The check boxes are the only place rows get marked,
 * so each list action first copies every tick into the list with TakeTicks. The destructor clears
 * the callback before the owned list is destroyed.
 */
#include "app/service/FrmMGAlarm.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/data/GridExport.h"
#include "app/service/RecordPrompts.h"
#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"
#include "export/SheetExport.h"

namespace merlux {

FrmMGAlarm::FrmMGAlarm(link::PanelLink& link, const Installation& model, QWidget* parent)
    : QWidget(parent, Qt::Window),
      counters_(std::make_unique<service::AlarmCounterList>(link, model)),
      installationName_(model.header.installationName) {
    setWindowTitle(Text(935));
    auto* v = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setColumnCount(4);
    QStringList headers;
    for (int t : service::kAlarmCounterHeaders) headers << Text(t);
    list_->setHeaderLabels(headers);
    // Twips to pixels at 96 dpi: 15 twips a pixel.
    for (int c = 0; c < 4; ++c) list_->setColumnWidth(c, service::kAlarmCounterWidths[c] / 15);
    // Items are created in row order, so item index i and row index i name the same row; ShowRow
    // and TakeTicks both rely on that pairing.
    const auto& rows = counters_->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The row key is kept on the item under Qt::UserRole.
        item->setData(0, Qt::UserRole, QString::fromStdString(rows[i].key));
        ShowRow(i);
    }
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The single menu action runs InvertTicks, which flips each row's tick.
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.addAction("Alles wählen", this, &FrmMGAlarm::InvertTicks);
        menu.exec(list_->viewport()->mapToGlobal(at));
    });
    v->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(Text(940), this);
    auto* refresh = new QPushButton(Text(941), this);
    auto* reset = new QPushButton(Text(942), this);
    auto* exportButton = new QPushButton(Text(943), this);
    for (QPushButton* b : {ok, refresh, reset, exportButton}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(560, 480);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(refresh, &QPushButton::clicked, this, &FrmMGAlarm::Refresh);
    connect(reset, &QPushButton::clicked, this, &FrmMGAlarm::Reset);
    connect(exportButton, &QPushButton::clicked, this, &FrmMGAlarm::Export);
    // Set only after every item exists; ShowRow would also ignore a row without an item.
    counters_->onRowChanged = [this](size_t row) { ShowRow(row); };
}

FrmMGAlarm::~FrmMGAlarm() { counters_->onRowChanged = nullptr; }

void FrmMGAlarm::ShowRow(size_t row) {
    // A row index past the item count yields a null item, and the call does nothing.
    QTreeWidgetItem* item = list_->topLevelItem(static_cast<int>(row));
    if (!item) return;
    const service::AlarmCounterRow& r = counters_->Rows()[row];
    item->setText(0, QString::fromStdString(r.group));
    item->setText(1, QString::fromStdString(r.elements));
    item->setText(2, QString::fromStdString(r.text));
    item->setText(3, QString::fromStdString(r.count));
}

// Copies every item's check state to the list by index, so Refresh, Reset and InvertTicks leave
// the list working on the ticks the user currently sees.
void FrmMGAlarm::TakeTicks() {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        counters_->SetTicked(static_cast<size_t>(i),
                             list_->topLevelItem(i)->checkState(0) == Qt::Checked);
    }
}

void FrmMGAlarm::Refresh() {
    TakeTicks();
    counters_->Refresh();
}

void FrmMGAlarm::Reset() {
    TakeTicks();
    counters_->Reset();
}

// Each tick flips, so with 2 of 5 rows ticked the other 3 end up ticked; the new state is then
// passed to the list.
void FrmMGAlarm::InvertTicks() {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    TakeTicks();
}

void FrmMGAlarm::Export() {
    // The selected type starts as the xls sheet type; WithSheetExtension then gives the path the
    // extension of whatever filter the user picked.
    QString selected = SheetXlsType();
    const QString proposed = QDir(RecordStandardFolder())
                                 .filePath(Text(1181) + QString::fromStdString(installationName_));
    const QString path = WithSheetExtension(
        RecordPrompts::saveFileName(this, Text(1180), proposed, SheetFileFilter(), &selected),
        selected);
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty()) return;
    SheetExportContext context;
    context.installationName = installationName_;
    const SheetExportResult r = ExportTableSheet(SheetTable::AlarmCounters, path.toStdString(),
                                                 counters_->ExportRows(), context);
    // A failed export shows the exporter's error text; only a successful one offers to open the
    // file.
    if (!r.Ok()) return RecordPrompts::message(this, QString::fromStdString(r.error));
    if (RecordPrompts::question(this, "Merlux", Text(1174)))
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// F1 opens the alarm-counter help page; every other key goes to QWidget.
void FrmMGAlarm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        ShowHelpTopic("alarmzahler.html", this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace merlux
