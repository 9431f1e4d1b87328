// The data-traffic monitor ("Datenverkehr"): every telegram sent and every good telegram
// received, as time and hex bytes, and the number of telegrams waiting. It only watches.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <span>

#include "shell/TrafficMonitor.h"

namespace merlux {

class FrmTelegramm : public QDialog {
    Q_OBJECT
public:
    explicit FrmTelegramm(QWidget* parent = nullptr);
    void LogReceived(const std::string& line);
    void LogSent(const std::string& line);
    void ShowQueueCount(size_t count);
    QPlainTextEdit* ReceiveArea() const { return receive_; }
    QPlainTextEdit* TransmitArea() const { return transmit_; }

private:
    void Show(QPlainTextEdit* view, bool kept, const std::string& line);

    shell::MonitorArea receiveText_, transmitText_;
    QPlainTextEdit* receive_;
    QPlainTextEdit* transmit_;
    QLabel* queueCount_;
};

}  // namespace merlux
