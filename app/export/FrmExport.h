// "Projekt Export": the lines of the open installation assigned to panels and loops of the
// successor system, with the project's texts and numbering options; "Exportieren" writes
// the import file and its notes and shows the notes (FrmExporthinweis).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "app/data/DataWindow.h"
#include "shell/ExportPresenters.h"

namespace merlux {

// "Export Hinweise": what the conversion changed, as it was also saved beside the export.
class FrmExporthinweis : public QDialog {
    Q_OBJECT
  public:
    FrmExporthinweis(const std::vector<std::string>& notes, QWidget* parent = nullptr);
    QTextEdit* Notes() const { return notes_; }

  private:
    QTextEdit* notes_;
};

class FrmExport : public DataWindow {
    Q_OBJECT
  public:
    FrmExport(const Installation& m, QString standardPath, QWidget* parent = nullptr);

    QTreeWidget* Lines() const { return lines_; }
    QTreeWidget* Assigned() const { return assigned_; }
    QComboBox* PanelList() const { return panel_; }
    QComboBox* LoopList() const { return loop_; }
    // The add button (an arrow without caption) and "Entfernen".
    void AddSelected();
    void RemoveSelected();
    // Writes the import file `target` and its notes, then shows the notes window.
    bool ExportTo(const QString& target);
    FrmExporthinweis* NotesWindow() const { return notesWindow_; }

  private:
    void RebuildLoops();
    void ShowAssignments();
    void Export();

    const Installation& model_;
    QString standardPath_;
    shell::LineAssignment assignment_;
    QLineEdit *project_, *description_, *author_, *offset_;
    QRadioButton *standardTexts_, *elementTexts_;
    QTreeWidget *lines_, *assigned_;
    QComboBox *panel_, *loop_;
    QPointer<FrmExporthinweis> notesWindow_;
};

}  // namespace merlux
