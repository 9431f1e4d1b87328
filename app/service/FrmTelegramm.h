// The data-traffic monitor ("Datenverkehr"): every telegram sent and every good telegram
// received, as time and hex bytes, and the number of telegrams waiting. It only watches.
// While open it also keeps what crossed the line as a capture, which "Speichern" writes as a
// pcapng file for merlux-cli replay and other capture tools.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <span>

#include "link/CaptureFile.h"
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
    // Writes the capture kept since the window opened; false, with a message, when the file
    // could not be written (an older file of that name then stays as it was).
    bool SaveCapture(const QString& path);
    const link::CaptureBuffer& Capture() const { return capture_; }

  private:
    void TelegramSent(std::span<const uint8_t> bytes) override;
    void TelegramReceived(std::span<const uint8_t> bytes) override;
    void QueueCountShown(size_t count) override;
    void Show(QPlainTextEdit* view, bool kept, const std::string& line);
    void ChooseCaptureFile();

    LinkSession& session_;
    link::CaptureBuffer capture_;
    link::CaptureRecorder recorder_{capture_, link::SystemMicroseconds};
    shell::MonitorArea receiveText_, transmitText_;
    QPlainTextEdit* receive_;
    QPlainTextEdit* transmit_;
    QLabel* queueCount_;
};

}  // namespace merlux
