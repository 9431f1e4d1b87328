// The quiescent-value trend of one element ("Ruhewert"): the element's texts and icon, the
// chart, the newest value under it. Opening asks the panel for the value; every answer
// draws it and asks again; closing sends one stop request.
#pragma once

#include <QIcon>
#include <QWidget>
#include <span>

#include "service/QuiescentTrend.h"

class QLabel;

namespace merlux {

class Diagramm;

class FrmRuhewert : public QWidget {
  public:
    // `send` queues a request; `wanted` tells the link to deliver quiescent answers.
    FrmRuhewert(const QString& nodeText, const QString& childText, const QIcon& icon,
                int groupIndex, int element, service::QuiescentPoll::CommandSink send,
                std::function<void(bool)> wanted, QWidget* parent = nullptr);
    ~FrmRuhewert() override;

    // A quiescent-value answer (0x6F).
    void Answer(const service::QuiescentAnswer& a);
    void Answer(std::span<const uint8_t> telegram) { Answer(service::DecodeQuiescent(telegram)); }

    Diagramm* Chart() const { return chart_; }
    QLabel* ValueLabel() const { return value_; }
    const service::QuiescentPoll& Poll() const { return poll_; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    service::QuiescentPoll poll_;
    Diagramm* chart_ = nullptr;
    QLabel* value_ = nullptr;
};

}  // namespace merlux
