// The network logging ("Netzwerkprotokollierung"): the raw text the panel's main operating
// panel sends on its serial interface, polled every 10 ms from the program's COM port
// while the telegram link is closed; saved as RTF.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "service/BytePort.h"
#include "service/PrinterCapture.h"

namespace merlux {

class FrmNetzwerk : public QWidget {
    Q_OBJECT
  public:
    // `device`: the port to open (the program's COM port setting); `port` nullptr takes the
    // Qt serial port.
    FrmNetzwerk(const std::string& device, std::unique_ptr<service::BytePort> port = nullptr,
                QWidget* parent = nullptr);
    ~FrmNetzwerk() override;

    QPushButton* StartButton() const { return start_; }
    QPlainTextEdit* LogView() const { return text_; }
    QLabel* StateLabel() const { return state_; }
    const service::NetworkLog& Log() const { return log_; }
    void Start();
    void Poll();
    void Save();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    std::string device_;
    std::unique_ptr<service::BytePort> port_;
    service::NetworkLog log_;
    QTimer poll_;
    QPushButton* start_;
    QPlainTextEdit* text_;
    QLabel* state_;
};

}  // namespace merlux
