/*
 * Three hand-painted widgets for the panel front: PanelKey, a rounded key in a face colour;
 * LedDot, a round lamp drawn lit or dark; and KeySwitch, a round lock with a key drawn upright or
 * turned. Each one draws everything in paintEvent with antialiasing, and LedDot and KeySwitch call
 * update when their state changes.
 */
#include "app/service/PanelParts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace merlux {

PanelKey::PanelKey(const QString& caption, QColor face, QWidget* parent)
    : QAbstractButton(parent), face_(face) {
    setText(caption);
    setFocusPolicy(Qt::NoFocus);  // the front has no keyboard shortcuts
    setCursor(Qt::PointingHandCursor);
}

QSize PanelKey::sizeHint() const { return {72, 40}; }

void PanelKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The inset leaves room for the shadow, which is drawn one pixel right and down.
    QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -2.5, -2.5);
    if (isDown()) r.translate(1, 1);  // a held key sits one pixel lower and to the right
    // Only a key that is up casts a shadow; a held key moves onto the shadow's spot.
    if (!isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(r.translated(1, 1), 5, 5);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // An up key goes from 18% lighter at the top to 5% darker at the bottom; a held key goes from
    // the plain face to 18% darker, so it looks pressed in.
    g.setColorAt(0, face_.lighter(isDown() ? 100 : 118));
    g.setColorAt(1, face_.darker(isDown() ? 118 : 105));
    p.setBrush(g);
    p.setPen(QPen(face_.darker(160), 1));
    p.drawRoundedRect(r, 5, 5);
    QFont f = font();
    // The caption is 1.5 pt smaller but never below 6 pt: 9 pt becomes 7.5, and 7 pt becomes 6.
    f.setPointSizeF(std::max(6.0, f.pointSizeF() - 1.5));
    p.setFont(f);
    // Black text on light faces (lightness above 128), white on dark ones.
    p.setPen(face_.lightness() > 128 ? Qt::black : Qt::white);
    p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

LedDot::LedDot(QColor colour, bool fireDot, QWidget* parent)
    : QWidget(parent), colour_(colour), fireDot_(fireDot) {
    // The widget is fixed at its own size hint.
    setFixedSize(sizeHint());
}

void LedDot::SetLit(bool lit) {
    // An unchanged state causes no repaint.
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

void LedDot::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    if (lit_) {
        // The highlight centre sits up and to the left, and the gradient radius is the width
        // divided by 1.6.
        QRadialGradient g(r.center() - QPointF(2, 2), r.width() / 1.6);
        g.setColorAt(0, colour_.lighter(170));
        g.setColorAt(1, colour_);
        p.setBrush(g);
    } else {
        // A dark fire dot is dim red; any other dark dot is grey.
        p.setBrush(fireDot_ ? QColor(0x40, 0, 0) : QColor(70, 70, 70));
    }
    p.drawEllipse(r);
}

KeySwitch::KeySwitch(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void KeySwitch::SetUnlocked(bool unlocked) {
    unlocked_ = unlocked;
    update();
}

void KeySwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The lock is a circle that fits the smaller side minus 4 px, centred: a 40×30 widget gives
    // side 26 at (7, 2).
    const double side = std::min(width(), height()) - 4.0;
    QRectF r((width() - side) / 2, (height() - side) / 2, side, side);
    if (isDown()) r.translate(1, 1);
    QRadialGradient g(r.center() - QPointF(side / 6, side / 6), side / 1.5);
    g.setColorAt(0, QColor(235, 235, 235));
    g.setColorAt(1, QColor(140, 140, 145));
    p.setBrush(g);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawEllipse(r);
    // The key: a bow and a blade, upright when free, a quarter turn right when locked.
    p.translate(r.center());
    p.rotate(unlocked_ ? 0 : 90);
    // The key is green when unlocked and red when locked.
    p.setBrush(QColor(unlocked_ ? 40 : 150, unlocked_ ? 140 : 40, 40));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    // The blade, 0.18 of the side wide and 0.76 tall, is centred on the origin, so the rotation
    // above turns it about the lock's centre.
    p.drawRoundedRect(QRectF(-side * 0.09, -side * 0.38, side * 0.18, side * 0.76), 3, 3);
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(0, 0), side * 0.05, side * 0.05);
}

}  // namespace merlux
