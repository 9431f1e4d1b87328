/*
 * A two-tab options dialog. The first tab holds the serial port, the standard folder, the link's
 * error count (read-only), the printer list and the logo. The second lists the language libraries,
 * with at most one of them ticked. A logo change goes into the session's logo path at once and is
 * announced through logoChanged, without waiting for the OK button. Accept gathers the remaining
 * fields into shell::OptionsInput and leaves shell::ApplyOptions to write them into the settings
 * and the session. Every message the dialog shows is emitted as messageShown before it appears.
 */
#include "app/main/FrmOption.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/MessageSink.h"
#include "app/main/FrmMerlux.h"
#include "app/platform/ProgramPaths.h"
#include "app/widgets/ClickableLabel.h"
#include "app/widgets/Help.h"
#include "app/widgets/LangQt.h"
#include "base/LangText.h"
#include "base/Startup.h"

namespace merlux {
namespace {}  // namespace

// linkErrorCount is only displayed. The logo check at the end runs after logo_ exists, because
// ShowLogo draws into it.
FrmOption::FrmOption(AppSettings& settings, shell::WorkingSettings& session, long linkErrorCount,
                     QWidget* parent)
    : QDialog(parent), settings_(settings), session_(session) {
    setObjectName("FrmOption");
    setWindowTitle(Text(174));
    auto* tabs = new QTabWidget(this);

    auto* options = new QWidget(tabs);
    auto* form = new QVBoxLayout(options);

    auto* comFrame = new QGroupBox(Text(177), options);
    auto* comLayout = new QHBoxLayout(comFrame);
    comPorts_ = new QComboBox(comFrame);
    comPorts_->setObjectName("ComPorts");
    comPorts_->setEditable(true);  // a device path may be typed (USB adapters)
    // Wide enough for a device path such as /dev/serial/by-id/usb-...-port0.
    comPorts_->setMinimumContentsLength(36);
    comPorts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Items "1" to "16" come first, then the system's own port locations.
    for (int i = 1; i <= 16; ++i) comPorts_->addItem(QString::number(i));
    // The serial ports this computer has, beside the numbered COM ports.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        comPorts_->addItem(port.systemLocation());
    }
    // findText needs an exact match. A stored "3" selects item "3", while a stored path that is in
    // neither list is put into the editable text instead.
    const QString port = QString::fromStdString(session_.comPort);
    const int index = comPorts_->findText(port);
    if (index >= 0) {
        comPorts_->setCurrentIndex(index);
    } else {
        comPorts_->setEditText(port);
    }
    comLayout->addWidget(comPorts_);
    comLayout->addWidget(new QLabel(Text(178), comFrame), 1);
    form->addWidget(comFrame);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Text(176), options));
    standardPath_ = new QLineEdit(QString::fromStdString(settings_.StandardPfad()), options);
    pathRow->addWidget(standardPath_, 1);
    auto* browse = new QToolButton(options);
    browse->setText("...");
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, Text(176), standardPath_->text());
        if (!dir.isEmpty()) standardPath_->setText(dir);
    });
    pathRow->addWidget(browse);
    form->addLayout(pathRow);

    auto* errRow = new QHBoxLayout;
    errRow->addWidget(new QLabel(TextOr(1407, QString::fromUtf8("Errorzähler:")), options));
    auto* errors = new QLineEdit(QString::number(linkErrorCount), options);
    errors->setReadOnly(true);
    errors->setObjectName("ErrorCounter");
    errRow->addWidget(errors);
    errRow->addStretch(1);
    form->addLayout(errRow);

    form->addWidget(new QLabel(Text(180), options));
    printers_ = new QListWidget(options);
    printers_->setObjectName("Printers");
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        // The default printer's row carries an appended "(" plus text 1141 plus ")", so a row's
        // text need not be the bare printer name. Accept passes the row index, not the text.
        printers_->addItem(name == defaultPrinter ? name + "(" + Text(1141) + ")" : name);
    }
    const std::string storedPrinter =
        settings_.Store().Get(keys::kStandardPrinter, keys::kStandardPrinter);
    // With no stored printer key the first row is taken. A stored index past the end selects
    // nothing; for example, index 5 with three printers leaves currentRow at -1.
    const int printer = storedPrinter.empty() ? 0 : settings_.StandardPrinter();
    if (printer >= 0 && printer < printers_->count()) printers_->setCurrentRow(printer);
    form->addWidget(printers_);

    auto* logoRow = new QHBoxLayout;
    logoRow->addWidget(new QLabel(Text(179), options));
    auto* logo = new ClickableLabel(options);
    logo->setObjectName("Logo");
    logo->setFixedSize(160, 80);
    logo->setFrameShape(QFrame::Box);
    logo->setAlignment(Qt::AlignCenter);
    logo->setCursor(Qt::PointingHandCursor);
    logo->onClick = [this] { PickLogo(); };
    logo_ = logo;
    logoRow->addWidget(logo_);
    auto* deleteLogo = new QToolButton(options);
    deleteLogo->setText("X");
    deleteLogo->setToolTip(TextOr(1408, QString::fromUtf8("Logo löschen")));
    connect(deleteLogo, &QToolButton::clicked, this, [this] {
        session_.logoPath.clear();
        ShowLogo();
        emit logoChanged(QString());
    });
    logoRow->addWidget(deleteLogo);
    logoRow->addStretch(1);
    form->addLayout(logoRow);
    tabs->addTab(options, Text(174));

    auto* languagePage = new QWidget(tabs);
    auto* lv = new QVBoxLayout(languagePage);
    lv->addWidget(new QLabel(Text(183), languagePage));
    languages_ = new QTreeWidget(languagePage);
    languages_->setObjectName("Languages");
    languages_->setRootIsDecorated(false);
    languages_->setHeaderLabels({Text(184), Text(185), Text(186), Text(187)});
    // These widths are in twips. Twips(1350) is (1350+7)/15 = 90 pixels, and 4450 becomes 297.
    const int widths[] = {1350, 1000, 1000, 4450};
    for (int c = 0; c < 4; ++c) languages_->setColumnWidth(c, Twips(widths[c]));
    // An empty setting means the default library is the one in use.
    languageAtOpening_ = settings_.LanguageFile().empty() ? std::string(kDefaultLanguageFile)
                                                          : settings_.LanguageFile();
    for (const LanguageLibrary& lib : ListLanguageLibraries(ProgramLangFolder())) {
        auto* row = new QTreeWidgetItem(languages_);
        row->setText(0, QString::fromStdString(lib.fileName));
        row->setText(1, QString::fromStdString(lib.text0));
        row->setText(2, QString::fromStdString(lib.text2));
        row->setText(3, QString::fromStdString(lib.text3));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // Only the row whose file name equals languageAtOpening_ starts ticked.
        row->setCheckState(0, lib.fileName == languageAtOpening_ ? Qt::Checked : Qt::Unchecked);
    }
    // Ticking a row unticks every other row. That untick fires itemChanged again, but the handler
    // returns early on an unchecked item, so it does not recurse. Unticking the only ticked row
    // leaves none ticked.
    connect(languages_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        if (item->checkState(0) != Qt::Checked) return;
        for (int i = 0; i < languages_->topLevelItemCount(); ++i) {
            QTreeWidgetItem* other = languages_->topLevelItem(i);
            if (other != item && other->checkState(0) == Qt::Checked) {
                other->setCheckState(0, Qt::Unchecked);
            }
        }
    });
    lv->addWidget(languages_);
    tabs->addTab(languagePage, Text(175));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(Text(181), QDialogButtonBox::AcceptRole);
    buttons->addButton(Text(182), QDialogButtonBox::RejectRole);
    // OK goes through Accept, which applies the options before closing. Cancel rejects directly.
    connect(buttons, &QDialogButtonBox::accepted, this, &FrmOption::Accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(tabs);
    v->addWidget(buttons);

    // A stored logo path that no longer names a file is reported with texts 1146 and 1147. It is
    // then cleared in both the settings and the session before the logo is drawn.
    if (!session_.logoPath.empty() &&
        !QFileInfo(QString::fromStdString(session_.logoPath)).isFile()) {
        ShowMessage(Text(1146) + " " + QString::fromStdString(session_.logoPath) + " " +
                    Text(1147));
        settings_.SetLogoPath("");
        session_.logoPath.clear();
    }
    ShowLogo();
}

void FrmOption::PickLogo() {
    // The picker starts in the program folder, opens read-only and offers only jpg, bmp and gif
    // files.
    const QString file = QFileDialog::getOpenFileName(
        this, Text(179), QString::fromStdString(ProgramFolder().string()),
        "Grafikdateien (*.jpg *.bmp *.gif)", nullptr, QFileDialog::ReadOnly);
    if (file.isEmpty()) return;
    session_.logoPath = file.toStdString();
    ShowLogo();
    emit logoChanged(file);
}

void FrmOption::ShowLogo() {
    // An empty or unreadable path yields a null pixmap, which clears the label. Any other image is
    // scaled into the 160 by 80 label, keeping its aspect ratio.
    QPixmap pm(QString::fromStdString(session_.logoPath));
    logo_->setPixmap(pm.isNull()
                         ? QPixmap()
                         : pm.scaled(logo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FrmOption::Accept() {
    shell::OptionsInput in;
    in.standardPath = standardPath_->text().toStdString();
    // This is -1 when no printer row is selected.
    in.printerIndex = printers_->currentRow();
    in.languageAtOpening = languageAtOpening_;
    // If several rows were ticked, the last one would win. With none ticked, languageFile keeps
    // whatever OptionsInput starts with.
    for (int i = 0; i < languages_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = languages_->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked) in.languageFile = row->text(0).toStdString();
    }
    // Surrounding spaces typed into the editable port field are dropped.
    in.comPort = comPorts_->currentText().trimmed().toStdString();
    // A nonzero result is a text number to show; zero means there is nothing to say. The dialog is
    // accepted in both cases.
    if (const int message = shell::ApplyOptions(in, settings_, session_)) {
        ShowMessage(Text(message));
    }
    accept();
}

void FrmOption::ShowMessage(const QString& text) {
    // Listeners receive the text before the message box is shown.
    emit messageShown(text);
    Messages().Show(this, text);
}

void FrmOption::keyPressEvent(QKeyEvent* event) {
    // F1 opens the options help page and consumes the key. Every other key goes to QDialog, which
    // handles Escape as reject.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic("Optionen.html", this);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace merlux
