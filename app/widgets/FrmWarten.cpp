/*
 * Builds a buttonless wait dialog whose title bar offers no close button, titled with text 826,
 * showing the first activity picture centred at 64 pixels.
 */
#include "app/widgets/FrmWarten.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/widgets/Icons.h"
#include "app/widgets/LangQt.h"

namespace merlux {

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

}  // namespace merlux
