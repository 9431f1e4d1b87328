/*
 * Builds the event-log window around a service::EventLog: each category check box and the
 * duplicate filter pass their state straight to the log, and the log pushes text and the alarm
 * count back through the onLine and onAlarmCount callbacks. Start, clear, save and close act on
 * the log and the text view together.
 */
#include "app/service/FrmInspektion.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/service/RecordPrompts.h"
#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"
#include "base/Text.h"

namespace merlux {

FrmInspektion::FrmInspektion(link::PanelLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window), log_(std::make_unique<service::EventLog>(link)) {
    setWindowTitle(Text(639));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* frame = new QGroupBox(Text(640), this);
    auto* fv = new QVBoxLayout(frame);
    for (const service::EventLogCategory& c : service::kEventLogCategories) {
        auto* box = new QCheckBox(Text(c.caption), frame);
        // Keyed by category so CategoryBox can look up the box of a given category.
        boxes_[c.category] = box;
        fv->addWidget(box);
        connect(box, &QCheckBox::toggled, this,
                [this, cat = c.category](bool on) { log_->SetCategory(cat, on); });
    }
    top->addWidget(frame);
    auto* side = new QVBoxLayout;
    filter_ = new QCheckBox(Text(642), this);
    connect(filter_, &QCheckBox::toggled, this, [this](bool on) { log_->SetFilterDuplicates(on); });
    side->addWidget(filter_);
    alarms_ = new QLabel(Text(647) + " 0", this);
    side->addWidget(alarms_);
    side->addStretch();
    top->addLayout(side);
    top->addStretch();
    v->addLayout(top);
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    v->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton(Text(648), this);
    auto* clear = new QPushButton(Text(649), this);
    auto* save = new QPushButton(Text(650), this);
    auto* cancel = new QPushButton(Text(651), this);
    for (QPushButton* b : {start_, clear, save, cancel}) buttons->addWidget(b);
    v->addLayout(buttons);
    resize(640, 520);

    connect(start_, &QPushButton::clicked, this, [this] {
        log_->Start();
        // Start is disabled after the first click, and no code here enables it again.
        start_->setEnabled(false);
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        // The log and the view are emptied together so the saved text matches what is shown.
        log_->Clear();
        text_->clear();
    });
    connect(save, &QPushButton::clicked, this, &FrmInspektion::Save);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    log_->onLine = [this](const std::string& line) {
        // Each line is inserted as it comes at the end of the text, with no separator added, and
        // scrolled into view.
        QTextCursor c = text_->textCursor();
        c.movePosition(QTextCursor::End);
        c.insertText(QString::fromStdString(line));
        text_->setTextCursor(c);
        text_->ensureCursorVisible();
    };
    log_->onAlarmCount = [this](long n) { alarms_->setText(Text(647) + " " + QString::number(n)); };
}

FrmInspektion::~FrmInspektion() {
    // Both callbacks capture this and are cleared so the log cannot call into a destroyed window.
    log_->onLine = nullptr;
    log_->onAlarmCount = nullptr;
}

void FrmInspektion::Save() {
    // An empty log saves nothing; the proposed name is the window title, today's date and ".rtf",
    // with PDF not offered.
    if (log_->Text().empty()) return;
    RecordSave how;
    how.title = Text(650);
    how.offerPdf = false;
    how.proposed = QDir(RecordStandardFolder())
                       .filePath(Text(639) + " " + QString::fromStdString(TodayText()) + ".rtf");
    SaveRecordText(this, how, log_->Text(), log_->Text());
}

void FrmInspektion::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        // F1 opens the event-log help topic instead of reaching the base class.
        ShowHelpTopic("Ereignisprotokoll.html", this);
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace merlux
