/*
 * Carries out the engine's link requests on Qt. Received bytes and timer expiries go into the
 * attached PanelLink; writes, port opening and closing, timer arming and clock texts come back
 * from it. TimerFor maps each LinkTimer to one of three QTimers. With no engine attached, received
 * bytes are read and dropped and timer ticks are ignored. SetDevice must name the port before
 * OpenPort.
 */
#include "app/platform/QtSerialLink.h"

#include <QDateTime>

namespace merlux {

QtSerialLink::QtSerialLink(QObject* parent) : QObject(parent) {
    // Disconnect and inter-byte fire once per start; the watchdog repeats until it is stopped.
    disconnect_.setSingleShot(true);
    interByte_.setSingleShot(true);
    // Precise timing, because the inter-byte gap is measured in a few milliseconds.
    interByte_.setTimerType(Qt::PreciseTimer);
    auto wire = [this](QTimer& t, link::LinkTimer which) {
        // The kind is captured by value, so each timer reports its own LinkTimer.
        connect(&t, &QTimer::timeout, this, [this, which] {
            if (engine_) engine_->TimerFired(which);
        });
    };
    wire(watchdog_, link::LinkTimer::Watchdog);
    wire(disconnect_, link::LinkTimer::Disconnect);
    wire(interByte_, link::LinkTimer::InterByte);
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialLink::OnReadyRead);
}

QtSerialLink::~QtSerialLink() {
    // The engine is detached before closing, so nothing reaches it during teardown.
    engine_ = nullptr;
    if (port_.isOpen()) port_.close();
}

bool QtSerialLink::OpenPort(std::string& error) {
    // A second open is refused instead of reopening; ClosePort must come first.
    if (port_.isOpen()) {
        error = "the port is already open";
        return false;
    }
    port_.setPortName(device_);
    if (!port_.open(QIODevice::ReadWrite)) {
        error = port_.errorString().toStdString();
        return false;
    }
    // A pseudo-terminal (the simulated panel) carries bytes without parity: its driver
    // refuses the parity bit, which is no fault there.
    const bool pseudoTerminal = device_.startsWith("/dev/pts/");
    // The checks run in order and stop at the first failure. A failed parity setting on a
    // /dev/pts/ device lets the chain go on to the data bits.
    const bool configured = port_.setBaudRate(QSerialPort::Baud9600) &&
                            (port_.setParity(QSerialPort::EvenParity) || pseudoTerminal) &&
                            port_.setDataBits(QSerialPort::Data8) &&
                            port_.setStopBits(QSerialPort::OneStop) &&
                            port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        error = port_.errorString().toStdString();
        port_.close();
        return false;
    }
    return true;
}

void QtSerialLink::ClosePort() {
    if (port_.isOpen()) port_.close();
}

void QtSerialLink::FlushInput() {
    if (!port_.isOpen()) return;
    port_.clear(QSerialPort::Input);
    port_.readAll();  // what Qt had buffered already
}

void QtSerialLink::Write(std::span<const uint8_t> bytes) {
    if (!port_.isOpen()) return;
    port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Out now, in this turn of the event loop: the answer to each poll would otherwise wait
    // for a second wake-up, 200 times a second.
    port_.flush();
}

// InterByte, and any other value, lands on interByte_.
QTimer& QtSerialLink::TimerFor(link::LinkTimer timer) {
    switch (timer) {
        case link::LinkTimer::Watchdog:
            return watchdog_;
        case link::LinkTimer::Disconnect:
            return disconnect_;
        case link::LinkTimer::InterByte:
            break;
    }
    return interByte_;
}

// Starting a running QTimer restarts it with the new interval.
void QtSerialLink::StartTimer(link::LinkTimer timer, int ms) { TimerFor(timer).start(ms); }

void QtSerialLink::StopTimer(link::LinkTimer timer) { TimerFor(timer).stop(); }

link::ClockText QtSerialLink::Now() const {
    const QDateTime now = QDateTime::currentDateTime();
    // Local time as hours:minutes:seconds and the date as day.month.year.
    return {now.toString("HH:mm:ss").toStdString(), now.toString("dd.MM.yyyy").toStdString()};
}

void QtSerialLink::OnReadyRead() {
    // Read even without an engine, so bytes do not pile up in QSerialPort's buffer.
    const QByteArray data = port_.readAll();
    if (!engine_) return;
    engine_->BytesReceived(std::span(reinterpret_cast<const uint8_t*>(data.constData()),
                                     static_cast<size_t>(data.size())));
}

}  // namespace merlux
