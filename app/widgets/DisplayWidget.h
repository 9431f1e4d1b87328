// The operating panel's display on the screen: it follows the display model (a render
// draws the model into an image, a changed background blanks it until the next render) and
// shows the image scaled to its own size. The remote operating panel and the main window's
// small picture are two of these over the same model.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "service/OperatingPanel.h"

namespace merlux {

// The display model drawn into an image of `pixelsPerTwip` (1/15 at 96 dpi).
QImage RenderDisplayImage(const service::PanelDisplay& display, const service::PanelColours& c,
                          uint32_t background, double zoom = 1.0);

class DisplayWidget : public QWidget, private service::OperatingPanelView {
  public:
    DisplayWidget(service::OperatingPanel& panel, double zoom, QWidget* parent = nullptr);
    ~DisplayWidget() override;

    const QImage& Image() const { return image_; }
    std::function<void()> onClick;
    // Draws the model now (a window does so when it opens).
    void RenderNow();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    QSize sizeHint() const override;

  private:
    void Render() override { RenderNow(); }
    void SurfaceCleared() override;

    service::OperatingPanel& panel_;
    double zoom_;
    QImage image_;
};

}  // namespace merlux
