// "Melderübersicht": every detector by group as a formatted list (bold title, group
// headings unless "Mit Meldergruppe" is unticked) and as a table; the list is saved as RTF.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "app/data/DataWindow.h"
#include "app/widgets/DataGrid.h"
#include "base/Rtf.h"
#include "model/Installation.h"

namespace merlux {

class FrmMelder : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmMelder(const Installation& m, QWidget* parent = nullptr);

    // Builds list and table (once; the window does it half a second after it opens).
    void BuildNow();
    // "Tabelle" and "Liste".
    void ShowTable();
    void ShowList();
    // "Speichern" to `path`; false after a message.
    bool Save(const QString& path);
    // "Ruhewert": reads every detector's quiescent value from the panel.
    void ReadQuiescentValues();
    // Whether the serial port is open (the link session tells); closed without one.
    std::function<bool()> portOpen;

    QTextEdit* List() const { return list_; }
    DataGrid* Table() const { return table_; }
    QCheckBox* WithGroups() const { return withGroups_; }
    QPushButton* QuiescentButton() const { return quiescent_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    const RichDocument& Document() const { return document_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildList();

    const Installation model_;  // a copy: the window may outlive the main window's model
    bool built_ = false;
    RichDocument document_;
    QTextEdit* list_;
    DataGrid* table_;
    QCheckBox* withGroups_;
    QPushButton* quiescent_;
    QLabel* progressCaption_;
    QLabel* progressLabel_;
    QProgressBar* progress_;
    QTimer buildTimer_;
};

}  // namespace merlux
