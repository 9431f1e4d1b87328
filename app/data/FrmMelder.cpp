#include "app/data/FrmMelder.h"

#include <QApplication>
#include <QFileDialog>
#include <QTextCursor>

#include "app/LangQt.h"
#include "shell/DetectorOverview.h"

namespace merlux {

FrmMelder::FrmMelder(const Installation& m, QWidget* parent)
    : DataWindow("FrmMelder", parent), model_(m) {
    setWindowTitle(QString::fromStdString(shell::DetectorOverviewCaption(m)));
    list_ = new QTextEdit(this);
    list_->setObjectName("list");
    list_->setReadOnly(true);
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
    body_->addLayout(status);
    for (QWidget* w : {static_cast<QWidget*>(progressCaption_), static_cast<QWidget*>(progress_)}) {
        w->hide();
    }

    QPushButton* open = AddButton(215, QString::fromUtf8("Öffnen"));
    QPushButton* save = AddButton(216, "Speichern");
    QPushButton* table = AddButton(217, "Tabelle");
    AddLaterButton(218, "Export");
    QPushButton* list = AddButton(221, "Liste");
    quiescent_ = AddButton(222, "Ruhewert");
    quiescent_->hide();
    AddLaterButton(220, "Drucken");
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
        if (!file.isEmpty())
            Save(file.endsWith(".rtf", Qt::CaseInsensitive) ? file : file + ".rtf");
    });
    connect(table, &QPushButton::clicked, this, &FrmMelder::ShowTable);
    connect(list, &QPushButton::clicked, this, &FrmMelder::ShowList);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(quiescent_, &QPushButton::clicked, this, &FrmMelder::ReadQuiescentValues);
    connect(withGroups_, &QCheckBox::toggled, this, [this] {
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

void FrmMelder::BuildNow() {
    if (built_) return;
    built_ = true;
    buildTimer_.stop();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuildList();
    table_->SetGrid(shell::DetectorTableGrid(model_));
    progressLabel_->setText(QString("0/%1").arg(table_->Model()->rowCount()));
    QApplication::restoreOverrideCursor();
}

void FrmMelder::BuildList() {
    document_ = shell::DetectorListDocument(model_, withGroups_->isChecked());
    list_->clear();
    QTextCursor cursor(list_->document());
    bool first = true;
    for (const RichParagraph& p : document_.paragraphs) {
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
    if (!portOpen || !portOpen()) return ShowMessage(TextOr(1143));
    NotAvailableYet(quiescent_->text());
}

}  // namespace merlux
