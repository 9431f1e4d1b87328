/*
 * Builds and runs the project export window, where the left list shows each exportable line of the
 * installation, the middle picks a panel and loop, and the right list shows the assignments held
 * in the LineAssignment. Adding and removing go through that assignment object, after which
 * ShowAssignments redraws the right list and colours the assigned lines, and RebuildLoops refills
 * the loop choices for the current panel. ExportTo gathers the text fields and options, hands the
 * assignments to ExportProject and, on success, replaces any open notes window with a new
 * FrmExporthinweis that lists the returned notes.
 */
#include "app/export/FrmExport.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QStyle>

#include "app/widgets/LangQt.h"
#include "export/InstallationSources.h"

namespace merlux {

namespace {

// Column widths come from twips by integer division, so 1100 twips gives 73 pixels. Only the first
// heading keeps its default alignment and every later heading is centred.
QTreeWidget* List(const QStringList& headings, const std::vector<int>& twips, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(headings);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (size_t c = 0; c < twips.size(); ++c) {
        // Widths in twips as the list was laid out; 15 twips a pixel.
        list->setColumnWidth(static_cast<int>(c), twips[c] / 15);
        if (c > 0) list->headerItem()->setTextAlignment(static_cast<int>(c), Qt::AlignCenter);
    }
    return list;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FrmExporthinweis::FrmExporthinweis(const std::vector<std::string>& notes, QWidget* parent)
    : QDialog(parent) {
    setObjectName("FrmExporthinweis");
    // Closing the dialog deletes it, which is why FrmExport holds it through a QPointer that turns
    // null afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(DataWindow::TextOr(627, "Export Hinweise"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(DataWindow::TextOr(626), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    notes_ = new QTextEdit(this);
    notes_->setReadOnly(true);
    QString text;
    // Each note is HTML-escaped so that characters such as < or & show literally, and the notes
    // are joined with one line break after each.
    for (const auto& n : notes) text += Q(n).toHtmlEscaped() + "<br>";
    notes_->setHtml(text);
    layout->addWidget(notes_, 1);
    auto* ok = new QPushButton(DataWindow::TextOr(249, "OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);
    resize(560, 360);
}

FrmExport::FrmExport(const Installation& m, QString standardPath, QWidget* parent)
    : DataWindow("FrmExport", parent),
      model_(m),
      standardPath_(std::move(standardPath)),
      assignment_(ExportableLinesOf(m)) {
    SetCaption(158, "Projekt Export");
    SetHelpTopic("export.html");

    auto* texts = new QFormLayout;
    project_ = new QLineEdit(Q(m.header.installationName).trimmed(), this);
    project_->setObjectName("project");
    description_ = new QLineEdit(this);
    author_ = new QLineEdit(this);
    texts->addRow(TextOr(118, "Projekt:"), project_);
    texts->addRow(TextOr(119, "Beschreibung:"), description_);
    texts->addRow(TextOr(120, "Autor:"), author_);
    body_->addLayout(texts);

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(TextOr(1409, QString::fromUtf8("Volmar Anschluß")), this));
    // The third column shows each line's number.
    lines_ = List({TextOr(123, "Linie"), TextOr(124, "Elemente"), "ID"}, {1100, 950, 450}, this);
    lines_->setObjectName("lines");
    for (const ExportableLine& l : assignment_.Lines()) {
        auto* item = new QTreeWidgetItem(
            lines_, {Q(l.text), QString::number(l.count), QString::number(l.line)});
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
    }
    left->addWidget(lines_);
    lists->addLayout(left, 3);

    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(new QLabel(TextOr(121, "Zentrale:"), this));
    panel_ = new QComboBox(this);
    panel_->setObjectName("panelList");
    // Panels 1 to 99 are entered as text, and the text rather than the index is what goes to the
    // assignment.
    for (int p = 1; p <= 99; ++p) panel_->addItem(QString::number(p));
    middle->addWidget(panel_);
    middle->addWidget(new QLabel(TextOr(122, "Loop"), this));
    loop_ = new QComboBox(this);
    loop_->setObjectName("loopList");
    for (const char* l : {"A", "B", "C", "D", "E", "F", "G", "H"}) loop_->addItem(l);
    // Index 2 preselects "C". This fixed A to H list stays until the panel changes or an add or
    // remove rebuilds the loops from the assignment.
    loop_->setCurrentIndex(2);
    middle->addWidget(loop_);
    auto* add = new QPushButton(this);
    add->setObjectName("add");
    add->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    connect(add, &QPushButton::clicked, this, &FrmExport::AddSelected);
    middle->addWidget(add);
    auto* remove = new QPushButton(TextOr(129, "Entfernen"), this);
    remove->setObjectName("remove");
    connect(remove, &QPushButton::clicked, this, &FrmExport::RemoveSelected);
    middle->addWidget(remove);
    middle->addStretch(1);
    lists->addLayout(middle);
    // The connection is made after the panel list is filled, so the first item becoming current
    // during filling does not trigger RebuildLoops while the window is being built.
    connect(panel_, &QComboBox::currentIndexChanged, this, [this] { RebuildLoops(); });

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("QX-Expert", this));
    assigned_ = List({TextOr(125, "Linie"), TextOr(126, "Zentrale"), TextOr(127, "Loop"), "ID",
                      TextOr(128, "Elemente")},
                     {1100, 900, 600, 450, 950}, this);
    assigned_->setObjectName("assigned");
    // Single selection matches RemoveSelected, which removes one assignment.
    assigned_->setSelectionMode(QAbstractItemView::SingleSelection);
    right->addWidget(assigned_);
    lists->addLayout(right, 4);
    body_->addLayout(lists, 1);

    auto* options = new QGroupBox(TextOr(130, "Optionen"), this);
    auto* optionRows = new QFormLayout(options);
    offset_ = new QLineEdit(QString::number(m.header.groupBase), options);
    offset_->setObjectName("offset");
    // The validator limits typing to 1 to 99999 but lets the field become empty, a case that
    // ExportTo handles.
    offset_->setValidator(new QIntValidator(1, 99999, offset_));
    optionRows->addRow(TextOr(131, "Meldergruppen Offset:"), offset_);
    auto* useOffset = new QCheckBox(
        TextOr(132, "Meldergruppenoffset verwenden(Logische Meldergruppen erstellen)"), options);
    useOffset->setChecked(true);
    useOffset->setEnabled(false);
    optionRows->addRow(useOffset);
    standardTexts_ = new QRadioButton(TextOr(133, "Standardtexte"), options);
    elementTexts_ = new QRadioButton(TextOr(134, "Elementtexte(max 19 Zeichen)"), options);
    // Element texts are the default, and ExportTo reads only whether standard texts are chosen.
    elementTexts_->setChecked(true);
    optionRows->addRow(standardTexts_);
    optionRows->addRow(elementTexts_);
    optionRows->addRow(
        new QLabel(TextOr(135, QString::fromUtf8("Info für Expert Konfiguration")), options));
    body_->addWidget(options);

    QPushButton* exportButton = AddButton(136, "Exportieren");
    exportButton->setObjectName("export");
    connect(exportButton, &QPushButton::clicked, this, &FrmExport::Export);
    QPushButton* cancel = AddButton(137, "Abbrechen");
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 560);
}

// The loop choices are whatever the assignment offers for the chosen panel's text.
void FrmExport::RebuildLoops() {
    loop_->clear();
    for (const auto& l : assignment_.Loops(panel_->currentText().toStdString()))
        loop_->addItem(Q(l));
    // No loop is left selected, so the user must pick one before adding; otherwise AddSelected
    // passes an empty loop.
    loop_->setCurrentIndex(-1);
}

// The right list is rebuilt from scratch after every change, with all columns but the first
// centred.
void FrmExport::ShowAssignments() {
    assigned_->clear();
    for (const ExportAssignment& a : assignment_.Assignments()) {
        auto* item = new QTreeWidgetItem(
            assigned_, {Q(a.sourceText), Q(a.panel), Q(a.loop), Q(a.line), Q(a.count)});
        for (int c = 1; c < 5; ++c) item->setTextAlignment(c, Qt::AlignCenter);
    }
    // Lines already assigned turn dark green and the rest get the default brush back; this depends
    // on the left list's rows matching the assignment's line order.
    for (int i = 0; i < lines_->topLevelItemCount(); ++i) {
        const QBrush colour =
            assignment_.Assigned(static_cast<size_t>(i)) ? QBrush(Qt::darkGreen) : QBrush();
        for (int c = 0; c < 3; ++c) lines_->topLevelItem(i)->setForeground(c, colour);
    }
}

void FrmExport::AddSelected() {
    std::vector<size_t> selected;
    for (int i = 0; i < lines_->topLevelItemCount(); ++i)
        if (lines_->topLevelItem(i)->isSelected()) selected.push_back(static_cast<size_t>(i));
    // Add returns a text number, with 0 meaning success. A nonzero number is shown with a fallback
    // text, and the selection and lists are left as they were.
    const int message = assignment_.Add(
        selected, panel_->currentText().toStdString(),
        loop_->currentIndex() < 0 ? std::string() : loop_->currentText().toStdString());
    if (message) return ShowMessage(TextOr(message, "Bitte zuerst einen Loop auswählen!"));
    lines_->clearSelection();
    ShowAssignments();
    RebuildLoops();
}

void FrmExport::RemoveSelected() {
    const auto selected = assigned_->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected row's index goes to Remove.
    assignment_.Remove(static_cast<size_t>(assigned_->indexOfTopLevelItem(selected.front())));
    ShowAssignments();
    RebuildLoops();
}

void FrmExport::Export() {
    // The save dialog starts in the standard path, or the home folder when that is empty, and
    // suggests the project name plus ".txt". Cancelling returns an empty name and nothing is
    // written.
    const QString start = standardPath_.isEmpty() ? QDir::homePath() : standardPath_;
    const QString target = QFileDialog::getSaveFileName(this, TextOr(136, "Exportieren"),
                                                        start + "/" + project_->text() + ".txt",
                                                        "Text (*.txt);;Alle Dateien (*)");
    if (target.isEmpty()) return;
    ExportTo(target);
}

bool FrmExport::ExportTo(const QString& target) {
    SuccessorOptions options;
    options.projectName = project_->text().toStdString();
    options.description = description_->text().toStdString();
    options.author = author_->text().toStdString();
    // An empty offset field falls back to the installation's group base.
    options.groupOffset =
        offset_->text().isEmpty() ? model_.header.groupBase : offset_->text().toLong();
    options.standardTexts = standardTexts_->isChecked();
    // The export receives the assignments, the options, the model's lines and its group base.
    const SuccessorResult r =
        ExportProject(assignment_.Assignments(), options, SuccessorLines(model_),
                      model_.header.groupBase, target.toStdString());
    if (!r.Ok()) {
        ShowMessage(Q(r.error));
        return false;
    }
    // Any older notes window is closed first. If the user already closed it, the QPointer is null
    // and this step is skipped.
    if (notesWindow_) notesWindow_->close();
    notesWindow_ = new FrmExporthinweis(r.notes, this);
    notesWindow_->show();
    return true;
}

}  // namespace merlux
