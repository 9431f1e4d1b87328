// The data-traffic monitor ("Datenverkehr"): every telegram sent and every good telegram
// received, as time and hex bytes, and the number of telegrams waiting. It only watches.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <span>

#include "link/LinkObserver.h"
#include "shell/TrafficMonitor.h"

namespace merlux {

class LinkSession;

// Opened, it subscribes to the link and asks it for the traffic; closed, it stops that.
class FrmTelegramm : public QDialog, private link::LinkObserver {
    Q_OBJECT
  public:
    explicit FrmTelegramm(LinkSession& session, QWidget* parent = nullptr);
    ~FrmTelegramm() override;
    void LogReceived(const std::string& line);
    void LogSent(const std::string& line);
    void ShowQueueCount(size_t count);
    QPlainTextEdit* ReceiveArea() const { return receive_; }
    QPlainTextEdit* TransmitArea() const { return transmit_; }

  private:
    void TelegramSent(std::span<const uint8_t> bytes) override;
    void TelegramReceived(std::span<const uint8_t> bytes) override;
    void QueueCountShown(size_t count) override;
    void Show(QPlainTextEdit* view, bool kept, const std::string& line);

    LinkSession& session_;
    shell::MonitorArea receiveText_, transmitText_;
    QPlainTextEdit* receive_;
    QPlainTextEdit* transmit_;
    QLabel* queueCount_;
};

}  // namespace merlux
