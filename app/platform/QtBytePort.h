// The second serial port of the expert capture and the network logging on Qt: a
// QSerialPort at the chosen rate, 8N1, no flow control.
#pragma once

#include <QObject>
#include <QSerialPort>

#include "service/BytePort.h"

namespace merlux {

class QtBytePort : public QObject, public service::BytePort {
    Q_OBJECT
  public:
    explicit QtBytePort(QObject* parent = nullptr);
    ~QtBytePort() override;

    bool Open(const std::string& device, int baud, std::string& error) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    bool ReadAll(std::string& bytes) override;

  private:
    QSerialPort port_;
};

}  // namespace merlux
