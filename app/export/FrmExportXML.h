// "XML Export": the open installation as the project document of the panel-network
// configuration tool, with the options, panel, network and country the user chooses.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <filesystem>

#include "app/data/DataWindow.h"
#include "shell/ExportPresenters.h"

namespace merlux {

class FrmExportXML : public DataWindow {
    Q_OBJECT
  public:
    // `langFolder` holds the label libraries; `standardPath` is where the save dialog starts.
    FrmExportXML(const Installation& m, std::filesystem::path langFolder, QString standardPath,
                 QWidget* parent = nullptr);

    // The choices as the window shows them.
    shell::XmlChoices Choices() const;
    // Writes the document to `target` (the save dialog's answer); false, with the message
    // shown, when the language library cannot be read or the file cannot be written.
    bool ExportTo(const QString& target);

    QProgressBar* Progress() const { return progress_; }

    // The library the user chose when one was missing; it stays in force until the program
    // ends, for every later export.
    static std::filesystem::path& ChosenLibrary();

  private:
    void Export();

    const Installation& model_;
    std::filesystem::path langFolder_;
    QString standardPath_;
    QCheckBox *elements_, *zones_, *loops_, *outputs_;
    QComboBox *panel_, *country_;
    QLineEdit* network_;
    QProgressBar* progress_;
};

}  // namespace merlux
