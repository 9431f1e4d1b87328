/*
 * Shows the panel's information fields and edits its clock through one combo box per
 * service::ClockList. The values come from the link's cached values. The constructor fills the
 * fields, subscribes and sends the opening requests. After that, each ValueChanged either
 * re-selects the clock lists, for the panel clock, or refreshes every text field. Each button
 * becomes command telegrams built by service functions and sent over the link: setting the clock,
 * resetting the alarm counter, and deleting the event memory after a yes/no question. The
 * destructor unsubscribes.
 */
#include "app/service/FrmProg.h"

#include <QDate>
#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/service/RecordPrompts.h"
#include "app/widgets/LangQt.h"

namespace merlux {
namespace {

// Every field in this window is display-only.
QLineEdit* Field(QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setReadOnly(true);
    return f;
}

}  // namespace

FrmProg::FrmProg(link::PanelLink& link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link) {
    setWindowTitle(Text(971));
    auto* v = new QVBoxLayout(this);

    auto* info = new QGroupBox(Text(972), this);
    auto* fi = new QFormLayout(info);
    cpu_ = Field(info);
    alarms_ = Field(info);
    auto* reset = new QPushButton(Text(975), info);
    auto* alarmRow = new QHBoxLayout;
    alarmRow->addWidget(alarms_);
    alarmRow->addWidget(reset);
    fi->addRow(Text(973), cpu_);
    fi->addRow(Text(974), alarmRow);
    v->addWidget(info);

    auto* clock = new QGroupBox(Text(976), this);
    auto* gc = new QGridLayout(clock);
    // Column l holds list l: its caption in row 0 and its combo box in row 1. Each list starts
    // with no selection (-1) until a clock value selects an entry.
    for (int l = 0; l < service::kClockListCount; ++l) {
        const auto list = static_cast<service::ClockList>(l);
        lists_[l] = new QComboBox(clock);
        for (const std::string& e : service::ClockEntries(list)) {
            lists_[l]->addItem(QString::fromStdString(e));
        }
        lists_[l]->setCurrentIndex(-1);
        gc->addWidget(new QLabel(Text(service::ClockCaption(list)), clock), 0, l);
        gc->addWidget(lists_[l], 1, l);
    }
    auto* pcTime = new QPushButton(Text(983), clock);
    auto* apply = new QPushButton(Text(984), clock);
    // The two clock buttons share row 2, each spanning three columns, starting at columns 0 and 3.
    gc->addWidget(pcTime, 2, 0, 1, 3);
    gc->addWidget(apply, 2, 3, 1, 3);
    v->addWidget(clock);

    auto* prog = new QGroupBox(Text(985), this);
    auto* fp = new QFormLayout(prog);
    progVersion_ = Field(prog);
    progDate_ = Field(prog);
    progTime_ = Field(prog);
    file_ = Field(prog);
    fp->addRow(Text(986), progVersion_);
    fp->addRow(Text(987), progDate_);
    fp->addRow(Text(988), progTime_);
    fp->addRow(Text(989), file_);
    v->addWidget(prog);

    auto* buttons = new QHBoxLayout;
    auto* erase = new QPushButton(Text(990), this);
    auto* ok = new QPushButton(Text(991), this);
    buttons->addWidget(erase);
    buttons->addStretch();
    buttons->addWidget(ok);
    v->addLayout(buttons);

    connect(reset, &QPushButton::clicked, this, &FrmProg::ResetCounter);
    connect(pcTime, &QPushButton::clicked, this, &FrmProg::TakePcTime);
    connect(apply, &QPushButton::clicked, this, &FrmProg::ApplyClock);
    connect(erase, &QPushButton::clicked, this, &FrmProg::DeleteEventMemory);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    // The fields and clock are first shown from the cached values. The window then subscribes
    // before sending the opening requests, so the answers to those requests reach ValueChanged.
    ShowFields();
    // The current selection is passed in as the base that SelectionFromPanel works from.
    Select(service::SelectionFromPanel(link_.Values().panelClock, Selection()));
    link_.Subscribe(this);
    // Which opening requests are sent depends on the CPU version text already cached.
    for (const link::CommandTelegram& c : service::OpeningRequests(link_.Values().cpuVersionText)) {
        link_.Send(c);
    }
}

FrmProg::~FrmProg() { link_.Unsubscribe(this); }

service::ClockSelection FrmProg::Selection() const {
    service::ClockSelection s{};
    // A list with no selection contributes -1.
    for (int l = 0; l < service::kClockListCount; ++l) s[l] = lists_[l]->currentIndex();
    return s;
}

void FrmProg::Select(const service::ClockSelection& s) {
    for (int l = 0; l < service::kClockListCount; ++l) {
        // Only lists whose index differs are set, which avoids needless currentIndexChanged
        // signals.
        if (lists_[l]->currentIndex() != s[l]) lists_[l]->setCurrentIndex(s[l]);
    }
}

void FrmProg::ShowFields() {
    const service::PanelInfoFields f = service::FieldsFrom(link_.Values());
    // The version field keeps a known version; it is filled while empty or "0.0".
    if (cpu_->text().isEmpty() || cpu_->text() == "0.0")
        cpu_->setText(QString::fromStdString(f.cpuVersion));
    // Every field except the version is overwritten on each call.
    alarms_->setText(QString::fromStdString(f.alarmCount));
    progVersion_->setText(QString::fromStdString(f.progVersion));
    progDate_->setText(QString::fromStdString(f.progDate));
    progTime_->setText(QString::fromStdString(f.progTime));
    file_->setText(QString::fromStdString(f.fileName));
}

// The index is not used. A panel-clock change only moves the clock selection; any other value
// refreshes all text fields.
void FrmProg::ValueChanged(link::PanelValue v, int) {
    if (v == link::PanelValue::PanelClock) {
        Select(service::SelectionFromPanel(link_.Values().panelClock, Selection()));
    } else {
        ShowFields();
    }
}

void FrmProg::TakePcTime() {
    const QDateTime now = QDateTime::currentDateTime();
    // The PC time is passed as "dd.MM.yyyy" and "HH:mm:ss" texts, plus Qt's day of week (1 is
    // Monday, 7 is Sunday), on top of the current selection.
    Select(service::SelectionFromPc(now.toString("dd.MM.yyyy").toStdString(),
                                    now.toString("HH:mm:ss").toStdString(), now.date().dayOfWeek(),
                                    Selection()));
}

void FrmProg::ApplyClock() {
    // Sends, in order, the commands ClockCommands builds from the current selection; nothing is
    // sent until the user presses this button.
    for (const link::CommandTelegram& c : service::ClockCommands(Selection())) link_.Send(c);
}

void FrmProg::ResetCounter() { link_.Send(service::AlarmCounterResetCommand()); }

// If the question is answered no, no command is sent.
void FrmProg::DeleteEventMemory() {
    if (!RecordPrompts::question(this, Text(994),
                                 QString::fromStdString(service::EventMemoryDeleteQuestion()))) {
        return;
    }
    for (const link::CommandTelegram& c : service::EventMemoryDeleteCommands()) link_.Send(c);
}

}  // namespace merlux
