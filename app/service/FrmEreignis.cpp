/*
 * Shows an event-memory reading over the panel link. A service::EventMemoryReader does the reading
 * and reports text pieces and state changes through onAppend and onStateChanged. The window turns
 * these into a growing read-only text, a progress bar and a busy cursor. Start passes the trimmed
 * project name to the reader. Save and the close prompt hand the reader's text to SaveRecordText,
 * under a proposed name in the standard record folder.
 */
#include "app/service/FrmEreignis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"
#include "base/Text.h"

namespace merlux {

FrmEreignis::FrmEreignis(link::PanelLink& link, QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(Text(619));
    // The reader's clock callback gives the current time as "HH:mm:ss" and the date as
    // "dd.MM.yyyy" text.
    reader_ = std::make_unique<service::EventMemoryReader>(link, [] {
        const QDateTime now = QDateTime::currentDateTime();
        return link::ClockText{now.toString("HH:mm:ss").toStdString(),
                               now.toString("dd.MM.yyyy").toStdString()};
    });
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Text(621), this));
    project_ = new QLineEdit(this);
    top->addWidget(project_, 1);
    v->addLayout(top);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops fall every eight spaces of the fixed-width font.
    text_->setTabStopDistance(text_->fontMetrics().horizontalAdvance(' ') * 8);
    v->addWidget(text_, 1);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    v->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(Text(622), this);
    save_ = new QPushButton(Text(623), this);
    cancel_ = new QPushButton(Text(624), this);
    buttons->addStretch();
    for (QPushButton* b : {start_, save_, cancel_}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(720, 520);

    connect(start_, &QPushButton::clicked, this, &FrmEreignis::Start);
    connect(save_, &QPushButton::clicked, this, &FrmEreignis::Save);
    connect(cancel_, &QPushButton::clicked, this, &QWidget::close);

    reader_->onAppend = [this](const std::string& piece) {
        // The text only grows while a reading runs: append at the end, caret stays there.
        QTextCursor c = text_->textCursor();
        c.movePosition(QTextCursor::End);
        QString shown = QString::fromStdString(piece);
        shown.remove('\r');  // CR LF is one line break in the view
        c.insertText(shown);
        text_->setTextCursor(c);
        text_->ensureCursorVisible();
        // The bar moves only once the reader knows a maximum.
        if (reader_->ProgressMaximum() > 0)
            progress_->setValue(static_cast<int>(reader_->Progress()));
    };
    reader_->onStateChanged = [this] {
        const long max = reader_->ProgressMaximum();
        // The range is clamped to between 1 and 100*65535, so a maximum of 0 still gives a valid
        // 0..1 range.
        progress_->setRange(0, static_cast<int>(std::max(1L, std::min(max, 100L * 65535))));
        progress_->setValue(static_cast<int>(reader_->Progress()));
        if (reader_->Reading()) {
            // Only one override cursor is set per reading. When reading stops, every stacked
            // override cursor is removed.
            if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::BusyCursor);
        } else {
            while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        }
    };
}

FrmEreignis::~FrmEreignis() {
    // If the window is destroyed mid-reading, onStateChanged will not run again, so the busy
    // cursor is cleared here.
    if (reader_->Reading()) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void FrmEreignis::Start() {
    const std::string project = project_->text().trimmed().toStdString();
    // The text and bar are cleared only when the reader accepted the start. With no project, the
    // user is told and the focus goes back to the name field.
    if (reader_->Start(project) == service::EventMemoryReader::StartResult::NoProject) {
        RecordPrompts::message(this, Text(625));
        project_->setFocus();
        return;
    }
    text_->clear();
    progress_->setValue(0);
}

void FrmEreignis::Save() {
    // Returns silently when nothing has been read yet.
    if (reader_->Text().empty()) return;
    RecordSave how;
    how.title = Text(620);
    how.proposed = QDir(RecordStandardFolder())
                       .filePath(QString::fromStdString(reader_->ProposedFileName(TodayText())));
    SaveRecordText(this, how, reader_->Text(), reader_->Text());
}

void FrmEreignis::closeEvent(QCloseEvent* e) {
    // The reader decides whether to ask. MarkOffered is called first so the question comes only
    // once. If the user agrees, the close is cancelled and the save runs without the PDF option;
    // otherwise the window closes.
    if (reader_->AskOnClose()) {
        reader_->MarkOffered();
        if (RecordPrompts::question(this, Text(618), Text(617))) {
            e->ignore();
            RecordSave how;
            how.title = Text(620);
            how.offerPdf = false;
            how.proposed =
                QDir(RecordStandardFolder())
                    .filePath(QString::fromStdString(reader_->ProposedFileName(TodayText())));
            SaveRecordText(this, how, reader_->Text(), reader_->Text());
            return;
        }
    }
    QWidget::closeEvent(e);
}

}  // namespace merlux
