// The print-selection window over its presenter.
#include "app/doc/FrmDrucken.h"

#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QVBoxLayout>

#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"

namespace merlux {

FrmDrucken::FrmDrucken(doc::PrintContext context, shell::PrintPreset preset,
                       const std::string& storedPrinter, Printers printers, QWidget* parent)
    : QDialog(parent), context_(std::move(context)), presenter_(context_.Model(), preset) {
    setObjectName("FrmDrucken");
    setWindowTitle(Text(672));
    auto* top = new QVBoxLayout(this);

    top->addWidget(new QLabel(Text(673), this));
    project_ = new QLineEdit(QString::fromStdString(context_.installationName), this);
    project_->setObjectName("Projektbezeichnung");
    project_->setToolTip(Text(694));
    top->addWidget(project_);
    // Editing the title changes the context's name used for later printing and tells the host.
    connect(project_, &QLineEdit::textChanged, this, [this](const QString& t) {
        context_.installationName = t.toStdString();
        emit projectTitleChanged(t);
    });

    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);
    complete_ = new QCheckBox(Text(674), this);
    complete_->setObjectName("Komplett");
    left->addWidget(complete_);
    using S = doc::PrintSelection;
    // Each row ties a check box to a PrintSelection flag through a member pointer, so ReadOptions
    // and ShowOptions copy all of them in one loop over sections_.
    const struct {
        int text;
        const char* name;
        bool S::*flag;
    } options[] = {{675, "Deckblatt", &S::cover},
                   {676, "Zentralenausbau", &S::buildUp},
                   {677, "Startwerte", &S::startValues},
                   {678, "Melder", &S::detectors},
                   {679, "Gruppentext", &S::withGroupText},
                   {680, "Meldergruppen", &S::groupTable},
                   {681, "Steuerverknuepfungen", &S::controlLinks},
                   {682, "Ausgaenge", &S::outputs},
                   {683, "Texte", &S::texts},
                   {684, "Legende", &S::legend}};
    for (const auto& o : options) {
        auto* box = new QCheckBox(Text(o.text), this);
        box->setObjectName(o.name);
        // The group-text box is indented below the detectors box.
        if (o.flag == &S::withGroupText) box->setContentsMargins(20, 0, 0, 0);
        left->addWidget(box);
        sections_.emplace_back(box, o.flag);
        // Any toggle copies every box into the presenter's selection, not just the one toggled.
        connect(box, &QCheckBox::toggled, this, [this] { ReadOptions(); });
    }
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    columns->addLayout(right, 1);
    auto* lineFrame = new QGroupBox(Text(685), this);
    auto* lineLayout = new QVBoxLayout(lineFrame);
    allLines_ = new QCheckBox(Text(686), lineFrame);
    allLines_->setObjectName("AlleLinien");
    lineLayout->addWidget(allLines_);
    lines_ = new QListWidget(lineFrame);
    lines_->setObjectName("Linien");
    lines_->setSelectionMode(QAbstractItemView::MultiSelection);
    lines_->setToolTip(Text(695));
    lineLayout->addWidget(lines_);
    right->addWidget(lineFrame, 1);
    // Each item's selected state is passed to the presenter by its list index; changes made while
    // updating_ is set are ignored.
    connect(lines_, &QListWidget::itemSelectionChanged, this, [this] {
        if (updating_) return;
        for (int i = 0; i < lines_->count(); ++i) {
            presenter_.SelectLine(static_cast<size_t>(i), lines_->item(i)->isSelected());
        }
    });
    // The presenter decides the line selection for "all lines", and the list is rebuilt from it.
    connect(allLines_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        presenter_.SetAllLines(on);
        ShowLines();
    });
    // "Komplett" can change the presenter's section flags and lines, so both the boxes and the
    // list are shown again.
    connect(complete_, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        presenter_.SetComplete(on);
        ShowOptions();
        ShowLines();
    });

    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(new QLabel(Text(687), this));
    printers_ = new QComboBox(this);
    printers_->setObjectName("Drucker");
    printerRow->addWidget(printers_, 1);
    settings_ = new QPushButton(Text(691), this);
    settings_->setObjectName("Einstellungen");
    // The settings button starts hidden but is still connected.
    settings_->hide();
    printerRow->addWidget(settings_);
    right->addLayout(printerRow);

    std::vector<std::string> names;
    for (const QString& n : printers.names) names.push_back(n.toStdString());
    // The presenter merges the system names, the system default and the stored printer into the
    // combo entries and the entry to select.
    printerList_ = shell::PrintPresenter::BuildPrinterList(
        names, printers.defaultName.toStdString(), storedPrinter);
    for (const std::string& e : printerList_.entries) printers_->addItem(QString::fromStdString(e));
    printers_->setCurrentIndex(printerList_.selected);
    // A system printer chosen here is the program's printer from now on, also at the next
    // opening; the PDF choice is not a printer and leaves the stored one as it is.
    connect(printers_, &QComboBox::activated, this, [this](int i) {
        // Only indices below pdfEntry are printers, so choosing PDF emits nothing.
        if (i >= 0 && i < printerList_.pdfEntry) emit printerChosen(i);
    });
    connect(settings_, &QPushButton::clicked, this, [this] {
        const int i = printers_->currentIndex();
        // No printer setup for the PDF entry or when nothing is chosen.
        if (i < 0 || i == printerList_.pdfEntry) return;
        QPrinter printer;
        printer.setPrinterName(QString::fromStdString(printerList_.names[static_cast<size_t>(i)]));
        QPrintDialog dialog(&printer, this);
        dialog.exec();
    });

    auto* colourFrame = new QGroupBox(Text(688), this);
    auto* colourLayout = new QHBoxLayout(colourFrame);
    colour_ = new QRadioButton(Text(689), colourFrame);
    colour_->setObjectName("Farbe");
    monochrome_ = new QRadioButton(Text(690), colourFrame);
    monochrome_->setObjectName("Monochrom");
    // Colour printing is the default.
    colour_->setChecked(true);
    colourLayout->addWidget(colour_);
    colourLayout->addWidget(monochrome_);
    right->addWidget(colourFrame);

    auto* buttons = new QHBoxLayout;
    auto* view = new QPushButton(Text(1204), this);
    view->setObjectName("Ansicht");
    auto* print = new QPushButton(Text(692), this);
    print->setObjectName("DruckenButton");
    print->setDefault(true);
    auto* cancel = new QPushButton(Text(693), this);
    cancel->setObjectName("Abbrechen");
    buttons->addWidget(view);
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(view, &QPushButton::clicked, this, &FrmDrucken::previewRequested);
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The boxes and the line list start from the presenter's state.
    ShowOptions();
    ShowLines();
}

QCheckBox* FrmDrucken::Option(const char* name) const {
    // "Komplett" is not in sections_, so it is looked up separately; an unknown name gives
    // nullptr.
    if (QString(name) == "Komplett") return complete_;
    for (const auto& [box, flag] : sections_) {
        if (box->objectName() == name) return box;
    }
    return nullptr;
}

void FrmDrucken::ReadOptions() {
    if (updating_) return;
    for (const auto& [box, flag] : sections_) presenter_.Selection().*flag = box->isChecked();
}

void FrmDrucken::ShowOptions() {
    // updating_ keeps the toggled and selection handlers from writing back into the presenter
    // while boxes are set from it.
    updating_ = true;
    for (const auto& [box, flag] : sections_) box->setChecked(presenter_.Selection().*flag);
    complete_->setChecked(presenter_.Complete());
    allLines_->setChecked(presenter_.AllLines());
    updating_ = false;
}

void FrmDrucken::ShowLines() {
    updating_ = true;
    // The list is rebuilt from scratch, each item carrying its line number under Qt::UserRole.
    lines_->clear();
    for (const shell::PrintLineEntry& e : presenter_.Lines()) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.text), lines_);
        item->setData(Qt::UserRole, e.line);
        item->setSelected(e.selected);
    }
    allLines_->setChecked(presenter_.AllLines());
    updating_ = false;
}

void FrmDrucken::ShowMessage(const QString& text) {
    if (message_) {
        message_(text);
    } else {
        QMessageBox::information(this, "Merlux", text);
    }
}

std::vector<JobOutcome> FrmDrucken::Print() {
    // The boxes are read first so the plan uses their latest state.
    ReadOptions();
    doc::PrintSelection selection = presenter_.CurrentSelection();
    selection.monochrome = monochrome_->isChecked();
    const std::vector<doc::PrintJob> plan = doc::BuildPrintPlan(selection, context_.Model());
    // An empty plan prints nothing and shows no message.
    if (plan.empty()) return {};

    PrintTarget target;
    target.monochrome = selection.monochrome;
    const int chosen = printers_->currentIndex();
    // For PDF the folder comes from chooseFolder_ when set, else from a dialog; an empty folder,
    // as on cancel, stops before printing.
    if (chosen == printerList_.pdfEntry) {
        target.kind = PrintTarget::Kind::PdfFolder;
        target.folder =
            chooseFolder_ ? chooseFolder_() : QFileDialog::getExistingDirectory(this, Text(1238));
        if (target.folder.isEmpty()) return {};
    } else if (chosen >= 0) {
        target.printerName =
            QString::fromStdString(printerList_.names[static_cast<size_t>(chosen)]);
    }

    QProgressDialog progress(Text(1239), Text(693), 0, static_cast<int>(plan.size()), this);
    progress.setWindowModality(Qt::WindowModal);
    // The progress box appears only after 300 ms; the callback updates its maximum and label,
    // processes events so Cancel can be pressed, and returns false to stop the run once cancelled.
    progress.setMinimumDuration(300);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<JobOutcome> outcomes =
        RunPrintPlan(plan, context_, target, [&](int done, int total, const QString& title) {
            progress.setMaximum(total);
            progress.setValue(done);
            progress.setLabelText(Text(1239) + " " + title);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
    QApplication::restoreOverrideCursor();
    // One message for each failed job, in plan order.
    for (const JobOutcome& o : outcomes) {
        if (!o.ok) ShowMessage(FailureMessage(o));
    }
    return outcomes;
}

void FrmDrucken::keyPressEvent(QKeyEvent* event) {
    // F1 opens the print help; every other key goes to QDialog.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic("drucken.html", this);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace merlux
