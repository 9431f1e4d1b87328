/*
 * Shows the alarm count of one detector group in a read-only field, filled in later through
 * SetCount. "OK" closes the dialog; the reset button does not close it and only emits
 * resetRequested with the group index given at construction, leaving the caller to ask the panel
 * for the reset.
 */
#include "app/service/FrmGroupAlarmCounter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "app/widgets/LangQt.h"

namespace merlux {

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
    // groupIndex_ is fixed for the dialog's life, so each reset request names the same group.
    connect(reset, &QPushButton::clicked, this, [this] { emit resetRequested(groupIndex_); });
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(reset);
    g->addLayout(row, 2, 0, 1, 2);
}

void FrmGroupAlarmCounter::SetCount(const QString& count) { count_->setText(count); }

}  // namespace merlux
