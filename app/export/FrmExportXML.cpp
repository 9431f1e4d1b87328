/*
 * Builds the XML export window: four option boxes, panel and country lists and a network field
 * preset from the installation, a progress bar, and Export and Cancel buttons. Export refuses a
 * missing panel, asks for the target and calls ExportTo. ExportTo turns the window's current
 * choices into the export input, finds the language library (asking the user when none is found
 * and keeping the answer in a static for the rest of the run) and writes with WriteXmlExport,
 * which reports into the bar. The window holds the installation by reference, so the installation
 * must outlive the window.
 */
#include "app/export/FrmExportXML.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>

#include "app/MessageSink.h"
#include "app/widgets/LangQt.h"

namespace merlux {

namespace {

// Items are added in the order of `entries`, so a combo index equals the index into that list,
// which is what panelIndex and countryIndex rely on.
QComboBox* FixedList(const std::vector<std::string>& entries, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const auto& e : entries) box->addItem(QString::fromStdString(e));
    return box;
}

}  // namespace

// Function-local static: it starts empty on first use and is shared by every export window for the
// rest of the run.
std::filesystem::path& FrmExportXML::ChosenLibrary() {
    static std::filesystem::path chosen;
    return chosen;
}

FrmExportXML::FrmExportXML(const Installation& m, std::filesystem::path langFolder,
                           QString standardPath, QWidget* parent)
    : DataWindow("FrmExportXML", parent),
      model_(m),
      langFolder_(std::move(langFolder)),
      standardPath_(std::move(standardPath)) {
    SetCaption(159, "XML Export");
    SetHelpTopic("xmlexport.html");
    // Only the panel index, country index and network text of these start choices are used; the
    // option boxes do not take them.
    const shell::XmlChoices start = shell::XmlInitialChoices(m);

    auto* options = new QGroupBox(TextOr(160, "Export Optionen:"), this);
    auto* optionRows = new QVBoxLayout(options);
    // Captures `options` and `optionRows` by reference; it is used only while the constructor
    // runs. Every option starts checked.
    auto check = [&](const char* name, int n, const char* fallback) {
        auto* c = new QCheckBox(TextOr(n, QString::fromUtf8(fallback)), options);
        c->setObjectName(name);
        c->setChecked(true);
        optionRows->addWidget(c);
        return c;
    };
    elements_ = check("elements", 161, "Elemente");
    zones_ = check("zones", 162, "Meldergruppen");
    loops_ = check("loopComputers", 163, "Linienrechner");
    outputs_ = check("outputs", 164, "Ausgänge");
    body_->addWidget(options);

    auto* form = new QFormLayout;
    panel_ = FixedList(shell::XmlPanelChoices(), this);
    panel_->setObjectName("panel");
    // A start index of -1 leaves no panel selected, which Export then refuses with a message.
    panel_->setCurrentIndex(start.panelIndex);
    network_ = new QLineEdit(QString::fromStdString(start.network), this);
    network_->setObjectName("network");
    // The network text is held to three characters as it is typed; nothing else checks its content
    // here.
    network_->setMaxLength(3);
    country_ = FixedList(shell::XmlCountryChoices(), this);
    country_->setObjectName("country");
    country_->setCurrentIndex(start.countryIndex);
    form->addRow(TextOr(165, "Zentrale"), panel_);
    form->addRow(TextOr(166, "Netzwerk"), network_);
    form->addRow(TextOr(167, QString::fromUtf8("Länderkennung")), country_);
    body_->addLayout(form);

    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    // The range runs to 300: ExportTo jumps to 255 before writing, and WriteXmlExport's reports
    // move the bar within what is left.
    progress_->setRange(0, 300);
    progress_->setValue(0);
    body_->addWidget(progress_);

    QPushButton* exportButton = AddButton(168, "Export");
    exportButton->setObjectName("export");
    exportButton->setDefault(true);
    connect(exportButton, &QPushButton::clicked, this, &FrmExportXML::Export);
    QPushButton* cancel = AddButton(169, "Abbrechen");
    cancel->setObjectName("cancel");
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Reads the widgets on every call, so the result always matches what the window shows now.
shell::XmlChoices FrmExportXML::Choices() const {
    shell::XmlChoices c;
    c.elements = elements_->isChecked();
    c.zones = zones_->isChecked();
    c.loopComputers = loops_->isChecked();
    c.outputs = outputs_->isChecked();
    c.panelIndex = panel_->currentIndex();
    c.network = network_->text().toStdString();
    c.countryIndex = country_->currentIndex();
    return c;
}

void FrmExportXML::Export() {
    // The focus goes to the list so the user can pick a panel straight after the message.
    if (panel_->currentIndex() < 0) {
        panel_->setFocus();
        return ShowMessage(TextOr(165, "Zentrale") + " ?");
    }
    // Unlike the detector export, the standard path is not checked to exist; only an empty one
    // falls back to home.
    const QString start = standardPath_.isEmpty() ? QDir::homePath() : standardPath_;
    // The proposed name is the installation name trimmed plus ".xml"; for example " Halle 2 "
    // gives "Halle 2.xml".
    const QString target = QFileDialog::getSaveFileName(
        this, TextOr(170, "XML Datei speichern"),
        start + "/" + QString::fromStdString(model_.header.installationName).trimmed() + ".xml",
        "XML Datei (*.xml)");
    if (target.isEmpty()) return;
    // The result is not needed here: ExportTo has already shown any failure.
    ExportTo(target);
}

bool FrmExportXML::ExportTo(const QString& target) {
    const shell::XmlChoices choices = Choices();
    // The input carries the language code that decides which library file is needed.
    XmlExportInput input = shell::XmlInputFromChoices(model_, choices);
    // Looks in the language folder and at an earlier choice; an empty result means no library was
    // found.
    std::filesystem::path library =
        shell::XmlLibraryToUse(langFolder_, ChosenLibrary(), input.languageCode);
    // The expected file name serves both as the dialog's starting point and as the last fallback
    // below.
    const QString fileName = QString::fromStdString(ExportLanguageFileName(input.languageCode));
    // Unattended (tests, pictures) nobody could choose a library.
    if (library.empty() && !Messages().Recording()) {
        // Asked only when nothing was found and messages are not being recorded.
        const QString chosen = QFileDialog::getOpenFileName(
            this, TextOr(171, QString::fromUtf8("Sprachdatei wählen")),
            QString::fromStdString((langFolder_ / fileName.toStdString()).string()),
            "DLL Datei (*.dll)");
        // A cancelled dialog leaves the remembered choice unchanged; an answer is kept for every
        // later export in this run.
        if (!chosen.isEmpty()) {
            library = chosen.toStdString();
            ChosenLibrary() = library;
        }
    }
    // With no answer the expected path is used even if it is not there; the write then fails and
    // returns its error below.
    if (library.empty()) library = langFolder_ / fileName.toStdString();

    // The detector list was built with the installation; its steps fill the bar up to 255.
    progress_->setValue(255);
    input.progress = [this](int v) { progress_->setValue(v); };
    const XmlExportResult r = WriteXmlExport(input, library, target.toStdString());
    if (!r.Ok()) {
        // A failed write resets the bar, so a second attempt starts from empty.
        progress_->setValue(0);
        ShowMessage(QString::fromStdString(r.error));
        return false;
    }
    return true;
}

}  // namespace merlux
