/*
 * Draws every icon in code. Each icon is a QIcon around a DrawnIconEngine that holds a painter
 * function and paints it at whatever size is asked for. Small factories return such painter
 * functions for badges, racks, flames and other shapes, set by colour or label. TreeImage builds
 * each tree image number's icon once and keeps it in a static map; numbers with a printed-page
 * symbol use that symbol, and the rest go through a switch. PictureIcon, ProgramPicture and
 * ActivityIcon build the remaining pictures.
 */
#include "app/widgets/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "app/widgets/QtCanvas.h"
#include "doc/Symbols.h"

namespace merlux {
namespace {

using Painter = std::function<void(QPainter&, const QRectF&)>;

// Paints on demand at the size and device-pixel ratio asked for. On the screen (no scaling)
// the drawing is kept as a picture per size: a tree view repaints thousands of rows.
class DrawnIconEngine : public QIconEngine {
  public:
    explicit DrawnIconEngine(Painter paint) : paint_(std::move(paint)) {}
    // Each call either draws straight onto the painter or reuses or fills a small cache of pixmaps
    // keyed by size, mode and device-pixel ratio.
    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // A transform beyond translation (scaling, rotation) or a painter without a device
        // bypasses the cache, because a kept pixmap would blur when transformed.
        if (p->transform().type() > QTransform::TxTranslate || !p->device()) {
            Draw(p, rect, mode);  // printed or zoomed: drawn at the device's resolution
            return;
        }
        const qreal dpr = p->device()->devicePixelRatioF();
        // The search is linear; the cache holds at most four entries.
        for (const Kept& k : kept_) {
            if (k.size == rect.size() && k.mode == mode && k.dpr == dpr) {
                p->drawPixmap(rect.topLeft(), k.picture);
                return;
            }
        }
        // The pixmap is allocated in device pixels and tagged with dpr, so it covers rect at
        // logical size while staying sharp on high-density screens.
        QPixmap picture(rect.size() * dpr);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        {
            QPainter q(&picture);
            // The picture is painted at the origin and then placed at rect's top-left, so entries
            // that differ only in position share one picture.
            Draw(&q, QRect(QPoint(0, 0), rect.size()), mode);
        }
        // When full, the oldest entry is dropped first. Example: after sizes 16, 20, 24 and 32,
        // asking for 48 evicts the 16.
        if (kept_.size() >= 4) kept_.erase(kept_.begin());
        kept_.push_back({rect.size(), mode, dpr, picture});
        p->drawPixmap(rect.topLeft(), picture);
    }
    // pixmap() draws fresh each time and ignores dpr; only paint() uses the cache.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        Draw(&p, QRect(QPoint(0, 0), size), mode);
        return pm;
    }
    // A clone shares only the painter function; its cache starts empty.
    QIconEngine* clone() const override { return new DrawnIconEngine(paint_); }

  private:
    // save and restore keep the antialiasing and opacity from leaking into the caller's painter
    // state.
    void Draw(QPainter* p, const QRect& rect, QIcon::Mode mode) {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        // Disabled icons are the same drawing at 40% opacity rather than a separate picture.
        if (mode == QIcon::Disabled) p->setOpacity(0.4);
        paint_(*p, QRectF(rect));
        p->restore();
    }
    struct Kept {
        QSize size;
        QIcon::Mode mode;
        qreal dpr;
        QPixmap picture;
    };
    Painter paint_;
    std::vector<Kept> kept_;
};

QIcon Drawn(Painter p) { return QIcon(new DrawnIconEngine(std::move(p))); }

// A round badge with a short label: the element types.
Painter Badge(QColor fill, QString label, bool square = false) {
    // The label and colours are captured by value, so the painter stays valid after Badge returns.
    return [fill, label, square](QPainter& p, const QRectF& r) {
        const QRectF box =
            r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
        // The outline is a darker shade of the fill and at least 1 px wide. Example: at 32 px it
        // is 2 px.
        p.setPen(QPen(fill.darker(160), std::max(1.0, r.width() / 16)));
        p.setBrush(fill);
        if (square) {
            p.drawRoundedRect(box, r.width() / 6, r.height() / 6);
        } else {
            p.drawEllipse(box);
        }
        QFont f;
        f.setBold(true);
        f.setPixelSize(
            std::max(4, static_cast<int>(r.height() * (label.size() > 2 ? 0.34 : 0.44))));
        p.setFont(f);
        // Black or white text is chosen from the fill's lightness so the label stays readable on
        // pale and dark fills alike.
        p.setPen(fill.lightness() > 150 ? Qt::black : Qt::white);
        p.drawText(box, Qt::AlignCenter, label);
    };
}

// The element symbols are the printed pages' own (doc/Symbols), drawn at the icon's size.
Painter ElementSymbol(int type) {
    return [type](QPainter& p, const QRectF& r) {
        // The symbol is fitted into the largest centred square, so non-square rects do not distort
        // it.
        const double size = std::min(r.width(), r.height());
        p.save();
        p.translate(r.left() + (r.width() - size) / 2, r.top() + (r.height() - size) / 2);
        // symbolPixels is the symbol's size in device pixels. Example: if kSymbolSize were 480
        // twips at 96 dpi, that is 32 px, and a 16 px icon draws it at scale 0.5.
        const double symbolPixels = doc::kSymbolSize * p.device()->logicalDpiX() / 1440.0;
        QtCanvas canvas(p, *p.device(), size / symbolPixels);
        doc::DrawSymbol(canvas, type, {0, 0});
        p.restore();
    };
}

Painter Rack(QColor colour, int bays) {
    // bays divider lines split the box evenly, using 80% of its height. Example: with 3 bays they
    // sit at 1/4, 2/4 and 3/4 of the width. With 0 bays only the box is drawn.
    return [colour, bays](QPainter& p, const QRectF& r) {
        const QRectF box =
            r.adjusted(r.width() * 0.08, r.height() * 0.15, -r.width() * 0.08, -r.height() * 0.15);
        p.setPen(QPen(colour.darker(170), std::max(1.0, r.width() / 16)));
        p.setBrush(colour);
        p.drawRoundedRect(box, r.width() / 10, r.width() / 10);
        p.setPen(QPen(colour.darker(200), std::max(1.0, r.width() / 20)));
        for (int i = 1; i <= bays; ++i) {
            const double x = box.left() + box.width() * i / (bays + 1);
            p.drawLine(QPointF(x, box.top() + box.height() * 0.2),
                       QPointF(x, box.bottom() - box.height() * 0.2));
        }
    };
}

Painter LineSymbol(bool ring) {
    return [ring](QPainter& p, const QRectF& r) {
        // The stroke is at least 1.5 px so the thin line still shows at small sizes.
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), std::max(1.5, r.width() / 10)));
        p.setBrush(Qt::NoBrush);
        if (ring) {
            p.drawEllipse(r.adjusted(r.width() * 0.18, r.height() * 0.25, -r.width() * 0.18,
                                     -r.height() * 0.25));
        } else {
            p.drawLine(QPointF(r.left() + r.width() * 0.1, r.center().y()),
                       QPointF(r.right() - r.width() * 0.1, r.center().y()));
            p.setBrush(QColor(0x30, 0x30, 0x30));
            p.drawEllipse(QPointF(r.right() - r.width() * 0.15, r.center().y()), r.width() * 0.08,
                          r.width() * 0.08);
        }
    };
}

Painter Flame(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        QPainterPath path;
        const double w = r.width(), h = r.height();
        // Two cubic curves run from the tip at the top down to the bottom centre and back up the
        // other side, giving a closed teardrop.
        path.moveTo(r.left() + w * .5, r.top() + h * .08);
        path.cubicTo(r.left() + w * .95, r.top() + h * .45, r.left() + w * .85, r.top() + h * .92,
                     r.left() + w * .5, r.top() + h * .92);
        path.cubicTo(r.left() + w * .15, r.top() + h * .92, r.left() + w * .05, r.top() + h * .45,
                     r.left() + w * .5, r.top() + h * .08);
        p.setPen(QPen(colour.darker(160), std::max(1.0, w / 16)));
        p.setBrush(colour);
        p.drawPath(path);
        p.setBrush(QColor(0xFF, 0xE0, 0x60));
        p.setPen(Qt::NoPen);
        // The yellow inner flame sits in the lower part of the body, at 68% of the height.
        p.drawEllipse(QPointF(r.center().x(), r.top() + h * .68), w * .13, h * .17);
    };
}

Painter Warning(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        QPainterPath path;
        // The triangle's apex is at the top centre, with 6% side margins and a 10% bottom margin.
        path.moveTo(r.center().x(), r.top() + r.height() * .08);
        path.lineTo(r.right() - r.width() * .06, r.bottom() - r.height() * .1);
        path.lineTo(r.left() + r.width() * .06, r.bottom() - r.height() * .1);
        path.closeSubpath();
        p.setPen(QPen(colour.darker(160), std::max(1.0, r.width() / 16)));
        p.setBrush(colour);
        p.drawPath(path);
        QFont f;
        f.setBold(true);
        f.setPixelSize(std::max(4, static_cast<int>(r.height() * .55)));
        p.setFont(f);
        p.setPen(Qt::white);
        // The "!" is shifted down 15% so it sits in the triangle's wider lower part rather than
        // the rect's centre.
        p.drawText(r.adjusted(0, r.height() * .15, 0, 0), Qt::AlignCenter, "!");
    };
}

Painter Magnifier(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), std::max(1.5, r.width() / 9)));
        p.setBrush(colour);
        // The lens fills the upper-left half of the rect, and the handle runs from near its centre
        // to the lower-right corner.
        p.drawEllipse(QRectF(r.left() + r.width() * .12, r.top() + r.height() * .12, r.width() * .5,
                             r.height() * .5));
        p.drawLine(QPointF(r.left() + r.width() * .56, r.top() + r.height() * .56),
                   QPointF(r.right() - r.width() * .1, r.bottom() - r.height() * .1));
    };
}

Painter Dot(QColor colour) {
    return [colour](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The radius is 16% of the size, so the dot takes about a third of the icon.
        p.drawEllipse(r.center(), r.width() * 0.16, r.height() * 0.16);
    };
}

}  // namespace

namespace {
// Declared ahead so TreeImage can come before its definition.
QIcon MakeTreeImage(int index);
}

// One icon a picture: the rows that show it share its engine and the engine's pictures.
QIcon TreeImage(int index) {
    // Each index is made once, an empty result included. Later calls return copies sharing the
    // same engine, so all rows with one picture also share its cached pixmaps.
    static std::map<int, QIcon> made;
    auto it = made.find(index);
    if (it == made.end()) it = made.emplace(index, MakeTreeImage(index)).first;
    return it->second;
}

namespace {
QIcon MakeTreeImage(int index) {
    // The symbol check comes first, so an index that doc::HasSymbol claims never reaches the
    // switch.
    if (doc::HasSymbol(index)) return Drawn(ElementSymbol(index));
    if (index == 21) return Drawn(Badge(QColor(0xA0, 0xA0, 0xA0), "?", true));
    switch (index) {
        case 25:
            return Drawn(Rack(QColor(0x60, 0xA0, 0x60), 3));  // module group
        case 26:
            return Drawn(Rack(QColor(0x90, 0x90, 0xC0), 1));  // place types
        case 27:
            return Drawn(Rack(QColor(0xC0, 0xC0, 0x90), 1));
        case 28:
            return Drawn(Rack(QColor(0xC0, 0x90, 0x90), 1));
        case 29:
            return Drawn(Rack(QColor(0x90, 0xC0, 0xC0), 2));
        case 30:
            return Drawn(Rack(QColor(0xB0, 0xB0, 0xB0), 0));
        case 31:
            return Drawn(LineSymbol(false));
        case 32:
            return Drawn(LineSymbol(true));
        case 33:
            return Drawn(Badge(QColor(0xC0, 0x50, 0x50), "S", true));
        case 35:
            return Drawn(Badge(QColor(0x50, 0x80, 0xC0), "MG", true));
        case 36:
            return Drawn(Dot(QColor(0x70, 0x70, 0x70)));
        case 38:
            return Drawn(Flame(QColor(0xE0, 0x20, 0x10)));  // fire
        case 39:
            return Drawn(Flame(QColor(0xF0, 0xA0, 0x10)));  // alarm during inspection
        case 40:
            return Drawn(Warning(QColor(0xD0, 0x20, 0xD0)));  // fault
        case 41:
            return Drawn(Magnifier(QColor(0xFF, 0xF0, 0x60)));  // inspection
        case 42:
            return Drawn(Flame(QColor(0xC0, 0x10, 0x10)));  // fires, activations
        case 43:
            return Drawn(Badge(QColor(0x50, 0x90, 0xE0), "E", false));
        case 44:
            return Drawn(Warning(QColor(0xB0, 0x30, 0xB0)));  // faults
        case 45:
            return Drawn(Badge(QColor(0xD0, 0x80, 0x30), "S", true));
        case 46:
            return Drawn(Badge(QColor(0x30, 0x80, 0xD0), "S", true));
        case 47:
            return Drawn(Badge(QColor(0x80, 0x30, 0xD0), "S", true));
        // Any other index gets a null QIcon, which the map also keeps.
        default:
            return {};
    }
}
}  // namespace

// Unlike TreeImage, each call builds a fresh engine with its own empty cache.
QIcon PictureIcon(Picture picture) {
    switch (picture) {
        case Picture::Printer:
            return Drawn([](QPainter& p, const QRectF& r) {
                p.setPen(QPen(Qt::black, std::max(1.0, r.width() / 16)));
                p.setBrush(Qt::white);
                p.drawRect(r.adjusted(r.width() * .28, r.height() * .1, -r.width() * .28,
                                      -r.height() * .5));
                p.setBrush(QColor(0x70, 0x70, 0x70));
                p.drawRoundedRect(
                    r.adjusted(r.width() * .1, r.height() * .4, -r.width() * .1, -r.height() * .2),
                    2, 2);
                p.setBrush(Qt::white);
                p.drawRect(r.adjusted(r.width() * .28, r.height() * .65, -r.width() * .28,
                                      -r.height() * .08));
            });
        case Picture::Loudspeaker:
            return Drawn([](QPainter& p, const QRectF& r) {
                QPainterPath path;
                path.moveTo(r.left() + r.width() * .12, r.top() + r.height() * .38);
                path.lineTo(r.left() + r.width() * .32, r.top() + r.height() * .38);
                path.lineTo(r.left() + r.width() * .55, r.top() + r.height() * .15);
                path.lineTo(r.left() + r.width() * .55, r.top() + r.height() * .85);
                path.lineTo(r.left() + r.width() * .32, r.top() + r.height() * .62);
                path.lineTo(r.left() + r.width() * .12, r.top() + r.height() * .62);
                path.closeSubpath();
                p.setPen(QPen(Qt::black, std::max(1.0, r.width() / 16)));
                p.setBrush(QColor(0x40, 0x40, 0x40));
                p.drawPath(path);
                p.setBrush(Qt::NoBrush);
                p.drawArc(r.adjusted(r.width() * .45, r.height() * .3, -r.width() * .15,
                                     -r.height() * .3),
                          -60 * 16, 120 * 16);
                p.drawArc(r.adjusted(r.width() * .4, r.height() * .15, -r.width() * .05,
                                     -r.height() * .15),
                          -60 * 16, 120 * 16);
            });
        case Picture::OperatingPanel:
            return Drawn([](QPainter& p, const QRectF& r) {
                p.setPen(QPen(Qt::black, std::max(1.0, r.width() / 24)));
                p.setBrush(QColor(0xE0, 0xE0, 0xD8));
                p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 4, 4);
                p.setBrush(QColor(0x00, 0xC0, 0xC0));
                p.drawRect(QRectF(r.left() + r.width() * .1, r.top() + r.height() * .12,
                                  r.width() * .8, r.height() * .3));
                // Four coloured indicator dots are spread at 20% steps across the middle of the
                // panel.
                const QColor leds[] = {Qt::red, Qt::yellow, Qt::green, QColor(0xFF, 0x80, 0)};
                for (int i = 0; i < 4; ++i) {
                    p.setBrush(leds[i]);
                    p.drawEllipse(
                        QPointF(r.left() + r.width() * (.2 + .2 * i), r.top() + r.height() * .58),
                        r.width() * .05, r.width() * .05);
                }
                p.setBrush(QColor(0x90, 0x90, 0x90));
                // Five keys start 16.5% apart with 12% width, so they fill the bottom row from 10%
                // to about 88% of the width.
                for (int i = 0; i < 5; ++i) {
                    p.drawRect(QRectF(r.left() + r.width() * (.1 + .165 * i),
                                      r.top() + r.height() * .72, r.width() * .12,
                                      r.height() * .14));
                }
            });
        case Picture::BoxOpen:
        // The two cases share one chevron: pointing up for open and down for closed, 28% of the
        // width to each side of the centre.
        case Picture::BoxClosed: {
            const bool open = picture == Picture::BoxOpen;
            return Drawn([open](QPainter& p, const QRectF& r) {
                QPainterPath path;
                const QPointF c = r.center();
                const double s = r.width() * .28;
                if (open) {
                    path.moveTo(c.x() - s, c.y() + s / 2);
                    path.lineTo(c.x(), c.y() - s / 2);
                    path.lineTo(c.x() + s, c.y() + s / 2);
                } else {
                    path.moveTo(c.x() - s, c.y() - s / 2);
                    path.lineTo(c.x(), c.y() + s / 2);
                    path.lineTo(c.x() + s, c.y() - s / 2);
                }
                p.setPen(QPen(Qt::black, std::max(1.5, r.width() / 8)));
                p.drawPath(path);
            });
        }
        case Picture::Program:
            // Unlike the drawn pictures, this is a fixed 256 px raster, so other sizes are scaled
            // from it.
            return QIcon(ProgramPicture(256, 256));
    }
    return {};
}

QPixmap ProgramPicture(int width, int height) {
    QPixmap pm(width, height);
    // The pixmap is filled before painting because a new QPixmap's content is undefined; the
    // gradient then covers it completely.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, width, height);
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(0xB0, 0x10, 0x10));
    g.setColorAt(1, QColor(0x40, 0x40, 0x40));
    p.fillRect(r, g);
    // A stylised detector: a dome over a base, with the name below.
    const double s = std::min(width, height);
    p.setPen(QPen(Qt::white, s / 60));
    p.setBrush(QColor(0xF4, 0xF4, 0xF0));
    // Qt angles are in sixteenths of a degree, so 0 to 180*16 gives the upper half of the circle:
    // the dome.
    p.drawChord(QRectF(r.center().x() - s * .25, r.top() + s * .12, s * .5, s * .5), 0, 180 * 16);
    p.drawRect(QRectF(r.center().x() - s * .3, r.top() + s * .37, s * .6, s * .06));
    p.setBrush(QColor(0xE0, 0x20, 0x20));
    p.drawEllipse(QPointF(r.center().x(), r.top() + s * .3), s * .03, s * .03);
    QFont f;
    f.setBold(true);
    // Sizes scale with the shorter side s, so the picture keeps its proportions when width and
    // height differ.
    f.setPixelSize(static_cast<int>(s * .14));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, height * .55, width, height * .25), Qt::AlignCenter, "Merlux");
    return pm;
}

QIcon ActivityIcon(int step) {
    // The step is wrapped into 0 to 5, negatives included. Example: -1 becomes 5 and 7 becomes 1.
    step = ((step % 6) + 6) % 6;
    return Drawn([step](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 6; ++i) {
            // Subtracting 90 degrees puts dot 0 at the top; because screen y grows downwards,
            // higher indices go clockwise.
            const double angle = (i * 60.0 - 90.0) * 3.14159265 / 180.0;
            const QPointF c(r.center().x() + std::cos(angle) * r.width() * .32,
                            r.center().y() + std::sin(angle) * r.height() * .32);
            // Only the dot at the current step is green, so stepping 0 to 5 in turn makes the
            // highlight circle around.
            p.setBrush(i == step ? QColor(0x20, 0xC0, 0x20) : QColor(0xA0, 0xA0, 0xA0));
            p.drawEllipse(c, r.width() * .11, r.width() * .11);
        }
    });
}

}  // namespace merlux
