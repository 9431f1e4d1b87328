/*
 * Provides the summer-time windows. SummerRows shows the start and end dates of kSummerYears years
 * for a chosen first year. FrmSommerzeit writes the chosen block into the loaded file, and
 * FrmSommerzeitBatch writes it into the programming files of a chosen folder. Both windows need a
 * year chosen in SummerRows first, since the block held there is the data to write. Both also ask
 * through the replaceable confirm function before writing. In the single-file window, a wrong-size
 * file gets one retry with any size allowed if the user agrees.
 */
#include "app/data/SummerWindows.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>

#include "app/MessageSink.h"

namespace merlux {
namespace {

// Every question from both windows goes through the common message sink with the title "Merlux".
bool AskByBox(QWidget* parent, const QString& question) {
    return Messages().Ask(parent, "Merlux", question);
}

const QString kChooseYear = QString::fromUtf8("Bitte zuerst das Jahr von Sommerzeit 1 wählen.");

}  // namespace

SummerRows::SummerRows(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(DataWindow::TextOr(714, "Jahr Sommerzeit 1:"), this), 0, 0, 1, 2);
    year_ = new QComboBox(this);
    year_->setObjectName("year");
    year_->setToolTip(QString::fromUtf8("Wählen Sie hier das Jahr von Sommerzeit 1"));
    for (int y : SummerFirstYears()) year_->addItem(QString::number(y), y);
    // No year is selected at the start, so block_ stays empty until the user picks one.
    year_->setCurrentIndex(-1);
    grid->addWidget(year_, 0, 2);
    grid->addWidget(new QLabel(DataWindow::TextOr(709, "Anfang"), this), 1, 1);
    grid->addWidget(new QLabel(DataWindow::TextOr(710, "Ende"), this), 1, 2);
    for (int i = 0; i < kSummerYears; ++i) {
        grid->addWidget(new QLabel(QString("%1.").arg(i + 1), this), i + 2, 0);
        start_[static_cast<size_t>(i)] = new QLineEdit(this);
        end_[static_cast<size_t>(i)] = new QLineEdit(this);
        // The date fields are for display only and change only through Show.
        for (QLineEdit* e : {start_[static_cast<size_t>(i)], end_[static_cast<size_t>(i)]}) {
            e->setReadOnly(true);
        }
        grid->addWidget(start_[static_cast<size_t>(i)], i + 2, 1);
        grid->addWidget(end_[static_cast<size_t>(i)], i + 2, 2);
    }
    // The chosen year is taken from the item's data, not from its text.
    connect(year_, &QComboBox::activated, this,
            [this](int index) { ChooseYear(year_->itemData(index).toInt()); });
}

void SummerRows::Show(const std::array<SummerRow, kSummerYears>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        start_[i]->setText(QString::fromStdString(rows[i].start));
        end_[i]->setText(QString::fromStdString(rows[i].end));
    }
}

void SummerRows::ChooseYear(int year) {
    std::optional<SummerBlock> block = ChooseSummerBlock(year);
    if (!block) return;  // a year without ten built-in years changes nothing
    block_ = std::move(block);
    // Selecting the item here keeps the combo box in step when ChooseYear is called from code.
    year_->setCurrentIndex(year_->findData(year));
    Show(block_->rows);
}

FrmSommerzeit::FrmSommerzeit(const Installation& m, QWidget* parent)
    : DataWindow("FrmSommerzeit", parent), path_(m.path) {
    SetCaption(708, "Sommerzeit");
    rows_ = new SummerRows(this);
    // With an image, the file's own table is shown until a year is chosen, which replaces it with
    // the built-in block; without an image the fields stay blank.
    if (m.image) rows_->Show(ReadSummerTable(m.image->Bytes()));
    body_->addWidget(rows_);
    body_->addStretch(1);
    // confirm is a public function object, so the question can be answered without a message box;
    // Update writes nothing while it is empty.
    confirm = [this](const QString& q) { return AskByBox(this, q); };
    connect(AddButton(711, "OK"), &QPushButton::clicked, this, &QWidget::close);
    connect(AddButton(712, "Dateiupdate"), &QPushButton::clicked, this, &FrmSommerzeit::Update);
    // The batch button only emits batchRequested; opening the batch window is left to whatever
    // connects that signal.
    connect(AddButton(713, "Dateiupdate(batch)"), &QPushButton::clicked, this,
            &FrmSommerzeit::batchRequested);
}

void FrmSommerzeit::Update() {
    if (!rows_->Block()) return ShowMessage(kChooseYear);
    const QString file = QString::fromStdString(path_.string());
    if (!confirm || !confirm(QString::fromUtf8("Sommerzeiten ab %1 in Datei %2 schreiben?")
                                 .arg(rows_->Block()->firstYear)
                                 .arg(file))) {
        return;
    }
    SummerWriteResult r = WriteSummerTable(path_, *rows_->Block());
    // A wrong-size result asks once more: on yes the write is repeated with anySize, on no the
    // wrong-size message itself is the one shown below.
    if (r.wrongSize &&
        confirm(QString::fromStdString(r.message) +
                QString::fromUtf8("\n\nSommerzeiten trotzdem in diese Datei schreiben?"))) {
        r = WriteSummerTable(path_, *rows_->Block(), SummerWriteOptions{.anySize = true});
    }
    ShowMessage(QString::fromStdString(r.message));
}

FrmSommerzeitBatch::FrmSommerzeitBatch(const QString& startFolder, QWidget* parent)
    : DataWindow("FrmSommerzeitBatch", parent), startFolder_(startFolder) {
    SetCaption(715, "Sommerzeiten");
    auto* row = new QHBoxLayout;
    rows_ = new SummerRows(this);
    row->addWidget(rows_);
    auto* right = new QVBoxLayout;
    QPushButton* choose =
        new QPushButton(TextOr(716, QString::fromUtf8("Verzeichnis wählen")), this);
    choose->setObjectName("chooseFolder");
    right->addWidget(choose);
    folderLabel_ = new QLabel(this);
    folderLabel_->setObjectName("folder");
    folderLabel_->setWordWrap(true);
    right->addWidget(folderLabel_);
    files_ = new QListWidget(this);
    files_->setObjectName("files");
    right->addWidget(files_, 1);
    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    right->addWidget(summary_);
    row->addLayout(right, 1);
    body_->addLayout(row, 1);
    confirm = [this](const QString& q) { return AskByBox(this, q); };
    connect(choose, &QPushButton::clicked, this, [this] {
        // The folder dialog opens at the start folder given by the creator, and cancelling leaves
        // the current folder unchanged.
        const QString folder = QFileDialog::getExistingDirectory(this, TextOr(716), startFolder_);
        if (!folder.isEmpty()) SetFolder(folder);
    });
    connect(AddButton(711, "OK"), &QPushButton::clicked, this, &QWidget::close);
    connect(AddButton(712, "Dateiupdate"), &QPushButton::clicked, this,
            &FrmSommerzeitBatch::Update);
    resize(900, 480);
}

void FrmSommerzeitBatch::SetFolder(const QString& folder) {
    folder_ = folder.toStdString();
    folderLabel_->setText(folder);
    files_->clear();
    summary_->clear();
    std::string error;
    // Only file names are listed; a listing error is shown in the summary line beside whatever
    // files were found.
    const auto files = ListProgrammingFiles(folder_, &error);
    for (const auto& f : files) files_->addItem(QString::fromStdString(f.filename().string()));
    if (!error.empty()) summary_->setText(QString::fromStdString(error));
}

void FrmSommerzeitBatch::Update() {
    if (!rows_->Block()) return ShowMessage(kChooseYear);
    // Without a folder, or with an empty listing, nothing is asked and nothing is written.
    if (folder_.empty() || files_->count() == 0) {
        return ShowMessage(
            QString::fromUtf8("Bitte zuerst ein Verzeichnis mit BIG Dateien wählen."));
    }
    if (!confirm || !confirm(QString::fromUtf8("Sommerzeiten ab %1 in %2 Dateien in %3 schreiben?")
                                 .arg(rows_->Block()->firstYear)
                                 .arg(files_->count())
                                 .arg(QString::fromStdString(folder_.string())))) {
        return;
    }
    // The list is emptied and then refilled with one green or red line per file as the batch
    // reports each one.
    files_->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The batch receives the folder, not the listed names, so the count in the question is the
    // listing's count at the moment it was asked.
    const SummerBatchResult r = WriteSummerTableBatch(
        folder_, *rows_->Block(), [this](const SummerWriteResult& one, size_t, size_t) {
            auto* item =
                new QListWidgetItem(QString::fromStdString(one.path.filename().string()) + ": " +
                                        (one.ok ? QString::fromUtf8("geschrieben")
                                                : QString::fromUtf8("nicht geschrieben – ") +
                                                      QString::fromStdString(one.message)),
                                    files_);
            item->setForeground(one.ok ? QColor(Qt::darkGreen) : QColor(Qt::red));
            // Processing non-user events after each file lets the new line appear while the batch
            // is still running.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    QApplication::restoreOverrideCursor();
    // A batch-level error replaces the counts; otherwise, e.g., 8 written and 2 failed give "8
    // Dateien aktualisiert, 2 nicht geschrieben."
    const QString summary =
        r.error.empty() ? QString::fromUtf8("%1 Dateien aktualisiert, %2 nicht geschrieben.")
                              .arg(r.Written())
                              .arg(r.Failed())
                        : QString::fromStdString(r.error);
    summary_->setText(summary);
    ShowMessage(summary);
}

}  // namespace merlux
