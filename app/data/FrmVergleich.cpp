/*
 * Compares the loaded installation with a second programming file that the user chooses. The
 * result is shown as a tree of sections, groups and changes, with before and after columns.
 * CompareWith loads the second file, keeps it with its path and the comparison, and calls Show,
 * which rebuilds the labels and the tree from the comparison's report lines. The PDF button stays
 * disabled until a comparison exists. SavePdf writes that same comparison together with both
 * paths, the version and the date.
 */
#include "app/data/FrmVergleich.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>

#include "app/widgets/LangQt.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "compare/CompareReport.h"
#include "compare/CompareTexts.h"
#include "model/ProgrammingFile.h"

namespace merlux {
namespace {

constexpr int kTextOpenOther = 1288;  // "Vergleichsdatei öffnen..."
constexpr int kTextWhere = 1289;      // "Stelle"
constexpr int kTextWhat = 1290;       // "Änderung"
constexpr int kTextSavePdf = 1291;    // "Als PDF speichern..."

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FrmVergleich::FrmVergleich(const Installation& loaded, QWidget* parent)
    : DataWindow("FrmVergleich", parent), loaded_(loaded) {
    SetCaption(compare::kTextCompareTitle, "Dateivergleich");
    SetHelpTopic("Dateivergleich.html");
    auto* fileA = new QLabel(TextOr(compare::kTextFileA, "Datei A:") + " " +
                                 QString::fromStdString(loaded.path.string()),
                             this);
    fileA->setObjectName("fileA");
    fileB_ = new QLabel(TextOr(compare::kTextFileB, "Datei B:"), this);
    fileB_->setObjectName("fileB");
    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    body_->addWidget(fileA);
    body_->addWidget(fileB_);
    body_->addWidget(summary_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("changes");
    tree_->setColumnCount(4);
    tree_->setHeaderLabels({TextOr(kTextWhere, "Stelle"), TextOr(kTextWhat, "Änderung"),
                            TextOr(compare::kTextBefore, "Vorher"),
                            TextOr(compare::kTextAfter, "Nachher")});
    tree_->header()->setSectionResizeMode(QHeaderView::Interactive);
    tree_->setColumnWidth(0, 220);
    tree_->setColumnWidth(1, 160);
    tree_->setColumnWidth(2, 300);
    tree_->setAlternatingRowColors(true);
    body_->addWidget(tree_, 1);

    QPushButton* open = AddButton(kTextOpenOther, "Vergleichsdatei öffnen...");
    open->setObjectName("openOther");
    connect(open, &QPushButton::clicked, this, &FrmVergleich::ChooseFile);
    pdf_ = AddButton(kTextSavePdf, "Als PDF speichern...");
    pdf_->setObjectName("savePdf");
    // Disabled until a second file has been compared, since there is nothing to write before that.
    pdf_->setEnabled(false);
    connect(pdf_, &QPushButton::clicked, this, &FrmVergleich::ChoosePdf);
    QPushButton* ok = AddButton(181, "OK");
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    resize(1000, 640);
}

void FrmVergleich::ChooseFile() {
    // The open dialog starts in the folder of the loaded file; the filter lists both letter cases
    // of .big and .bak.
    const QString start = QFileInfo(QString::fromStdString(loaded_.path.string())).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), start,
                                                      "BIG Datei (*.big *.bak *.BIG *.BAK)");
    if (!path.isEmpty()) CompareWith(path);
}

bool FrmVergleich::CompareWith(const QString& path) {
    LoadResult r = OpenProgrammingFile(path.toStdString());
    // On a load failure nothing is replaced: the earlier second file, its path and the comparison
    // stay shown.
    if (!r.Ok()) {
        ShowMessage(Text(r.failure->textNumber) + "\n" + path);
        return false;
    }
    other_ = std::move(r.installation);
    otherPath_ = path;
    comparison_ = compare::CompareInstallations(loaded_, *other_);
    Show();
    return true;
}

void FrmVergleich::Show() {
    fileB_->setText(TextOr(compare::kTextFileB, "Datei B:") + " " + otherPath_);
    // An equal result shows only the equal text; otherwise the change-count text is followed by
    // the number of changes, e.g. 12 changes append " 12".
    summary_->setText(comparison_.Equal() ? TextOr(compare::kTextEqual)
                                          : TextOr(compare::kTextChangeCount) + " " +
                                                QString::number(comparison_.changes.size()));
    // The tree is rebuilt from scratch on every comparison.
    tree_->clear();
    QTreeWidgetItem* section = nullptr;
    QTreeWidgetItem* group = nullptr;
    for (const compare::ReportLine& r : compare::ReportLines(comparison_)) {
        switch (r.kind) {
            case compare::ReportLine::Kind::Section: {
                section = new QTreeWidgetItem(tree_, {Q(r.heading)});
                section->setFirstColumnSpanned(true);
                QFont bold = section->font(0);
                bold.setBold(true);
                section->setFont(0, bold);
                // A new section forgets the previous group, so the changes that follow go directly
                // under this section until a group line appears.
                group = nullptr;
                break;
            }
            case compare::ReportLine::Kind::Group:
                group = new QTreeWidgetItem(section, {Q(r.heading)});
                group->setFirstColumnSpanned(true);
                break;
            case compare::ReportLine::Kind::Change: {
                QString where = Q(r.where);
                // The item is appended after two spaces, or stands alone when the place is empty:
                // place "Linie 1" and item "Melder 4" give "Linie 1  Melder 4".
                if (!r.item.empty()) where += (where.isEmpty() ? "" : "  ") + Q(r.item);
                new QTreeWidgetItem(group ? group : section,
                                    {where, Q(r.what), Q(r.before), Q(r.after)});
                break;
            }
        }
    }
    tree_->expandAll();
    pdf_->setEnabled(other_.has_value());
}

void FrmVergleich::ChoosePdf() {
    const QString start = QFileInfo(otherPath_).absolutePath();
    const QString path = QFileDialog::getSaveFileName(this, pdf_->text(),
                                                      start + "/Dateivergleich.pdf", "PDF (*.pdf)");
    if (!path.isEmpty()) SavePdf(path);
}

bool FrmVergleich::SavePdf(const QString& path) {
    // Without a second file there is nothing to write, and false is returned without a message.
    if (!other_) return false;
    pdf::clsPDFCreator writer;
    const compare::ComparePdfOptions options{loaded_.path.string(), otherPath_.toStdString(),
                                             VersionText(), TodayText()};
    if (!compare::WriteComparePdf(writer, path.toStdString(), comparison_, options)) {
        ShowMessage(Text(1135) + "\n" + Q(writer.LastError()));
        return false;
    }
    return true;
}

}  // namespace merlux
