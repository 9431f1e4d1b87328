// The event log ("Ereignisprotokoll"): the ticked kinds of live events as text lines while
// it runs, the count of logged inspection alarms, emptied, saved as RTF; closing ends it.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>

#include "service/EventLog.h"

namespace merlux {

class FrmInspektion : public QWidget {
    Q_OBJECT
  public:
    explicit FrmInspektion(link::PanelLink& link, QWidget* parent = nullptr);
    ~FrmInspektion() override;

    QCheckBox* CategoryBox(link::LogCategory c) const { return boxes_.at(c); }
    QCheckBox* FilterBox() const { return filter_; }
    QPushButton* StartButton() const { return start_; }
    QPlainTextEdit* LogView() const { return text_; }
    QLabel* AlarmLabel() const { return alarms_; }
    const service::EventLog& Log() const { return *log_; }
    void Save();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<service::EventLog> log_;
    std::map<link::LogCategory, QCheckBox*> boxes_;
    QCheckBox* filter_;
    QPushButton* start_;
    QPlainTextEdit* text_;
    QLabel* alarms_;
};

}  // namespace merlux
