/*
 * Builds a modal dialog that shows the operating panel's LED field as a static grid. Each entry of
 * service::LedTable gets one LedDot, coloured from the entry's packed RGB value, and the LED
 * chosen by the constructor's argument is lit. "OK" accepts the dialog. Led finds a dot again by
 * the object name the constructor gave it.
 */
#include "app/service/FrmBed.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/service/PanelParts.h"
#include "app/widgets/LangQt.h"
#include "service/OperatingPanel.h"

namespace merlux {

FrmBed::FrmBed(int led, QWidget* parent) : QDialog(parent) {
    setObjectName("FrmBed");
    setWindowTitle(Text(613));
    auto* v = new QVBoxLayout(this);
    auto* field = new QWidget(this);
    field->setStyleSheet("background: rgb(214,212,206);");
    auto* g = new QGridLayout(field);
    for (const service::LedInfo& info : service::LedTable()) {
        // On this picture "Feuerwehr kommt" is red.
        const uint32_t rgb = info.number == 15 ? 0xFF0000u : static_cast<uint32_t>(info.colour);
        auto* dot = new LedDot(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF),
                               info.number <= 4, field);
        dot->setObjectName(QString("Led%1").arg(info.number));
        // Number 4 lights all four fire LEDs (1 to 4). Any other value lights only the LED with
        // that number, so a number with no table entry lights none.
        dot->SetLit(led == 4 ? info.number <= 4 : info.number == led);
        // Fire LEDs fill a 2×2 block in rows 0 and 1. The others sit two to a row from row 2, in
        // column 0 or 2. For example, LED 7 gives row 2+2/2=3 and column (2%2)*2=0, and LED 8
        // gives row 3 and column 2.
        const int row = info.number <= 4 ? (info.number - 1) / 2 : 2 + (info.number - 5) / 2;
        const int col = info.number <= 4 ? (info.number - 1) % 2 : ((info.number - 5) % 2) * 2;
        g->addWidget(dot, row, info.number <= 4 ? col : col);
        // Among the fire LEDs only 2 and 4 get a caption, in column 2 beside their row. An LED
        // above 4 with no caption text is labelled with its number instead.
        if (info.captionText && (info.number > 4 || info.number == 2 || info.number == 4)) {
            g->addWidget(new QLabel(Text(info.captionText), field), row,
                         info.number <= 4 ? 2 : col + 1);
        } else if (info.number > 4) {
            g->addWidget(new QLabel(QString::number(info.number), field), row, col + 1);
        }
    }
    v->addWidget(field);
    auto* ok = new QPushButton(Text(181), this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(ok, 0, Qt::AlignRight);
}

// Finds the dot by the "Led<number>" name set in the constructor. Returns null when no dot has
// that number.
LedDot* FrmBed::Led(int number) const { return findChild<LedDot*>(QString("Led%1").arg(number)); }

}  // namespace merlux
