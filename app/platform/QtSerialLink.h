// The panel link's host on Qt: a QSerialPort ("9600,E,8,1", no flow control) and three
// QTimers. Received bytes and timer ticks go into the link engine; the engine's requests
// (write, open, close, arm a timer) are carried out here.
#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include "app/platform/SessionHost.h"

namespace merlux {

class QtSerialLink : public QObject, public SessionHost {
    Q_OBJECT
  public:
    explicit QtSerialLink(QObject* parent = nullptr);
    ~QtSerialLink() override;

    void SetEngine(link::PanelLink* engine) override { engine_ = engine; }
    void SetDevice(const QString& device) override { device_ = device; }
    QString Device() const override { return device_; }

    bool OpenPort(std::string& error) override;
    void ClosePort() override;
    void FlushInput() override;
    void Write(std::span<const uint8_t> bytes) override;
    void StartTimer(link::LinkTimer timer, int ms) override;
    void StopTimer(link::LinkTimer timer) override;
    link::ClockText Now() const override;

  private:
    QTimer& TimerFor(link::LinkTimer timer);
    void OnReadyRead();

    link::PanelLink* engine_ = nullptr;
    QString device_;
    QSerialPort port_;
    QTimer watchdog_, disconnect_, interByte_;
};

}  // namespace merlux
