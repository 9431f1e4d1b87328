// The print selection ("Druckauswahl"): sections, lines, printer and colour, then the
// print run, one job per section and per line, on a system printer or into PDF files.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <vector>

#include "app/doc/PrintRun.h"
#include "doc/PrintContext.h"
#include "shell/PrintPresenter.h"

namespace merlux {

class FrmDrucken : public QDialog {
    Q_OBJECT
  public:
    struct Printers {
        std::vector<QString> names;
        QString defaultName;
    };

    // `context` gives the model, logo and date; `storedPrinter` is the setting
    // `StandardPrinter`; `printers` the system's printers (the tests pass their own).
    FrmDrucken(doc::PrintContext context, shell::PrintPreset preset,
               const std::string& storedPrinter, Printers printers, QWidget* parent = nullptr);

    // Where "print to PDF files" asks for its folder (a dialog by default).
    void SetFolderChooser(std::function<QString()> chooser) { chooseFolder_ = std::move(chooser); }
    // Where messages go (a message box by default).
    void SetMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

    QCheckBox* Option(const char* name) const;
    QListWidget* LineList() const { return lines_; }
    QComboBox* PrinterList() const { return printers_; }
    QLineEdit* ProjectField() const { return project_; }

    // "Drucken": the print run as the button starts it; returns each job's outcome.
    std::vector<JobOutcome> Print();

  signals:
    void projectTitleChanged(const QString& title);
    void previewRequested();
    // A system printer was chosen in the list: its entry number, for `StandardPrinter`.
    void printerChosen(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowLines();
    void ReadOptions();
    void ShowOptions();
    void ShowMessage(const QString& text);

    doc::PrintContext context_;
    shell::PrintPresenter presenter_;
    shell::PrinterList printerList_;
    std::function<QString()> chooseFolder_;
    std::function<void(const QString&)> message_;
    bool updating_ = false;

    QLineEdit* project_;
    std::vector<std::pair<QCheckBox*, bool doc::PrintSelection::*>> sections_;
    QCheckBox* complete_;
    QCheckBox* allLines_;
    QListWidget* lines_;
    QComboBox* printers_;
    QPushButton* settings_;
    QRadioButton* colour_;
    QRadioButton* monochrome_;
};

}  // namespace merlux
