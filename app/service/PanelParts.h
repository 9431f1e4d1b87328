// The drawn parts of the operating panel's front: keys (drawn one pixel right and down
// while held), LEDs (a lit dot in its colour, a dark bezel when off, the fire field's dark
// red dots that stay visible), and the key switch. Painted with QPainter, crisp at any
// scale; no bitmaps.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

namespace merlux {

class PanelKey : public QAbstractButton {
  public:
    PanelKey(const QString& caption, QColor face, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QColor face_;
};

class LedDot : public QWidget {
  public:
    // `fireDot`: a dark LED still shows a dark red dot.
    LedDot(QColor colour, bool fireDot, QWidget* parent = nullptr);
    void SetLit(bool lit);
    bool Lit() const { return lit_; }
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override { return {14, 14}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QColor colour_;
    bool fireDot_;
    bool lit_ = false;
};

// The key switch: the key upright in "Frei", turned to the right in "Gesperrt".
class KeySwitch : public QAbstractButton {
  public:
    explicit KeySwitch(QWidget* parent = nullptr);
    void SetUnlocked(bool unlocked);
    bool Unlocked() const { return unlocked_; }
    QSize sizeHint() const override { return {64, 64}; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    bool unlocked_ = false;
};

}  // namespace merlux
