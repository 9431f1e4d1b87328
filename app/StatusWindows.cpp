/*
 * Builds the small status dialogs: the initialisation progress window, the element state window, a
 * message window, a wait window with the activity picture, and the per-group alarm counter. All
 * captions come from the language table by number. The init window's four marks are set either
 * from a step number or from the link's step marks, and StepMark reads them back as words.
 */
#include "app/StatusWindows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/Icons.h"
#include "app/LangQt.h"
#include "base/LangText.h"

namespace merlux {
namespace {

// StepMark compares label texts against these two marks, so a label holding any other text reads
// back as "none".
const QString kCurrentMark = QString::fromUtf8("\u25B6");  // the step now running
const QString kDoneMark = QString::fromUtf8("\u2714");

}  // namespace

FrmInit::FrmInit(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmInit");
    setWindowTitle("Merlux");
    setModal(false);
    auto* g = new QGridLayout(this);
    // Four step rows: a mark column 24 pixels wide, then captions 632 to 635 spanning two columns.
    for (int i = 0; i < 4; ++i) {
        marks_[i] = new QLabel(this);
        marks_[i]->setFixedWidth(24);
        g->addWidget(marks_[i], i, 0);
        g->addWidget(new QLabel(Text(632 + i), this), i, 1, 1, 2);
    }
    version_ = new QLabel(this);
    date_ = new QLabel(this);
    time_ = new QLabel(this);
    g->addWidget(new QLabel(Text(636), this), 4, 1);
    g->addWidget(version_, 4, 2);
    g->addWidget(new QLabel(Text(637), this), 5, 1);
    g->addWidget(date_, 5, 2);
    g->addWidget(new QLabel(Text(638), this), 6, 1);
    g->addWidget(time_, 6, 2);
    // A new window shows step 1 as current and the rest blank.
    SetStep(1);
}

// For current 3, steps 1 and 2 get the done mark, step 3 the current mark and step 4 nothing;
// current 0 leaves all four blank.
void FrmInit::SetStep(int current) {
    for (int i = 0; i < 4; ++i) {
        const int step = i + 1;
        marks_[i]->setText(step < current ? kDoneMark : step == current ? kCurrentMark : QString());
    }
}

void FrmInit::SetMarks(const std::array<link::StepMark, 4>& marks) {
    for (size_t i = 0; i < 4; ++i) {
        marks_[i]->setText(marks[i] == link::StepMark::Done      ? kDoneMark
                           : marks[i] == link::StepMark::Current ? kCurrentMark
                                                                 : QString());
    }
}

// Steps outside 1 to 4 give an empty string; the answer reflects whichever of SetStep or SetMarks
// ran last.
QString FrmInit::StepMark(int step) const {
    if (step < 1 || step > 4) return {};
    const QString m = marks_[step - 1]->text();
    return m == kDoneMark ? "done" : m == kCurrentMark ? "current" : "none";
}

void FrmInit::SetVersion(const QString& text) { version_->setText(text); }
void FrmInit::SetDate(const QString& text) { date_->setText(text); }
void FrmInit::SetTime(const QString& text) { time_->setText(text); }

FrmZustand::FrmZustand(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmZustand");
    setWindowTitle(Text(995));
    auto* g = new QGridLayout(this);
    element_ = new QLabel(this);
    state_ = new QLabel(this);
    g->addWidget(new QLabel(Text(996), this), 0, 0);
    g->addWidget(element_, 0, 1);
    g->addWidget(new QLabel(Text(995), this), 1, 0);
    g->addWidget(state_, 1, 1);
    auto* ok = new QPushButton(Text(997), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    g->addWidget(ok, 2, 1, Qt::AlignRight);
}

void FrmZustand::SetElement(const QString& address) { element_->setText(address); }
void FrmZustand::SetState(const QString& text) { state_->setText(text); }

FrmMSG::FrmMSG(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmMSG");
    setWindowTitle(Text(1186));
    auto* v = new QVBoxLayout(this);
    auto* text = new QLabel(Text(1185), this);
    text->setWordWrap(true);
    v->addWidget(text);
    auto* ok = new QPushButton("OK", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
}

FrmWarten::FrmWarten(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("FrmWarten");
    setWindowTitle(Text(826));
    auto* v = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(ActivityIcon(0).pixmap(64, 64));
    picture->setAlignment(Qt::AlignCenter);
    v->addWidget(picture);
}

FrmGroupAlarmCounter::FrmGroupAlarmCounter(int groupIndex, const QString& displayGroup,
                                           QWidget* parent)
    : QDialog(parent), groupIndex_(groupIndex) {
    setObjectName("FrmGroupAlarmCounter");
    setWindowTitle(Text(193));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(Text(194), this), 0, 0);
    count_ = new QLineEdit(this);
    count_->setReadOnly(true);
    g->addWidget(count_, 0, 1);
    g->addWidget(new QLabel(Text(1137) + " " + displayGroup, this), 1, 0, 1, 2);
    auto* ok = new QPushButton(Text(195), this);
    auto* reset = new QPushButton(Text(196), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Reset only emits the group index and leaves the dialog open; OK closes it.
    connect(reset, &QPushButton::clicked, this, [this] { emit resetRequested(groupIndex_); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(reset);
    g->addLayout(row, 2, 0, 1, 2);
}

void FrmGroupAlarmCounter::SetCount(const QString& count) { count_->setText(count); }

}  // namespace merlux
