// The event-memory window ("Ereignisspeicher"): reads the panel's event memory over the
// link, shows it as it arrives with a progress bar, saves it as RTF or PDF and offers
// saving once when it is closed with an unsaved text.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "service/EventMemory.h"

namespace merlux {

class FrmEreignis : public QWidget {
    Q_OBJECT
  public:
    explicit FrmEreignis(link::PanelLink& link, QWidget* parent = nullptr);
    ~FrmEreignis() override;

    QLineEdit* ProjectField() const { return project_; }
    QPushButton* StartButton() const { return start_; }
    QPushButton* SaveButton() const { return save_; }
    QPlainTextEdit* TextView() const { return text_; }
    QProgressBar* Progress() const { return progress_; }
    const service::EventMemoryReader& Reader() const { return *reader_; }

    void Start();
    void Save();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    std::unique_ptr<service::EventMemoryReader> reader_;
    QLineEdit* project_;
    QPushButton* start_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPlainTextEdit* text_;
    QProgressBar* progress_;
};

}  // namespace merlux
