/*
 * Shows the detector overview as a formatted list or, when switched, as a table, and reads each
 * detector's quiescent value over the link into the table. Both views are built lazily. Showing
 * the window starts a half-second single-shot timer that calls BuildNow, and every action that
 * needs the data calls BuildNow first, which does the work only once. A quiescent-value read runs
 * as a DetectorBatch subscribed to the service link's answers. StopReading unsubscribes and drops
 * it, and switching to the list, closing and destruction each call StopReading.
 */
#include "app/data/FrmMelder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTextCursor>

#include "app/export/FrmExportMelderAuswahl.h"
#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"
#include "shell/DetectorOverview.h"

namespace merlux {

FrmMelder::FrmMelder(const Installation& m, QWidget* parent)
    : DataWindow("FrmMelder", parent), model_(m) {
    setWindowTitle(QString::fromStdString(shell::DetectorOverviewCaption(m)));
    list_ = new QTextEdit(this);
    list_->setObjectName("list");
    list_->setReadOnly(true);
    // Tab stops are twelve 'x' widths apart in the list's font, so tabs in the text land at fixed
    // positions.
    list_->setTabStopDistance(list_->fontMetrics().horizontalAdvance(QString(12, 'x')));
    body_->addWidget(list_, 1);
    table_ = new DataGrid(this);
    table_->setObjectName("table");
    table_->hide();
    body_->addWidget(table_, 1);

    auto* status = new QHBoxLayout;
    withGroups_ = new QCheckBox(TextOr(224, "Mit Meldergruppe"), this);
    withGroups_->setChecked(true);
    status->addWidget(withGroups_);
    progressCaption_ = new QLabel(TextOr(225, "Fortschritt:"), this);
    progressLabel_ = new QLabel("0/0", this);
    progressLabel_->setObjectName("progress");
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    status->addWidget(progressCaption_);
    status->addWidget(progressLabel_);
    status->addWidget(progress_, 1);
    elementLabel_ = new QLabel(this);
    elementLabel_->setObjectName("element");
    status->addWidget(elementLabel_);
    body_->addLayout(status);
    // The progress caption and bar appear only once a read starts; the count label and element
    // label stay visible.
    for (QWidget* w : {static_cast<QWidget*>(progressCaption_), static_cast<QWidget*>(progress_)}) {
        w->hide();
    }

    QPushButton* open = AddButton(215, QString::fromUtf8("Öffnen"));
    QPushButton* save = AddButton(216, "Speichern");
    QPushButton* table = AddButton(217, "Tabelle");
    QPushButton* exportButton = AddButton(218, "Export");
    exportButton->setObjectName("export");
    connect(exportButton, &QPushButton::clicked, this, &FrmMelder::OpenExportChoice);
    QPushButton* list = AddButton(221, "Liste");
    quiescent_ = AddButton(222, "Ruhewert");
    // The Ruhewert button is shown only with the table, whose column 5 it fills.
    quiescent_->hide();
    AddPrintButton(220, "Drucken", shell::PrintPreset::None);
    QPushButton* ok = AddButton(219, "OK");
    connect(open, &QPushButton::clicked, this, [this] {
        // Puts the chosen file's name at the caret of the list.
        const QString file =
            QFileDialog::getOpenFileName(this, TextOr(608, QString::fromUtf8("Datei öffnen")));
        if (!file.isEmpty()) list_->textCursor().insertText(file);
    });
    connect(save, &QPushButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, TextOr(216, "Speichern"), {}, "Rich Text (*.rtf)");
        // A name without the .rtf ending in any letter case gets the ending appended: "liste"
        // becomes "liste.rtf", while "LISTE.RTF" stays as it is.
        if (!file.isEmpty())
            Save(file.endsWith(".rtf", Qt::CaseInsensitive) ? file : file + ".rtf");
    });
    connect(table, &QPushButton::clicked, this, &FrmMelder::ShowTable);
    connect(list, &QPushButton::clicked, this, &FrmMelder::ShowList);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(quiescent_, &QPushButton::clicked, this, &FrmMelder::ReadQuiescentValues);
    connect(withGroups_, &QCheckBox::toggled, this, [this] {
        // Before the first build, the checkbox only sets the option. After it, a toggle rebuilds
        // the list but not the table.
        if (built_) BuildList();
    });
    buildTimer_.setSingleShot(true);
    buildTimer_.setInterval(500);
    connect(&buildTimer_, &QTimer::timeout, this, &FrmMelder::BuildNow);
    resize(900, 650);
}

void FrmMelder::showEvent(QShowEvent* event) {
    DataWindow::showEvent(event);
    if (!built_) buildTimer_.start();
}

FrmExportMelderAuswahl* FrmMelder::OpenExportChoice() {
    if (!exportChoice_) {
        // Built first so the table the export reads has rows. The choice window fetches the rows
        // through the lambda when it exports, and its messages are passed on as this window's.
        BuildNow();
        exportChoice_ = new FrmExportMelderAuswahl(
            [this] { return table_->Model()->Grid().SheetRows(); }, model_.header.installationName,
            RecordStandardFolder(), this);
        exportChoice_->setAttribute(Qt::WA_DeleteOnClose);
        connect(exportChoice_, &DataWindow::messageShown, this, &DataWindow::messageShown);
    }
    exportChoice_->show();
    exportChoice_->raise();
    return exportChoice_;
}

void FrmMelder::BuildNow() {
    // Returns at once after the first run, so the timer, export, table, save and read can each
    // call it. Stopping the timer drops a timeout still pending.
    if (built_) return;
    built_ = true;
    buildTimer_.stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildList();
    table_->SetGrid(shell::DetectorTableGrid(model_));
    // The label shows zero out of the table's row count until a read reports progress.
    progressLabel_->setText(QString("0/%1").arg(table_->Model()->rowCount()));
    QApplication::restoreOverrideCursor();
}

void FrmMelder::BuildList() {
    document_ = shell::DetectorListDocument(model_, withGroups_->isChecked());
    list_->clear();
    QTextCursor cursor(list_->document());
    bool first = true;
    for (const RichParagraph& p : document_.paragraphs) {
        // A new block is opened before each paragraph except the first, so the list starts without
        // an empty line.
        if (!first) cursor.insertBlock();
        first = false;
        for (const RichRun& r : p) {
            QTextCharFormat f;
            f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
            f.setFontPointSize(r.pointSize);
            QString text = QString::fromStdString(r.text);
            text.remove(QChar(0));
            cursor.insertText(text, f);
        }
    }
    list_->moveCursor(QTextCursor::Start);
}

void FrmMelder::ShowTable() {
    BuildNow();
    list_->hide();
    table_->show();
    quiescent_->show();
}

void FrmMelder::ShowList() {
    StopReading();
    table_->hide();
    quiescent_->hide();
    list_->show();
}

bool FrmMelder::Save(const QString& path) {
    BuildNow();
    const std::string error = SaveRtf(document_, path.toStdString());
    if (!error.empty()) {
        ShowMessage(QString::fromStdString(error));
        return false;
    }
    return true;
}

void FrmMelder::ReadQuiescentValues() {
    // Without the service link, or with its port closed, text 1143 is shown and nothing else
    // happens.
    if (!services_ || !services_->PortOpen()) return ShowMessage(TextOr(1143));
    StopReading();
    BuildNow();
    const int rows = table_->Model()->rowCount();
    // Column 5 of every row is cleared, so values from an earlier read do not stand beside new
    // ones.
    for (int r = 0; r < rows; ++r) table_->Model()->SetCell(r, 5, "");
    // The bar runs over row indexes: 40 rows give a range of 0 to 39, and an empty table gives 0
    // to 0 rather than 0 to -1.
    progress_->setRange(0, std::max(0, rows - 1));
    progress_->setValue(0);
    progressLabel_->setText(QString("0/%1").arg(rows));
    progressCaption_->show();
    progress_->show();
    service::DetectorBatch::Events events;
    events.stored = [this](size_t row, const std::string& text) {
        table_->Model()->SetCell(static_cast<int>(row), 5, text);
        progress_->setValue(static_cast<int>(row));
    };
    events.progress = [this](int answered, int total, long group, int element) {
        progressLabel_->setText(QString("%1/%2").arg(answered).arg(total));
        elementLabel_->setText(QString("%1/%2").arg(group).arg(element));
    };
    events.finished = [this] {
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    };
    batch_ = std::make_unique<service::DetectorBatch>(
        model_, [this](const link::CommandTelegram& c) { return services_->Send(c); },
        std::move(events));
    // Only quiescent-value answers reach the batch; its telegrams go out through the service
    // link's Send.
    services_->Subscribe(batch_.get(), {service::AnswerKind::QuiescentValue});
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // A batch that fails to start is dropped at once.
    if (!batch_->Start()) StopReading();
}

void FrmMelder::StopReading() {
    if (!batch_) return;
    // The batch is unsubscribed before it is stopped and destroyed, so no answer reaches a freed
    // batch.
    if (services_) services_->Unsubscribe(batch_.get());
    batch_->Stop();
    batch_.reset();
}

FrmMelder::~FrmMelder() { StopReading(); }

void FrmMelder::closeEvent(QCloseEvent* event) {
    // "OK" and the close command end the reading; later answers go nowhere.
    StopReading();
    DataWindow::closeEvent(event);
}

}  // namespace merlux
