/*
 * A small dialog that shows an element address and its state text in a two-row grid, with an OK
 * button that accepts the dialog; SetElement and SetState replace the label texts.
 */
#include "app/service/FrmZustand.h"

#include <QGridLayout>
#include <QPushButton>

#include "app/widgets/LangQt.h"

namespace merlux {

FrmZustand::FrmZustand(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmZustand");
    setWindowTitle(Text(995));
    auto* g = new QGridLayout(this);
    element_ = new QLabel(this);
    state_ = new QLabel(this);
    g->addWidget(new QLabel(Text(996), this), 0, 0);
    g->addWidget(element_, 0, 1);
    // Text(995) serves as both the window title and the state caption.
    g->addWidget(new QLabel(Text(995), this), 1, 0);
    g->addWidget(state_, 1, 1);
    auto* ok = new QPushButton(Text(997), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    g->addWidget(ok, 2, 1, Qt::AlignRight);
}

void FrmZustand::SetElement(const QString& address) { element_->setText(address); }
void FrmZustand::SetState(const QString& text) { state_->setText(text); }

}  // namespace merlux
