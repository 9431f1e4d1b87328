// The main window as a whole: construction, the programming file, the commands of the ribbon
// and the window registry, messages, keys and closing.
#include "app/main/FrmMerlux.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScrollArea>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QUrl>
#include <QVBoxLayout>

#include "app/MessageSink.h"
#include "app/WindowFamilies.h"
#include "app/data/DataWindows.h"
#include "app/export/ExportWindows.h"
#include "app/main/FrmInfo.h"
#include "app/main/FrmInit.h"
#include "app/main/FrmMSG.h"
#include "app/main/FrmOption.h"
#include "app/main/RibbonBar.h"
#include "app/platform/ImageConvert.h"
#include "app/platform/QtSerialLink.h"
#include "app/project/TabExpert.h"
#include "app/service/FrmGroupAlarmCounter.h"
#include "app/service/FrmZustand.h"
#include "app/service/PanelServices.h"
#include "app/service/RecordWindows.h"
#include "app/widgets/DisplayWidget.h"
#include "app/widgets/Help.h"
#include "app/widgets/Icons.h"
#include "app/widgets/LangQt.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "doc/PdfDocumentation.h"
#include "link/PanelLink.h"
#include "model/LoadChecks.h"
#include "model/ProgrammingFile.h"
#include "service/DisplayRenderer.h"
#include "service/OperatingPanel.h"
#include "shell/OutputCommands.h"
#include "shell/SearchBox.h"
#include "shell/TreeRules.h"

namespace merlux {

// A null host means the serial link; a caller may pass another host instead. The session exists
// before anything below subscribes to it or reads its services.
FrmMerlux::FrmMerlux(AppSettings& settings, std::unique_ptr<SessionHost> host, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
    if (!host) host = std::make_unique<QtSerialLink>();
    session_ = std::make_unique<LinkSession>(std::move(host));
    session_->Subscribe(this);
    // When the link ends, the online windows close. The registry object is the connection's
    // context, so the connection ends with it.
    connect(session_.get(), &LinkSession::linkEnded, &windows_,
            [this] { windows_.CloseOnlineWindows(); });
    // Every window is registered before any OpenWindow; an id with no registration is reported as
    // not available.
    RegisterAllWindows(windows_);
    setObjectName("FrmMerlux");
    setWindowTitle(QString::fromStdString("Merlux " + VersionText()));
    setWindowIcon(PictureIcon(Picture::Program));
    display_ = settings_.Display();
    paths_ = shell::WorkingSettings::FromSettings(settings_);
    dataWindows_ = new DataWindows(this);
    connect(dataWindows_, &DataWindows::messageShown, this, &FrmMerlux::ShowMessage);
    connect(dataWindows_, &DataWindows::treeMarksRequested, this,
            &FrmMerlux::ApplyInstallationMarks);
    connect(dataWindows_, &DataWindows::windowRequested, this, &FrmMerlux::RunCommand);
    // Data windows and the panel services share the session's services.
    dataWindows_->SetServices(&session_->Services());
    exportWindows_ = new ExportWindows(this);
    connect(exportWindows_, &ExportWindows::messageShown, this, &FrmMerlux::ShowMessage);
    RecordWindowsHost records;
    records.message = [this](const QString& t) { ShowMessage(t); };
    records.groupNodeText = [this](const QString& t) {
        if (selectedGroupItem_) selectedGroupItem_->setText(0, t);
    };
    recordWindows_ = new RecordWindows(std::move(records), this);
    // The panel reaches the link through a callback on each use, so it always gets the session's
    // current link.
    panel_ =
        std::make_unique<PanelServices>(session_->Services(), [this] { return &session_->Link(); });
    session_->Subscribe(panel_.get());
    // The operating panel's colours come from the settings; a choice in its window goes back
    // into them when the main window closes.
    panel_->Panel().SetColours({service::RgbFromSetting(display_.farbeHell),
                                service::RgbFromSetting(display_.farbeDunkel), display_.scheme,
                                service::RgbFromSetting(display_.schrift)});
    // Only display_ changes here; closeEvent writes display_ into the settings, so a colour choice
    // reaches them when the main window closes.
    panel_->coloursChosen = [this](const service::PanelColours& c) {
        display_.farbeHell = service::SettingFromRgb(c.unlocked);
        display_.farbeDunkel = service::SettingFromRgb(c.locked);
        display_.scheme = static_cast<int16_t>(c.scheme);
        display_.schrift = service::SettingFromRgb(c.text);
    };
    // The lines below use splitter_, ribbon_, the trees, nameField_ and the labels, so the layout
    // and status bar are built first.
    BuildLayout();
    BuildStatusBar();
    setMinimumSize(Twips(14000), Twips(9485));
    // A start within the 50 ms restarts the single-shot timer, so a burst of requests gives one
    // Relayout.
    relayoutTimer_.setSingleShot(true);
    relayoutTimer_.setInterval(50);
    connect(&relayoutTimer_, &QTimer::timeout, this, &FrmMerlux::Relayout);
    connect(splitter_, &QSplitter::splitterMoved, this, &FrmMerlux::UpdateTabWidths);
    ribbon_->SetLastFile(QString::fromStdString(settings_.LastFile()));
    // lastFileKnown is true only when the settings hold a non-empty last file; the command gate
    // reads it from state_.
    state_.lastFileKnown = !settings_.LastFile().empty();
    BuildMenus();
    RebuildLink();
    ApplyTexts();
    // The buttons start as for a closed link with the flag false, before any port is opened.
    ApplyLinkButtons(shell::LinkButtonsFor(link::LinkState::Closed, false));
    installationTree_->installEventFilter(this);
    // All four trees share the same four handlers; each lambda captures its tree so the handler
    // knows which tree sent the signal.
    for (QTreeWidget* tree : {installationTree_, groupTree_, controlTree_, alarmTree_}) {
        connect(tree, &QTreeWidget::itemClicked, this,
                [this, tree](QTreeWidgetItem* item) { OnTreeClicked(tree, item); });
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, tree](QTreeWidgetItem* item) { RememberNode(tree, item); });
        connect(tree, &QTreeWidget::customContextMenuRequested, this,
                [this, tree](const QPoint& pos) { OnTreeContextMenu(tree, pos); });
        connect(tree, &QTreeWidget::itemChanged, this,
                [this, tree](QTreeWidgetItem* item) { OnItemChanged(tree, item); });
    }
    // textEdited fires only when the user types, not on setText, so projectTitleChanged's setText
    // does not write the name a second time.
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.header.installationName = t.toStdString(); });
    DocWindowsHost docHost;
    docHost.model = [this]() -> const Installation& { return model_; };
    docHost.logoPath = [this] { return paths_.logoPath; };
    docHost.versionText = [] { return VersionText(); };
    docHost.projectTitleChanged = [this](const QString& t) {
        model_.header.installationName = t.toStdString();
        nameField_->setText(t);
    };
    docHost.message = [this](const QString& t) { ShowMessage(t); };
    // The host gives getters, not copies, so the documentation windows always see the current
    // model and logo path.
    docWindows_ = new DocWindows(settings_, std::move(docHost), this);
    // "Drucken" in a data window ticks its section; in a drawn window it ticks none.
    auto openPrint = [this](shell::PrintPreset preset) {
        WindowContext c = Context();
        c.printPreset = preset;
        OpenWindow(shell::cmd::kPrint, c);
    };
    // Data windows send their section's preset; the drawn windows' signal carries none, so they
    // use PrintPreset::None.
    connect(dataWindows_, &DataWindows::printRequested, this, openPrint);
    connect(docWindows_, &DocWindows::printRequested, this,
            [openPrint] { openPrint(shell::PrintPreset::None); });
    // Runs last, once the layout has created logo_.
    LoadLogo();
}

// The registry's windows report their closing here, so they are deleted first.
FrmMerlux::~FrmMerlux() {
    // The windows that report their closing to this one go while it is still whole.
    windows_.DeleteAll();
    delete initWindow_;
    delete stateWindow_;
    delete alarmCounterWindow_;
    // The small display watches the operating panel: it goes first.
    delete smallDisplay_;
    // The panel leaves the session's subscribers before it is destroyed, and this window leaves
    // last, so the session never calls a freed subscriber.
    session_->Unsubscribe(panel_.get());
    panel_.reset();
    session_->Unsubscribe(this);
}

// For example, "report" becomes "report.pdf", while "Report.PDF" stays as typed.
bool FrmMerlux::WritePdf(const QString& typed) {
    // A name typed without the extension gets it: the file is a PDF whatever it is called.
    const QString path =
        typed.endsWith(".pdf", Qt::CaseInsensitive) ? typed : typed + QStringLiteral(".pdf");
    doc::PdfDocumentationOptions options;
    options.VersionText = VersionText();
    options.DateText = TodayText();
    if (!paths_.logoPath.empty()) {
        options.LogoBmp = ImageAsBmp(QString::fromStdString(paths_.logoPath));
    }
    // The dialog appears only if the work lasts over 300 ms. The callback turns done/total into
    // percent: 3 of 12 gives 25, and a total of 0 gives 0.
    QProgressDialog progress(Text(826), QString(), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    options.Progress = [&progress](int done, int total) {
        progress.setValue(total > 0 ? done * 100 / total : 0);
    };
    pdf::clsPDFCreator writer;
    const bool ok = doc::WritePdfDocumentation(writer, model_, path.toStdString(), options);
    // Set to 100 so the dialog finishes even when the writer's last report stayed below the total.
    progress.setValue(100);
    if (!ok) {
        ShowMessage(Text(1135) + "\n" + QString::fromStdString(writer.LastError()));
        return false;
    }
    // The written path shows in the status bar for five seconds.
    statusBar()->showMessage(path, 5000);
    return true;
}

bool FrmMerlux::OpenFile(const QString& path) {
    // Allowed while connected: the link goes on over the new installation (RebuildLink).
    loadProgress_->setValue(0);
    loadProgress_->show();
    // Lets the progress bar paint before the blocking load; user input is held back so no command
    // runs during the load.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The current panel type goes with the load; ShowNoFile keeps it for this purpose.
    LoadContext context{model_.header.panelType};
    LoadResult result = OpenProgrammingFile(path.toStdString(), context);
    loadProgress_->setValue(100);
    loadProgress_->hide();
    if (!result.Ok()) {
        // A file refused before its content is decoded (unreadable, no programming in it)
        // leaves the open installation whole: names, trees, documentation and the last
        // file all still describe it. A file whose decoding failed had already replaced it,
        // so the window shows no file rather than a mix of two.
        if (result.failure->reset & kResetInstallationTree) ShowNoFile();
        ShowMessage(QString::fromStdString(result.failure->Message()));
        return false;
    }
    // The windows that show the previous file's data close first.
    windows_.CloseFileWindows();
    pages_->setCurrentWidget(installationPage_);
    // The model is replaced only after the windows showing the previous file have closed.
    model_ = std::move(*result.installation);
    trees_ = BuildOverviewTrees(model_);
    // Stored whole, so the last file reopens whatever the working folder is then.
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    // The open file and the last file both take the absolute path, and the settings keep it for
    // the next start.
    paths_.openFilePath = paths_.lastFile = absolute.toStdString();
    settings_.SetLastFile(paths_.lastFile);
    ribbon_->SetLastFile(absolute);
    state_.fileLoaded = true;
    state_.lastFileKnown = true;
    groupTreeClicked_ = false;
    ShowModel();
    RebuildLink();
    const QString format = "dd.MM.yyyy hh:mm:ss";
    // Uses the creation time where the file system records one, else the metadata change time; an
    // invalid time formats as empty text.
    QDateTime created = info.birthTime();
    if (!created.isValid()) created = info.metadataChangeTime();
    fileLabel_->setText(Text(83) + absolute);
    fileLabel_->setToolTip(absolute);
    fileDateLabel_->setText(Text(63) + "    " + created.toString(format));
    modifiedLabel_->setText(Text(64) + info.lastModified().toString(format));
    // An empty oddity text hides both places it is shown.
    ShowFileOddity(QString::fromStdString(FileOddity(model_)));
    return true;
}

// Clears the installation while keeping its panel type. It resets the trees, file path and labels,
// then rebuilds the link over the empty model.
void FrmMerlux::ShowNoFile() {
    windows_.CloseFileWindows();
    pages_->setCurrentWidget(installationPage_);
    const std::string panelType = model_.header.panelType;
    model_ = Installation::Empty();
    model_.header.panelType = panelType;  // what a next file of an unknown type keeps
    trees_ = {};
    paths_.openFilePath.clear();
    state_.fileLoaded = false;
    groupTreeClicked_ = false;
    ShowModel();
    RebuildLink();
    fileLabel_->setText(Text(83));
    fileLabel_->setToolTip({});
    fileDateLabel_->setText(Text(63));
    modifiedLabel_->setText(Text(64));
    ShowFileOddity({});
}

// The oddity shows in the window and in the status bar; both are hidden when the text is empty.
void FrmMerlux::ShowFileOddity(const QString& text) {
    fileOddity_->setText(text);
    fileOddity_->setVisible(!text.isEmpty());
    oddityStatus_->setText(text);
    oddityStatus_->setVisible(!text.isEmpty());
}

// An empty path clears the logo. An unreadable image shows a message and also clears the setting,
// so the message does not return at the next start.
void FrmMerlux::LoadLogo() {
    if (paths_.logoPath.empty()) {
        logo_->clear();
        return;
    }
    QPixmap pm(QString::fromStdString(paths_.logoPath));
    if (pm.isNull()) {
        ShowMessage(Text(1146) + " " + QString::fromStdString(paths_.logoPath) + " " + Text(1147));
        settings_.SetLogoPath("");
        paths_.logoPath.clear();
        logo_->clear();
        return;
    }
    // Scaled to fit a 1440-twip square with its aspect ratio kept.
    logo_->setPixmap(
        pm.scaled(Twips(1440), Twips(1440), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FrmMerlux::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic("Programmoberflache.html", this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// F1 in the installation tree opens the element menu help. Returning true stops the key there, so
// the general help from keyPressEvent does not open as well.
bool FrmMerlux::eventFilter(QObject* watched, QEvent* event) {
    if (watched == installationTree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowHelpTopic("elementmenu.html", this);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The gate goes first. A message gate shows its text and a notice gate shows the connection
// notice; otherwise a direct action runs, and failing that a registered window opens.
void FrmMerlux::RunCommand(int id) {
    const shell::GateResult gate = shell::CheckCommand(id, state_);
    if (gate.gate == shell::Gate::Message) return ShowMessageText(gate.messageText);
    if (gate.gate == shell::Gate::Notice) return ShowConnectionNotice();
    if (!RunAction(id)) OpenWindow(id);
}

// True means the command was handled here, cancelled dialogs included; false lets RunCommand open
// a window.
bool FrmMerlux::RunAction(int id) {
    switch (id) {
        case shell::cmd::kExit:
            close();
            return true;
        case shell::cmd::kOpen: {
            const QString file = QFileDialog::getOpenFileName(
                this, Text(696), QString::fromStdString(paths_.standardPath),
                "BIG Datei (*.big *.bak);;Projekt (*.pjd)");
            if (file.isEmpty()) return true;
            // Only a name ending in "pjd", in any case, opens as a project; .big, .bak and
            // anything else load as a programming file.
            if (file.right(3).compare("PJD", Qt::CaseInsensitive) == 0) {
                OpenProject(file);
            } else {
                OpenFile(file);
            }
            return true;
        }
        case shell::cmd::kPdf: {
            // The program folder is never written into: the dialog starts in the standard
            // folder, else the user's home.
            const QString start = paths_.standardPath.empty()
                                      ? QDir::homePath()
                                      : QString::fromStdString(paths_.standardPath);
            const QString file =
                QFileDialog::getSaveFileName(this, Text(10), start, "Acrobat (*.pdf)");
            if (!file.isEmpty()) WritePdf(file);
            return true;
        }
        case shell::cmd::kLastFile:
            OpenFile(QString::fromStdString(paths_.lastFile));
            return true;
        case shell::cmd::kOptions: {
            // The options' messages are passed on as this window's messageShown signal only;
            // FrmOption shows its own boxes.
            FrmOption options(settings_, paths_, 0, this);
            connect(&options, &FrmOption::messageShown, this, &FrmMerlux::messageShown);
            connect(&options, &FrmOption::logoChanged, this, [this] { LoadLogo(); });
            options.exec();
            return true;
        }
        case shell::cmd::kHelp:
            OpenHelpFile(this);
            return true;
        case shell::cmd::kAbout: {
            FrmInfo info(this);
            info.exec();
            return true;
        }
        case shell::cmd::kWebSite:
            // Opens index.html from the help folder through the help browser callable.
            HelpBrowser()(QUrl::fromLocalFile(HelpFolder() + "/index.html"));
            return true;
        default:
            return false;
    }
}

QWidget* FrmMerlux::CurrentPage() const { return pages_->currentWidget(); }

// The project page is shown only after a successful load; an error is shown prefixed with the file
// name.
bool FrmMerlux::OpenProject(const QString& file) {
    QString error;
    if (!projectPage_->Load(file, error)) {
        ShowMessage(file + ": " + error);
        return false;
    }
    pages_->setCurrentWidget(projectPage_);
    return true;
}

// The signal is emitted first, so listeners get the text even when the sink only records it.
void FrmMerlux::ShowMessage(const QString& text) {
    emit messageShown(text);
    Messages().Show(this, text);
}

void FrmMerlux::ShowConnectionNotice() {
    emit messageShown(Text(1185));
    // When recording, the notice goes through the sink as a warning with title 1186 instead of a
    // modal dialog that would wait for a click.
    if (Messages().Recording()) {
        Messages().Show(this, Text(1185), MessageSink::Kind::Warning, Text(1186));
        return;
    }
    FrmMSG notice(this);
    notice.exec();
}

QWidget* FrmMerlux::OpenWindow(int id) { return OpenWindow(id, Context()); }

// An unregistered id names its ribbon caption, or "Befehl N" when it has none, and returns
// nullptr.
QWidget* FrmMerlux::OpenWindow(int id, const WindowContext& context) {
    if (!windows_.Find(id)) {
        const shell::RibbonCommand* c = shell::FindCommand(id);
        NotAvailableYet(c && c->captionText ? Text(c->captionText) : QString("Befehl %1").arg(id));
        return nullptr;
    }
    return windows_.Open(id, context);
}

// Built fresh on each call, so the selection and every reference are those of this moment.
WindowContext FrmMerlux::Context() {
    const WindowHosts hosts{dataWindows_, exportWindows_, recordWindows_, docWindows_,
                            panel_.get()};
    return WindowContext{this, *session_, model_, trees_, settings_, paths_, Selection(), hosts};
}

void FrmMerlux::ShowMessageText(int textNumber) { ShowMessage(Text(textNumber)); }

void FrmMerlux::NotAvailableYet(const QString& what) {
    ShowMessage(
        what + ": " +
        TextOr(1418, QString::fromUtf8(
                         "Diese Funktion steht in dieser Version noch nicht zur Verfügung.")));
}

// Closing always proceeds: it closes an open link and stores the display colours first.
void FrmMerlux::closeEvent(QCloseEvent* event) {
    if (session_->PortOpen()) session_->Link().CloseLink();
    settings_.SetDisplay(display_);
    event->accept();
}

// Rebuilds the session over the current model and trees, then redraws the state tree.
void FrmMerlux::RebuildLink() {
    // The online windows close; a link that goes (the port is closed) takes even those that
    // stayed open, while one that stays open (a file opened while connected) keeps their link.
    windows_.CloseOnlineWindows(!session_->PortOpen());
    session_->Rebuild(model_, trees_);
    ShowStateTree();
}

// For example, with no file and a closed port, text 82 is shown; with no file but an open port,
// the button still reaches the session to close it.
void FrmMerlux::ConnectButton() {
    // Without a file only the connect is refused: an open port can always be closed.
    if (!state_.fileLoaded && !state_.portOpen) return ShowMessageText(82);
    // A device set by SetPortDevice takes precedence; otherwise the name comes from the configured
    // COM port.
    const QString device = portDevice_.isEmpty()
                               ? QString::fromStdString(ComPortDeviceName(paths_.comPort))
                               : portDevice_;
    connectDevice_ = device;
    // Only a failed open is reported here, with the port's last error in the status bar and the
    // log.
    if (session_->ConnectButton(device) == link::ConnectOutcome::OpenFailed) {
        const std::string& why = session_->Link().LastPortError();
        statusBar()->showMessage(device + ": " + QString::fromStdString(why));
        qInfo("%s: %s", qPrintable(device), why.c_str());
    }
}

// Commands go through the session, which holds the current link.
void FrmMerlux::SendCommand(const link::CommandTelegram& command) { session_->Send(command); }

}  // namespace merlux
