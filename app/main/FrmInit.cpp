/*
 * Shows the handshake's four step lines, each with a mark column, and rows for version, date and
 * time that are filled in later. Marks come either from a step number (SetStep) or from the link's
 * own array (SetMarks). StepMark reads a label back as "done", "current" or "none" by comparing it
 * with the same two mark constants, so the label texts are the only state kept.
 */
#include "app/main/FrmInit.h"

#include <QGridLayout>

#include "app/widgets/LangQt.h"

namespace merlux {
namespace {

const QString kCurrentMark = QString::fromUtf8("\u25B6");  // the step now running
const QString kDoneMark = QString::fromUtf8("\u2714");

}  // namespace

FrmInit::FrmInit(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmInit");
    setWindowTitle("Merlux");
    setModal(false);
    auto* g = new QGridLayout(this);
    // Steps take grid rows 0 to 3 and texts 632 to 635; the version, date and time rows follow at
    // 4 to 6.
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
    // A new window shows step 1 as current and the others unmarked.
    SetStep(1);
}

void FrmInit::SetStep(int current) {
    for (int i = 0; i < 4; ++i) {
        const int step = i + 1;
        // For example, current 3 marks steps 1 and 2 done and step 3 current, and leaves step 4
        // empty; 0 leaves every line empty, and 5 marks all four done.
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

QString FrmInit::StepMark(int step) const {
    // Out-of-range steps give an empty string, which is distinct from "none".
    if (step < 1 || step > 4) return {};
    const QString m = marks_[step - 1]->text();
    return m == kDoneMark ? "done" : m == kCurrentMark ? "current" : "none";
}

void FrmInit::SetVersion(const QString& text) { version_->setText(text); }
void FrmInit::SetDate(const QString& text) { date_->setText(text); }
void FrmInit::SetTime(const QString& text) { time_->setText(text); }

}  // namespace merlux
