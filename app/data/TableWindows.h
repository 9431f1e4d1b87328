// The data windows that show one or two fixed tables of the programming file: time
// programme, group table, manual alarms, info texts, control and alarm-device texts, and
// the two reference windows (element identifiers, error-code catalogue).
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <array>

#include "app/data/DataWindow.h"
#include "app/widgets/DataGrid.h"
#include "model/Installation.h"

namespace merlux {

// "Zeitprogramm": the switching times of the file's time programme.
class FrmUebersichtZ : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmUebersichtZ(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }

  private:
    DataGrid* grid_;
};

// "Tabellenansicht Meldergruppen".
class FrmMelderTab : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmMelderTab(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }

  private:
    DataGrid* grid_;
    QLabel* exporting_;
};

// "Manuelle Alarmierung".
class FrmManAlarm : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmManAlarm(const Installation& m, QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }

  private:
    DataGrid* grid_;
};

// "Infotexte": the eight texts, read-only.
class FrmkTexte : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmkTexte(const Installation& m, QWidget* parent = nullptr);
    QPlainTextEdit* Field(int k) const { return fields_.at(static_cast<size_t>(k - 1)); }

  private:
    std::array<QPlainTextEdit*, kInfoTextCount> fields_{};
};

// "Steuerungen/Alarmierungen": controls and alarm devices with their texts and outputs.
class FrmSteuerText : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmSteuerText(const Installation& m, QWidget* parent = nullptr);
    QTabWidget* Tabs() const { return tabs_; }
    DataGrid* Controls() const { return controls_; }
    DataGrid* Alarms() const { return alarms_; }

  private:
    QTabWidget* tabs_;
    DataGrid* controls_;
    DataGrid* alarms_;
};

// "Elementkennungen": the identifiers a line reports, with symbol and meaning.
class FrmKennung : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmKennung(QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }

  private:
    DataGrid* grid_;
};

// "Errorlisting Codes": the catalogue of the panel's error codes.
class FrmErrCodes : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmErrCodes(QWidget* parent = nullptr);
    DataGrid* Grid() const { return grid_; }

  private:
    DataGrid* grid_;
};

}  // namespace merlux
