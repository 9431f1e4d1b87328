// The options window: COM port, standard folder, error counter, printers, logo and the
// language list. OK writes the settings; Cancel leaves them alone.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "base/Settings.h"
#include "shell/WorkingSettings.h"

namespace merlux {

class FrmOption : public QDialog {
    Q_OBJECT
  public:
    FrmOption(AppSettings& settings, shell::WorkingSettings& session, long linkErrorCount,
              QWidget* parent = nullptr);

    QTreeWidget* LanguageList() const { return languages_; }
    QComboBox* ComPortList() const { return comPorts_; }
    // Applies OK as the button does (the tests call it directly).
    void Accept();

  signals:
    void messageShown(const QString& text);
    void logoChanged(const QString& path);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PickLogo();
    void ShowLogo();
    void ShowMessage(const QString& text);

    AppSettings& settings_;
    shell::WorkingSettings& session_;
    QComboBox* comPorts_;
    QLineEdit* standardPath_;
    QListWidget* printers_;
    QLabel* logo_;
    QTreeWidget* languages_;
    std::string languageAtOpening_;
};

}  // namespace merlux
