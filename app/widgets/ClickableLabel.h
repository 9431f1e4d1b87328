// A picture or text that reacts to a click (the options window's logo field, the about
// window's program picture).
#pragma once

#include <QLabel>
#include <functional>

namespace merlux {

class ClickableLabel : public QLabel {
  public:
    using QLabel::QLabel;
    std::function<void()> onClick;

  protected:
    void mousePressEvent(QMouseEvent*) override {
        if (onClick) onClick();
    }
};

}  // namespace merlux
