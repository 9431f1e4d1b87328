// "Melderübersicht": every detector by group as a formatted list (bold title, group
// headings unless "Mit Meldergruppe" is unticked) and as a table; the list is saved as RTF.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/data/DataWindow.h"
#include "app/widgets/DataGrid.h"
#include "base/Rtf.h"
#include "model/Installation.h"
#include "service/DetectorBatch.h"
#include "service/ServiceLink.h"

namespace merlux {

class FrmExportMelderAuswahl;

class FrmMelder : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmMelder(const Installation& m, QWidget* parent = nullptr);
    ~FrmMelder() override;

    // Builds list and table (once; the window does it half a second after it opens).
    void BuildNow();
    // "Tabelle" and "Liste".
    void ShowTable();
    void ShowList();
    // "Speichern" to `path`; false after a message.
    bool Save(const QString& path);
    // "Ruhewert": reads every detector's quiescent value from the panel, one request at a
    // time; switching to the list or closing the window stops it.
    void ReadQuiescentValues();
    // The link's service door; without one the port counts as closed (text 1143).
    void SetServices(service::ServiceLink* services) { services_ = services; }
    bool Reading() const { return batch_ && batch_->Running(); }
    // "Export": the choice between all detectors and the deviating ones (one window).
    FrmExportMelderAuswahl* OpenExportChoice();

    QTextEdit* List() const { return list_; }
    DataGrid* Table() const { return table_; }
    QCheckBox* WithGroups() const { return withGroups_; }
    QPushButton* QuiescentButton() const { return quiescent_; }
    QLabel* ProgressLabel() const { return progressLabel_; }
    const RichDocument& Document() const { return document_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void BuildList();
    void StopReading();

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
    QLabel* elementLabel_;
    service::ServiceLink* services_ = nullptr;
    std::unique_ptr<service::DetectorBatch> batch_;
    QPointer<FrmExportMelderAuswahl> exportChoice_;
};

}  // namespace merlux
