/*
 * Dialog with title text 1186, a wrapped body of text 1185 and an OK button that accepts; the main
 * window runs it with exec for its connection notice.
 */
#include "app/main/FrmMSG.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/widgets/LangQt.h"

namespace merlux {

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

}  // namespace merlux
