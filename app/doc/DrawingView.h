// A drawn page on the screen: a doc/ drawing in twips painted through QtCanvas on a white
// surface of a fixed twip size, in a scrolled viewport. The same drawing renders into an
// image for saving as a picture.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <QWidget>
#include <functional>

#include "draw/Canvas.h"

namespace merlux {

using Drawing = std::function<void(draw::Canvas&)>;

// The surface: paints the drawing at the screen's resolution.
class DrawingSurface : public QWidget {
    Q_OBJECT
  public:
    DrawingSurface(draw::Size twips, QWidget* parent = nullptr);
    void SetDrawing(Drawing drawing);
    draw::Size Twips() const { return twips_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    draw::Size twips_;
    Drawing drawing_;
};

// The surface in a scroll area with both scroll bars.
class DrawingView : public QScrollArea {
    Q_OBJECT
  public:
    DrawingView(draw::Size twips, QWidget* parent = nullptr);
    DrawingSurface* Surface() const { return surface_; }

  private:
    DrawingSurface* surface_;
};

// The drawing on a white image of `twips` at `dpi` dots per inch.
QImage RenderDrawing(const Drawing& drawing, draw::Size twips, int dpi = 96);

}  // namespace merlux
