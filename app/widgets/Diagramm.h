// The chart control "Diagramm": a scrolling trend of values between MinValue and MaxValue
// over a grid. Its value buffer lives with it (a new chart starts from a single 0); every
// property change redraws. Drawing is service::DrawTrendChart in the chart's inner units.
#pragma once

#include <QWidget>

#include "service/QuiescentTrend.h"
#include "service/TrendChart.h"

namespace merlux {

class Diagramm : public QWidget {
  public:
    // innerWidth and innerHeight are fixed when the chart is made.
    Diagramm(double innerWidth, double innerHeight, QWidget* parent = nullptr);

    // False (and nothing changes) outside MinValue..MaxValue.
    bool setValue(double y);
    const std::vector<float>& Values() const { return buffer_.Values(); }

    void SetBackColor(uint32_t rgb) { style_.backColor = rgb, update(); }
    void SetGraphColor(uint32_t rgb) { style_.graphColor = rgb, update(); }
    void SetGridColor(uint32_t rgb) { style_.gridColor = rgb, update(); }
    void SetGridSpaceX(double px) { style_.gridSpaceX = px, update(); }
    void SetGridSpaceY(double px) { style_.gridSpaceY = px, update(); }
    void SetGridStep(double px);
    void SetMinValue(double v);
    void SetMaxValue(double v);
    void SetBorderStyle(int style);  // 0 none, 1 single
    const service::ChartStyle& Style() const { return style_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    void Rebuffer();

    service::ChartStyle style_;
    service::TrendBuffer buffer_;
    int borderStyle_ = 1;
};

}  // namespace merlux
