// "Dateivergleich": the loaded programming file compared with a second one (the office's
// copy, the file read from the panel, the file before the service visit). The changes are
// listed by section and, for the elements, by line; the report can be saved as PDF.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>

#include "app/data/DataWindow.h"
#include "compare/FileCompare.h"
#include "model/Installation.h"

namespace merlux {

class FrmVergleich : public DataWindow {
    Q_OBJECT
  public:
    explicit FrmVergleich(const Installation& loaded, QWidget* parent = nullptr);

    // Compares the loaded file with the file at `path`; a file that cannot be read is
    // reported (text 85) and the previous comparison stays.
    bool CompareWith(const QString& path);
    // Writes the report; a failure is reported (text 1135).
    bool SavePdf(const QString& path);

    QTreeWidget* Changes() const { return tree_; }
    QLabel* Summary() const { return summary_; }
    QPushButton* PdfButton() const { return pdf_; }

  private:
    void ChooseFile();
    void ChoosePdf();
    void Show();

    const Installation& loaded_;
    std::optional<Installation> other_;
    QString otherPath_;
    compare::Comparison comparison_;
    QLabel* fileB_;
    QLabel* summary_;
    QTreeWidget* tree_;
    QPushButton* pdf_;
};

}  // namespace merlux
