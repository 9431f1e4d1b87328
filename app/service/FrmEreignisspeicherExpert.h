// The expert capture ("Ereignisspeicher Expert"): the panel prints its event memory to its
// printer interface, a second serial port of the PC captures it; the window shows it as
// printed or one line per event, counts the events, filters lines by a text, jumps to a
// found line and saves capture or filter result (FrmSaveEvent).
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "service/BytePort.h"
#include "service/PrinterCapture.h"

namespace merlux {

class FrmEreignisspeicherExpert : public QWidget {
    Q_OBJECT
  public:
    // `port`: the second serial port; nullptr takes the Qt serial port.
    explicit FrmEreignisspeicherExpert(std::unique_ptr<service::BytePort> port = nullptr,
                                       QWidget* parent = nullptr);
    ~FrmEreignisspeicherExpert() override;

    QComboBox* PortChoice() const { return port_; }
    QComboBox* BaudChoice() const { return baud_; }
    QComboBox* ViewChoice() const { return view_; }
    QPushButton* StartButton() const { return start_; }
    QPlainTextEdit* TextView() const { return text_; }
    QLabel* EventCountLabel() const { return events_; }
    QLineEdit* SearchField() const { return search_; }
    QListWidget* FilterList() const { return filterList_; }
    QLabel* FoundLabel() const { return found_; }
    const service::ExpertCapture& Capture() const { return capture_; }

    void Start();
    void ReadPort();
    void Filter();
    void JumpToEntry();
    void OpenSave();
    // The two saves of FrmSaveEvent.
    bool SaveCapture();
    bool SaveFilter();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void ShowView(bool caretToEnd);

    std::unique_ptr<service::BytePort> port;
    service::ExpertCapture capture_;
    QComboBox* port_;
    QComboBox* baud_;
    QComboBox* view_;
    QPushButton* start_;
    QPlainTextEdit* text_;
    QLabel* events_;
    QLineEdit* search_;
    QListWidget* filterList_;
    QLabel* found_;
};

// "Speichern" of the expert window: the capture or the filter result.
class FrmSaveEvent : public QDialog {
    Q_OBJECT
  public:
    explicit FrmSaveEvent(FrmEreignisspeicherExpert& capture, QWidget* parent = nullptr);
    QPushButton* CaptureButton() const { return capture_; }
    QPushButton* FilterButton() const { return filter_; }

  private:
    QPushButton* capture_;
    QPushButton* filter_;
};

}  // namespace merlux
