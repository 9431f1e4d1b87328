/*
 * Puts a read-only QSerialPort behind service::BytePort. Open sets the rate and 8N1, each
 * readyRead is passed on to the onReadyRead callback, and ReadAll appends whatever has arrived to
 * the caller's buffer.
 */
#include "app/platform/QtBytePort.h"

namespace merlux {

QtBytePort::QtBytePort(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        // Checked at each signal, so the callback may be set or cleared at any time.
        if (onReadyRead) onReadyRead();
    });
}

QtBytePort::~QtBytePort() { Close(); }

bool QtBytePort::Open(const std::string& device, int baud, std::string& error) {
    // Opening again closes the port first, so the same object can switch device or rate.
    if (port_.isOpen()) port_.close();
    if (baud <= 0) {
        error = "no baud rate";
        return false;
    }
    port_.setPortName(QString::fromStdString(device));
    // Opened for reading only; this port is never written.
    if (!port_.open(QIODevice::ReadOnly)) {
        error = device + ": " + port_.errorString().toStdString();
        return false;
    }
    const bool configured = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8) &&
                            port_.setParity(QSerialPort::NoParity) &&
                            port_.setStopBits(QSerialPort::OneStop) &&
                            port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        error = device + ": " + port_.errorString().toStdString();
        port_.close();
        return false;
    }
    return true;
}

void QtBytePort::Close() {
    if (port_.isOpen()) port_.close();
}

bool QtBytePort::ReadAll(std::string& bytes) {
    if (!port_.isOpen()) return false;
    const QByteArray b = port_.readAll();
    // An empty read counts as failure only when an error other than a timeout is pending; an empty
    // read with no error returns true and appends nothing.
    if (b.isEmpty() && port_.error() != QSerialPort::NoError &&
        port_.error() != QSerialPort::TimeoutError) {
        return false;
    }
    bytes.append(b.constData(), static_cast<size_t>(b.size()));
    return true;
}

}  // namespace merlux
