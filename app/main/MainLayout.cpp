// The main window's widgets: the side buttons, the two view areas, the information,
// error-listing and element-overview panels, the status bar, their captions, and the
// relayout after a resize.
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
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

#include "app/data/DataWindows.h"
#include "app/main/FrmInfo.h"
#include "app/main/FrmInit.h"
#include "app/main/FrmMerlux.h"
#include "app/main/FrmOption.h"
#include "app/main/RibbonBar.h"
#include "app/platform/ImageConvert.h"
#include "app/project/TabExpert.h"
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
#include "model/ProgrammingFile.h"
#include "service/DisplayRenderer.h"
#include "shell/ErrorListing.h"
#include "shell/OutputCommands.h"
#include "shell/SearchBox.h"
#include "shell/TreeRules.h"

namespace merlux {

namespace {

// Width of the right view area: the page less the left area (6600 twips narrower than the
// page), the side buttons (1440) and the splitter (60).
constexpr int kRightAreaTwips = 6600 - 1440 - 60;

// Accepts what the search box's typing rules accept; editing keys pass untouched.
class SearchFieldFilter : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Only key presses are judged; returning true swallows the key. Text that is not exactly one
    // printable character (Backspace, Delete, arrows, Enter) passes through, so editing always
    // works. If anything is selected, the typed character would replace the selection, so the
    // check runs against an empty current text rather than the whole field. The character goes
    // through toLatin1, which gives 0 for anything outside Latin-1, and the key is dropped when
    // shell::SearchFieldAccepts says no.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() != 1 || !typed[0].isPrint()) return false;
        auto* edit = static_cast<QLineEdit*>(watched);
        const std::string current =
            edit->hasSelectedText() ? std::string() : edit->text().toStdString();
        return !shell::SearchFieldAccepts(current, typed[0].toLatin1());
    }
};

// Shared by both view areas' tab widgets: an unselected tab runs white to dark grey with black
// text, and the selected tab reverses the gradient and uses white text.
const char* kTabStyle =
    "QTabBar::tab { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 white, "
    "stop:1 rgb(64,64,64)); color: black; padding: 4px 8px; }"
    "QTabBar::tab:selected { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
    "stop:0 rgb(64,64,64), stop:1 white); color: white; }";

}  // namespace

// Nothing is shown here. The setter is stored and runs only when ApplyTexts does, and it looks up
// the text number again at every call. The target object is not used.
void FrmMerlux::Caption(QObject* target, int textNumber, std::function<void(const QString&)> set) {
    // Each caption is set on its own: one that fails does not keep the others back.
    Q_UNUSED(target);
    captionSetters_.push_back([textNumber, set = std::move(set)] { set(Text(textNumber)); });
}

// Setters run in the order they were registered, then the ribbon captions itself. Because each
// setter reads Text again, calling this a second time recaptions every widget that went through
// Caption.
void FrmMerlux::ApplyTexts() {
    for (auto& set : captionSetters_) set();
    ribbon_->ApplyTexts();
}

// Builds top to bottom: the ribbon, then a stacked widget holding the installation page and the
// project page. The installation page must exist before the Build helpers run, because each one
// parents its widgets to installationPage_.
void FrmMerlux::BuildLayout() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ribbon_ = new RibbonBar(central);
    connect(ribbon_, &RibbonBar::commandTriggered, this, &FrmMerlux::RunCommand);
    v->addWidget(ribbon_);

    pages_ = new QStackedWidget(central);
    installationPage_ = new QWidget(pages_);
    auto* page = new QHBoxLayout(installationPage_);
    page->setContentsMargins(4, 4, 4, 4);
    page->addWidget(BuildSideButtons());

    splitter_ = new QSplitter(Qt::Horizontal, installationPage_);
    // The 60-twip handle matches the 60 twips that kRightAreaTwips subtracts for the splitter.
    splitter_->setHandleWidth(Twips(60));
    splitter_->setStyleSheet("QSplitter::handle { background: rgb(64,64,64); }");
    // Neither side can be dragged down to nothing, so the trees and panels stay reachable.
    splitter_->setChildrenCollapsible(false);

    auto* left = new QWidget(splitter_);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the left tabs all spare height; the error-listing panel below keeps its
    // natural height.
    leftColumn->addWidget(BuildLeftArea(), 1);
    leftColumn->addWidget(BuildErrorListingPanel());
    splitter_->addWidget(left);

    auto* right = new QWidget(splitter_);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->addWidget(BuildRightArea(), 1);
    // The information panel shows whole (its search box and switch-all buttons must not
    // scroll away); the group tree above takes what height is left.
    rightColumn->addWidget(BuildInfoPanel());
    rightColumn->addWidget(BuildElementOverview());
    splitter_->addWidget(right);
    // On a window resize the left side takes the width change and the right side keeps its size.
    // Relayout later sets both sizes explicitly.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    page->addWidget(splitter_, 1);

    projectPage_ = new TabExpert(pages_);
    // The project page can hand control back; this switches the stack to the installation page.
    connect(projectPage_, &TabExpert::installationWanted, this,
            [this] { pages_->setCurrentWidget(installationPage_); });
    pages_->addWidget(installationPage_);
    pages_->addWidget(projectPage_);
    pages_->setCurrentWidget(installationPage_);
    v->addWidget(pages_, 1);
    setCentralWidget(central);
    // This runs last because the five trees are only created inside BuildLeftArea and
    // BuildRightArea. Earlier, these members would not yet point at any tree.
    for (QTreeWidget* tree :
         {installationTree_, stateTree_, groupTree_, controlTree_, alarmTree_}) {
        KeepColourWhenSelected(tree);
    }
}

// Lays out a fixed-width column of captioned buttons, then the operating-panel button and the
// activity bar. A stretch follows, pushing the connect button and the logo to the bottom. Every
// captioned button is 1440 by 510 twips.
QWidget* FrmMerlux::BuildSideButtons() {
    auto* column = new QWidget(installationPage_);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    const QSize size(Twips(1440), Twips(510));
    // Creates the button, stores it in the member passed by reference, fixes its size and
    // registers its caption under the given text number. Buttons stack in call order.
    auto button = [&](QPushButton*& b, int text, const char* name) {
        b = new QPushButton(column);
        b->setObjectName(name);
        b->setFixedSize(size);
        Caption(b, text, [b](const QString& t) { b->setText(t); });
        v->addWidget(b);
    };
    button(refreshButton_, 36, "Refresh");
    button(zentraleButton_, 37, "Zentrale");
    button(serviceButton_, 38, "Service");
    button(melderButton_, 39, "Melder");
    button(gruppenButton_, 40, "Gruppen");
    button(linienButton_, 41, "Linien");
    panelButton_ = new QPushButton(column);
    panelButton_->setObjectName("Bedienfeld");
    // Two thirds of the 1440-twip width, multiplied before dividing, so a 100-pixel width gives 66
    // pixels. The icon is 12 pixels narrower and 8 shorter to leave a margin.
    panelButton_->setFixedSize(Twips(1440), Twips(1440) * 2 / 3);
    panelButton_->setIcon(PictureIcon(Picture::OperatingPanel));
    panelButton_->setIconSize(QSize(Twips(1440) - 12, Twips(1440) * 2 / 3 - 8));
    v->addWidget(panelButton_);

    activityBar_ = new QProgressBar(column);
    activityBar_->setObjectName("Activity");
    // Starts empty on a 0 to 10 scale with no percentage text.
    activityBar_->setRange(0, 10);
    activityBar_->setValue(0);
    activityBar_->setTextVisible(false);
    activityBar_->setFixedSize(Twips(1440), 10);
    // A right-click does not show a menu; it emits customContextMenuRequested, which opens the
    // traffic monitor.
    activityBar_->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(activityBar_);

    v->addStretch(1);
    button(connectButton_, 42, "Verbinden");
    connectButton_->setStyleSheet("QPushButton { background: rgb(255,128,0); }");
    logo_ = new QLabel(column);
    logo_->setFixedWidth(Twips(1440));
    logo_->setAlignment(Qt::AlignCenter);
    v->addWidget(logo_);

    // Reloads the file at paths_.openFilePath. Without a loaded file it only shows text 82. This
    // lambda and the window-opening buttons below share that pattern.
    connect(refreshButton_, &QPushButton::clicked, this, [this] {
        if (!state_.fileLoaded) return ShowMessageText(82);
        OpenFile(QString::fromStdString(paths_.openFilePath));
    });
    connect(zentraleButton_, &QPushButton::clicked, this, [this] {
        // GroupMenu may give null, and then the click does nothing. The menu pops up at the
        // button's top-right corner, beside the column.
        if (QMenu* m = ribbon_->GroupMenu(14)) {
            m->popup(zentraleButton_->mapToGlobal(QPoint(zentraleButton_->width(), 0)));
        }
    });
    connect(serviceButton_, &QPushButton::clicked, this, [this] {
        if (QMenu* m = ribbon_->GroupMenu(15)) {
            m->popup(serviceButton_->mapToGlobal(QPoint(serviceButton_->width(), 0)));
        }
    });
    connect(gruppenButton_, &QPushButton::clicked, this, [this] {
        if (!state_.fileLoaded) return ShowMessageText(82);
        OpenWindow(win::kGroupTable);
    });
    connect(melderButton_, &QPushButton::clicked, this, [this] {
        if (!state_.fileLoaded) return ShowMessageText(82);
        OpenWindow(win::kDetectorOverview);
    });
    connect(linienButton_, &QPushButton::clicked, this, [this] {
        if (!state_.fileLoaded) return ShowMessageText(82);
        // The line overview also needs at least one element in the model; otherwise it shows text
        // 117.
        if (model_.elements.empty()) return ShowMessageText(117);
        OpenWindow(win::kLineOverview);
    });
    connect(panelButton_, &QPushButton::clicked, this, [this] {
        // This button depends on state_.panelOnline rather than on a loaded file.
        if (!state_.panelOnline) return ShowMessageText(116);
        OpenWindow(win::kOperatingPanel);
    });
    connect(connectButton_, &QPushButton::clicked, this, &FrmMerlux::ConnectButton);
    connect(activityBar_, &QWidget::customContextMenuRequested, this,
            [this] { OpenWindow(win::kTrafficMonitor); });
    return column;
}

// Tab 0 is the installation tree and tab 1 the state page. ShowStateOverview relies on that order.
// Tab titles stay empty until ApplyTexts runs.
QWidget* FrmMerlux::BuildLeftArea() {
    leftTabs_ = new QTabWidget(installationPage_);
    leftTabs_->setObjectName("LeftTabs");
    leftTabs_->setStyleSheet(kTabStyle);
    leftTabs_->tabBar()->setExpanding(true);

    installationTree_ = new QTreeWidget(leftTabs_);
    installationTree_->setObjectName("InstallationTree");
    installationTree_->setHeaderHidden(true);
    installationTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    leftTabs_->addTab(installationTree_, QString());

    auto* statePage = new QWidget(leftTabs_);
    auto* sv = new QVBoxLayout(statePage);
    sv->setContentsMargins(0, 0, 0, 0);
    stateTree_ = new QTreeWidget(statePage);
    stateTree_->setObjectName("StateTree");
    stateTree_->setHeaderHidden(true);
    // One line a row: the view lays out thousands of live entries without asking each for
    // its height.
    stateTree_->setUniformRowHeights(true);
    sv->addWidget(stateTree_, 1);
    printerLog_ = new QPlainTextEdit(statePage);
    printerLog_->setObjectName("PrinterLog");
    printerLog_->setReadOnly(true);
    // Beyond 5000 blocks, QPlainTextEdit drops the oldest lines, so the log cannot grow without
    // limit.
    printerLog_->setMaximumBlockCount(5000);
    // The log starts hidden. The toggle below shows or hides it and swaps the box icon to match.
    printerLog_->hide();
    sv->addWidget(printerLog_, 1);
    printerLogToggle_ = new QToolButton(statePage);
    printerLogToggle_->setIcon(PictureIcon(Picture::BoxClosed));
    printerLogToggle_->setAutoRaise(true);
    sv->addWidget(printerLogToggle_, 0, Qt::AlignRight);
    connect(printerLogToggle_, &QToolButton::clicked, this, [this] {
        printerLog_->setVisible(!printerLog_->isVisible());
        printerLogToggle_->setIcon(
            PictureIcon(printerLog_->isVisible() ? Picture::BoxOpen : Picture::BoxClosed));
    });
    leftTabs_->addTab(statePage, QString());
    Caption(leftTabs_, 55, [this](const QString& t) { leftTabs_->setTabText(0, t); });
    Caption(leftTabs_, 56, [this](const QString& t) { leftTabs_->setTabText(1, t); });
    return leftTabs_;
}

// The minimum width is kRightAreaTwips, 6600 − 1440 − 60 = 5100 twips, the same floor Relayout
// uses. Tab 0 is the group tree and tab 1 the controls page.
QWidget* FrmMerlux::BuildRightArea() {
    rightTabs_ = new QTabWidget(installationPage_);
    rightTabs_->setObjectName("RightTabs");
    rightTabs_->setStyleSheet(kTabStyle);
    rightTabs_->tabBar()->setExpanding(true);
    rightTabs_->setMinimumWidth(Twips(kRightAreaTwips));

    groupTree_ = new QTreeWidget(rightTabs_);
    groupTree_->setObjectName("GroupTree");
    groupTree_->setHeaderHidden(true);
    groupTree_->setContextMenuPolicy(Qt::CustomContextMenu);
    rightTabs_->addTab(groupTree_, QString());

    // The two framed trees take what the page has left after the option rows; their frames
    // are tight so their rows, not margins, get the height.
    auto* controlsPage = new QWidget(rightTabs_);
    auto* cv = new QVBoxLayout(controlsPage);
    cv->setContentsMargins(2, 2, 2, 2);
    cv->setSpacing(2);
    // Each tree sits in a captioned group box with a count label under it; the label's text comes
    // from text 74. Each frame starts with stretch 1, and ShareFramedTreesHeight later changes
    // that share.
    auto framedTree = [&](QTreeWidget*& tree, QLabel*& count, int caption, const char* name) {
        auto* frame = new QGroupBox(controlsPage);
        auto* fv = new QVBoxLayout(frame);
        fv->setContentsMargins(2, 2, 2, 0);
        fv->setSpacing(0);
        tree = new QTreeWidget(frame);
        tree->setObjectName(name);
        tree->setHeaderHidden(true);
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        fv->addWidget(tree, 1);
        count = new QLabel(frame);
        fv->addWidget(count);
        Caption(frame, caption, [frame](const QString& t) { frame->setTitle(t); });
        Caption(count, 74, [count](const QString& t) { count->setText(t); });
        cv->addWidget(frame, 1);
    };
    framedTree(controlTree_, controlCount_, 77, "ControlTree");
    framedTree(alarmTree_, alarmCount_, 78, "AlarmTree");
    // Kept so ShareFramedTreesHeight can set the two frames' stretch factors in this layout.
    framedTrees_ = cv;

    // Builds a row of two exclusive radio buttons and a command button. Their object names are
    // name, name+"Ein" and name+"Aus". The second radio button starts checked. These rows go below
    // both framed trees.
    auto optionPair = [&](QPushButton*& button, int caption, QRadioButton*& a, int captionA,
                          QRadioButton*& b, int captionB, const QString& name) {
        auto* row = new QHBoxLayout;
        button = new QPushButton(controlsPage);
        a = new QRadioButton(controlsPage);
        b = new QRadioButton(controlsPage);
        button->setObjectName(name);
        a->setObjectName(name + "Ein");
        b->setObjectName(name + "Aus");
        auto* group = new QButtonGroup(controlsPage);
        group->addButton(a);
        group->addButton(b);
        b->setChecked(true);
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch(1);
        row->addWidget(button);
        Caption(button, caption, [button](const QString& t) { button->setText(t); });
        Caption(a, captionA, [a](const QString& t) { a->setText(t); });
        Caption(b, captionB, [b](const QString& t) { b->setText(t); });
        cv->addLayout(row);
    };
    optionPair(activateButton_, 75, activateOn_, 86, activateOff_, 87, "Ausloesung");
    optionPair(switchButton_, 76, switchOn_, 88, switchOff_, 89, "Schalten");
    // Both trees' ticked entries are sent in turn, first the control tree, then the alarm tree.
    // The activate button passes true and the switch button passes false.
    connect(activateButton_, &QPushButton::clicked, this, [this] {
        SendToTicked(controlTree_, true);
        SendToTicked(alarmTree_, true);
    });
    connect(switchButton_, &QPushButton::clicked, this, [this] {
        SendToTicked(controlTree_, false);
        SendToTicked(alarmTree_, false);
    });
    rightTabs_->addTab(controlsPage, QString());
    Caption(rightTabs_, 57, [this](const QString& t) { rightTabs_->setTabText(0, t); });
    Caption(rightTabs_, 58, [this](const QString& t) { rightTabs_->setTabText(1, t); });
    return rightTabs_;
}

// A 13-row grid. Rows 0 to 6 hold the project name and file details, rows 7 to 9 the three
// full-width buttons, row 10 the hidden load progress, row 11 the search row and row 12 the file
// warning.
QWidget* FrmMerlux::BuildInfoPanel() {
    auto* panel = new QGroupBox(installationPage_);
    panel->setObjectName("InfoPanel");
    auto* g = new QGridLayout(panel);
    // Tight rows: on a 768-pixel screen the panel shows whole beside a usable group tree.
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    // Each label spans all four columns unless given a span. The free-groups label takes two so
    // its combo box fits in columns 2 and 3.
    auto label = [&](QLabel*& l, int text, int row, const char* name, int span = 4) {
        l = new QLabel(panel);
        l->setObjectName(name);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long path is cut at the panel's edge (the tooltip shows it whole) rather than
        // widening the panel.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        Caption(l, text, [l](const QString& t) { l->setText(t); });
        g->addWidget(l, row, 0, 1, span);
    };
    label(projectLabel_, 61, 0, "ProjectLabel");
    nameField_ = new QLineEdit(panel);
    nameField_->setObjectName("NameField");
    g->addWidget(nameField_, 1, 0, 1, 4);
    label(panelFileLabel_, 62, 2, "PanelFile");
    label(fileLabel_, 83, 3, "FileName");
    label(fileDateLabel_, 63, 4, "FileDate");
    label(modifiedLabel_, 64, 5, "FileModified");
    label(freeGroupsLabel_, 65, 6, "FreeGroupsLabel", 2);
    freeGroups_ = new QComboBox(panel);
    freeGroups_->setObjectName("FreeGroups");
    g->addWidget(freeGroups_, 6, 2, 1, 2);

    infoPanelButton_ = new QPushButton(panel);
    allControlsOff_ = new QPushButton(panel);
    allAlarmsOff_ = new QPushButton(panel);
    allControlsOff_->setObjectName("AlleSteuerungenAb");
    allAlarmsOff_->setObjectName("AlleAlarmierungenAb");
    Caption(infoPanelButton_, 73, [this](const QString& t) { infoPanelButton_->setText(t); });
    Caption(allControlsOff_, 59, [this](const QString& t) { allControlsOff_->setText(t); });
    Caption(allAlarmsOff_, 60, [this](const QString& t) { allAlarmsOff_->setText(t); });
    g->addWidget(infoPanelButton_, 7, 0, 1, 4);
    g->addWidget(allControlsOff_, 8, 0, 1, 4);
    g->addWidget(allAlarmsOff_, 9, 0, 1, 4);
    // Each button switches back on what it shows switched off (blue).
    connect(allControlsOff_, &QPushButton::clicked, this, [this] {
        // Which way the switch goes is decided from the button's current colour. This button sends
        // through SendCommand and does not recolour itself here.
        SendCommand(link::SwitchAll(link::ObjectKind::Control,
                                    shell::SwitchAllTurnsOn(allControlsColour_)));
    });
    connect(allAlarmsOff_, &QPushButton::clicked, this, [this] {
        // Sent straight through the session. Only when Send reports success does the button take
        // the colour that SwitchAllAlarmsColourAfter gives for that direction. On failure the
        // colour stays.
        const bool on = shell::SwitchAllTurnsOn(allAlarmsColour_);
        if (session_->Send(link::SwitchAll(link::ObjectKind::AlarmDevice, on))) {
            ShowSwitchAllColour(allAlarmsOff_, allAlarmsColour_,
                                shell::SwitchAllAlarmsColourAfter(on));
        }
    });
    connect(infoPanelButton_, &QPushButton::clicked, this, [this] {
        // The window opens only while state_.portOpen is set; otherwise text 116 is shown.
        if (!state_.portOpen) return ShowMessageText(116);
        OpenWindow(shell::cmd::kProgData);
    });

    // Hidden, on a 0 to 100 scale.
    loadProgress_ = new QProgressBar(panel);
    loadProgress_->setRange(0, 100);
    loadProgress_->hide();
    g->addWidget(loadProgress_, 10, 0, 1, 4);

    auto* mg = new QLabel(panel);
    auto* melder = new QLabel(panel);
    Caption(mg, 66, [mg](const QString& t) { mg->setText(t); });
    Caption(melder, 67, [melder](const QString& t) { melder->setText(t); });
    searchGroup_ = new QLineEdit(panel);
    searchElement_ = new QLineEdit(panel);
    searchGroup_->setObjectName("SearchGroup");
    searchElement_->setObjectName("SearchElement");
    // Both fields take at most three characters in a 48-pixel box. The filter is parented to its
    // field, so it is deleted with it. It casts the watched object to QLineEdit, which holds
    // because it is installed only on these two fields.
    for (QLineEdit* e : {searchGroup_, searchElement_}) {
        e->setMaxLength(3);
        e->setFixedWidth(48);
        e->installEventFilter(new SearchFieldFilter(e));
    }
    auto* search = new QPushButton(panel);
    search->setObjectName("Suchen");
    Caption(search, 72, [search](const QString& t) { search->setText(t); });
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(mg);
    searchRow->addWidget(searchGroup_);
    searchRow->addWidget(melder);
    searchRow->addWidget(searchElement_);
    searchRow->addWidget(search, 1);
    g->addLayout(searchRow, 11, 0, 1, 4);
    // A damaged or foreign file still opens; this says so in plain words.
    fileOddity_ = new QLabel(panel);
    fileOddity_->setObjectName("FileOddity");
    fileOddity_->setWordWrap(true);
    fileOddity_->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
    fileOddity_->hide();
    g->addWidget(fileOddity_, 12, 0, 1, 4);
    // Enter in either field searches, as the button does.
    for (QLineEdit* e : {searchGroup_, searchElement_}) {
        // Enter clicks the button, so typing and clicking share one search path.
        connect(e, &QLineEdit::returnPressed, search, &QPushButton::click);
    }
    // FindElement searches the installation data with both fields' text. A nonzero errorText wins
    // and is shown as a text number. Otherwise, a result without a path shows its message. A found
    // path is marked green in the tree and made the current item.
    connect(search, &QPushButton::clicked, this, [this] {
        const FindElementResult found =
            FindElement(trees_.installation, state_.fileLoaded, searchGroup_->text().toStdString(),
                        searchElement_->text().toStdString());
        if (found.errorText != 0) return ShowMessageText(found.errorText);
        if (!found.path) return ShowMessage(QString::fromStdString(found.message));
        MarkPaths(installationTree_, trees_.installation, {*found.path}, kNodeGreen, true);
        installationTree_->setCurrentItem(ItemAt(installationTree_, *found.path));
    });
    return panel;
}

// The grid has three parts. Row 0 holds seven headers; row 1 holds the inputs. Rows 2 and 3 hold
// the decoded captions and read-only fields. The small display fills column 7 across all four
// rows.
QWidget* FrmMerlux::BuildErrorListingPanel() {
    auto* panel = new QGroupBox(installationPage_);
    panel->setObjectName("ErrorListing");
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(4, 4, 4, 4);
    auto header = [&](int text, int col) {
        auto* l = new QLabel(panel);
        Caption(l, text, [l](const QString& t) { l->setText(t); });
        g->addWidget(l, 0, col);
        return l;
    };
    header(44, 0);
    header(45, 1);
    header(46, 2);
    // These two headers are kept because a code change renames them.
    errHeader1_ = header(47, 3);
    errHeader2_ = header(48, 4);
    header(49, 5);
    header(50, 6);
    g->addWidget(new QLineEdit(panel), 1, 0);
    errLineComputer_ = new QComboBox(panel);
    for (const auto& e : shell::LineComputerEntries()) {
        errLineComputer_->addItem(QString::fromStdString(e));
    }
    // Each combo is filled before any handler is connected, so filling fires nothing. It is then
    // left blank, so nothing is decoded until the user picks an entry.
    errLineComputer_->setCurrentIndex(-1);
    errCode_ = new QComboBox(panel);
    // Each code's value rides along as item data and is read back with currentData.
    for (const auto& r : shell::ErrorListingCodes()) errCode_->addItem(r.code, r.value);
    errCode_->setCurrentIndex(-1);
    errSpec1_ = new QComboBox(panel);
    errSpec2_ = new QComboBox(panel);
    // Both spec combos get the same list of entries.
    for (const auto& e : shell::SpezEntries()) {
        errSpec1_->addItem(QString::fromStdString(e));
        errSpec2_->addItem(QString::fromStdString(e));
    }
    errSpec1_->setCurrentIndex(-1);
    errSpec2_->setCurrentIndex(-1);
    g->addWidget(errLineComputer_, 1, 1);
    g->addWidget(errCode_, 1, 2);
    g->addWidget(errSpec1_, 1, 3);
    g->addWidget(errSpec2_, 1, 4);
    g->addWidget(new QLineEdit(panel), 1, 5);
    g->addWidget(new QLineEdit(panel), 1, 6);

    auto decoded = [&](QLineEdit*& field, QLabel*& label, int text, int col) {
        label = new QLabel(panel);
        Caption(label, text, [label](const QString& t) { label->setText(t); });
        field = new QLineEdit(panel);
        field->setReadOnly(true);
        g->addWidget(label, 2, col);
        g->addWidget(field, 3, col);
    };
    // This caption is not kept beyond construction; only its field is stored.
    QLabel* lcLabel = nullptr;
    decoded(errLineComputerValue_, lcLabel, 51, 1);
    decoded(errConnection_, errLabel1_, 52, 3);
    decoded(errSpec2Value_, errLabel2_, 53, 4);
    errDescription_ = new QLabel(panel);
    errDescription_->setWordWrap(true);
    auto* descCaption = new QLabel(panel);
    Caption(descCaption, 79, [descCaption](const QString& t) { descCaption->setText(t); });
    g->addWidget(descCaption, 2, 5);
    g->addWidget(errDescription_, 3, 5, 1, 2);
    auto* show = new QPushButton(panel);
    Caption(show, 54, [show](const QString& t) { show->setText(t); });
    g->addWidget(show, 3, 0);
    // The panel's display, small: a click opens the operating panel.
    smallDisplay_ = new DisplayWidget(panel_->Panel(), 1.0, panel);
    smallDisplay_->setObjectName("SmallDisplay");
    smallDisplay_->setFixedSize(Twips(service::kDisplayWidth) / 2,
                                Twips(service::kDisplayHeight) / 2);
    smallDisplay_->setCursor(Qt::PointingHandCursor);
    smallDisplay_->onClick = [this] {
        if (!state_.panelOnline) return ShowMessageText(116);
        OpenWindow(win::kOperatingPanel);
    };
    g->addWidget(smallDisplay_, 0, 7, 4, 1);

    connect(errLineComputer_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The field shows the index plus one, so the first entry shows 1. A blank combo (index −1)
        // leaves the field as it was.
        if (i >= 0) errLineComputerValue_->setText(QString::number(i + 1));
    });
    connect(errSpec2_, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Unlike the line computer, this shows the raw index, so the first entry shows 0.
        if (i >= 0) errSpec2Value_->setText(QString::number(i));
    });
    // Decodes the connection from the selected code's value and the spec1 index. It is connected
    // only to errSpec1_, so it reruns only when spec1 changes.
    auto decodeSpec1 = [this] {
        const int spec1 = errSpec1_->currentIndex();
        if (spec1 < 0) return;
        errConnection_->setText(
            QString::number(shell::DecodeConnection(errCode_->currentData().toInt(), spec1)));
    };
    connect(errSpec1_, &QComboBox::currentIndexChanged, this, decodeSpec1);
    // An unknown code leaves everything as it was. A known one replaces the description, the two
    // headers and the two labels with that code's texts. A later ApplyTexts puts captions 47, 48,
    // 52 and 53 back.
    connect(errCode_, &QComboBox::currentIndexChanged, this, [this](int) {
        const shell::ErrorListingCode* r =
            shell::FindErrorListingCode(errCode_->currentData().toInt());
        if (!r) return;
        errDescription_->setText(Text(r->descriptionText));
        errHeader1_->setText(Text(r->header1Text));
        errHeader2_->setText(Text(r->header2Text));
        errLabel1_->setText(Text(r->label1Text));
        errLabel2_->setText(Text(r->label2Text));
    });
    connect(show, &QPushButton::clicked, this, [this] {
        if (!state_.fileLoaded) return ShowMessageText(82);
        // The key combines line computer index + 1, the decoded connection and the spec2 value. An
        // empty field's toInt gives 0. When no node matches the key, nothing happens; a match is
        // marked red and made current.
        const std::string key = shell::ErrorListingNodeKey(errLineComputer_->currentIndex() + 1,
                                                           errConnection_->text().toInt(),
                                                           errSpec2Value_->text().toInt());
        if (auto path = FindNodeByKey(trees_.installation, key)) {
            MarkPaths(installationTree_, trees_.installation, {*path}, kNodeRed, true);
            installationTree_->setCurrentItem(ItemAt(installationTree_, *path));
        }
    });
    return panel;
}

QWidget* FrmMerlux::BuildElementOverview() {
    auto* panel = new QGroupBox(installationPage_);
    panel->setObjectName("ElementOverview");
    // The set text is ignored. TextOr supplies the title and falls back to the fixed string when
    // text 68 is missing.
    Caption(panel, 68, [panel](const QString&) {
        panel->setTitle(TextOr(68, QString::fromUtf8("Elementübersicht")));
    });
    auto* g = new QGridLayout(panel);
    g->setSpacing(2);
    // Icons and count labels sit six pairs to a row. Class c goes to row (c − 1) / 6, with its
    // icon in column ((c − 1) % 6) × 2 and its count in the next column. So c = 6 sits in columns
    // 10 and 11 of row 0, and c = 7 starts row 1 at column 0.
    for (int c = 1; c <= kTypeClassCount; ++c) {
        auto* icon = new QToolButton(panel);
        icon->setObjectName(QString("TypeIcon%1").arg(c));
        icon->setAutoRaise(true);
        icon->setIcon(TreeImage(TypeOfClass(c)));
        const std::string_view german = ClassTooltip(c);
        icon->setToolTip(TextOr(ClassTooltipText(c),
                                QString::fromUtf8(german.data(), qsizetype(german.size()))));
        auto* count = new QLabel("0", panel);
        count->setObjectName(QString("TypeCount%1").arg(c));
        count->setMinimumWidth(28);
        g->addWidget(icon, (c - 1) / 6, ((c - 1) % 6) * 2);
        g->addWidget(count, (c - 1) / 6, ((c - 1) % 6) * 2 + 1);
        // Both lists hold class c at index c − 1.
        typeIcons_.push_back(icon);
        typeCounts_.push_back(count);
        connect(icon, &QToolButton::clicked, this, [this, c] {
            // A class whose filter text number is 0, or the absence of a loaded file, makes the
            // click do nothing.
            const int filter = ClassFilterText(c);
            if (filter == 0 || !state_.fileLoaded) return;
            const auto marked = FilterByType(trees_.installation, LangText(filter));
            // Updates are off during the loop, so the tree repaints once at the end. Each match is
            // coloured filter blue, selected and scrolled to, so the view ends on the last match.
            installationTree_->setUpdatesEnabled(false);
            for (const NodePath& p : marked) {
                if (QTreeWidgetItem* item = ItemAt(installationTree_, p)) {
                    SetItemColour(item, kNodeFilterBlue);
                    installationTree_->scrollToItem(item);
                    item->setSelected(true);
                }
            }
            installationTree_->setUpdatesEnabled(true);
        });
    }
    // Rows 3 and 4 hold the four counters, each spanning six columns, two to a row.
    auto counter = [&](QLabel*& l, const char* name, int row, int column) {
        l = new QLabel(panel);
        l->setObjectName(name);
        g->addWidget(l, row, column, 1, 6);
    };
    counter(usedGroupsLabel_, "UsedGroups", 3, 0);
    counter(totalLabel_, "ElementTotal", 3, 6);
    counter(linksLabel_, "LinkCount", 4, 0);
    counter(ungroupedLabel_, "Ungrouped", 4, 6);
    Caption(usedGroupsLabel_, 69, [this](const QString& t) { usedGroupsLabel_->setText(t); });
    Caption(totalLabel_, 84, [this](const QString& t) { totalLabel_->setText(t); });
    Caption(linksLabel_, 70, [this](const QString& t) { linksLabel_->setText(t); });
    Caption(ungroupedLabel_, 71, [this](const QString& t) { ungroupedLabel_->setText(t); });
    return panel;
}

// The path label takes the bar's spare width. The file warning starts hidden. The printer and
// loudspeaker buttons are permanent widgets, so temporary status messages do not cover them.
void FrmMerlux::BuildStatusBar() {
    pathLabel_ = new QLabel(this);
    pathLabel_->setObjectName("NodePath");
    statusBar()->addWidget(pathLabel_, 1);
    oddityStatus_ = new QLabel(this);
    oddityStatus_->setObjectName("FileOddityStatus");
    oddityStatus_->setStyleSheet("QLabel { color: #b00000; font-weight: bold; }");
    oddityStatus_->hide();
    statusBar()->addWidget(oddityStatus_);
    printerPane_ = new QToolButton(this);
    printerPane_->setObjectName("PrinterPane");
    printerPane_->setIcon(PictureIcon(Picture::Printer));
    printerPane_->setAutoRaise(true);
    loudspeakerPane_ = new QToolButton(this);
    loudspeakerPane_->setObjectName("LoudspeakerPane");
    loudspeakerPane_->setIcon(PictureIcon(Picture::Loudspeaker));
    loudspeakerPane_->setAutoRaise(true);
    Caption(printerPane_, 80, [this](const QString& t) { printerPane_->setToolTip(t); });
    Caption(loudspeakerPane_, 81, [this](const QString& t) { loudspeakerPane_->setToolTip(t); });
    connect(printerPane_, &QToolButton::clicked, this, [this] {
        // While the panel is offline a click does nothing.
        if (session_->PanelOnline()) session_->Link().TogglePrinter();
    });
    connect(loudspeakerPane_, &QToolButton::clicked, this,
            [this] { SendCommand(link::BuzzerOff()); });
    statusBar()->addPermanentWidget(printerPane_);
    statusBar()->addPermanentWidget(loudspeakerPane_);
}

void FrmMerlux::ShowNodePath(const QString& path) { pathLabel_->setText(path); }

// Index 1 is the state page added second in BuildLeftArea.
void FrmMerlux::ShowStateOverview() { leftTabs_->setCurrentIndex(1); }

// Each flag enables or disables its own set of controls; the connect button is left alone.
void FrmMerlux::ApplyLinkButtons(const shell::LinkButtons& b) {
    refreshButton_->setEnabled(b.refresh);
    for (QAction* a : onlineActions_) a->setEnabled(b.panelCommands);
    activateButton_->setEnabled(b.panelCommands);
    switchButton_->setEnabled(b.panelCommands);
    allControlsOff_->setEnabled(b.switchAll);
    allAlarmsOff_->setEnabled(b.switchAll);
}

// Adding one keeps an empty tree's factor above zero. For example, 4 control rows and 0 alarm rows
// give a 5 : 1 split.
void FrmMerlux::ShareFramedTreesHeight() {
    // Each framed tree gets a share of the height after its number of rows.
    framedTrees_->setStretchFactor(controlTree_->parentWidget(),
                                   controlTree_->topLevelItemCount() + 1);
    framedTrees_->setStretchFactor(alarmTree_->parentWidget(), alarmTree_->topLevelItemCount() + 1);
}

void FrmMerlux::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // QTimer::start restarts a running timer, so a burst of resize events keeps pushing its
    // timeout back. While minimized no relayout is queued.
    if (!isMinimized()) relayoutTimer_.start();
}

void FrmMerlux::Relayout() {
    // The left view area is 6600 twips narrower than the page; after the side buttons and
    // the splitter the right area keeps the rest.
    // The right area is wider where its tab captions or panels need it (a larger font).
    QWidget* rightArea = splitter_->widget(1);
    // The right width is the largest of the 5100-twip floor, the area's minimum size hint and
    // twice each tab caption's width plus 24. The doubling is needed because UpdateTabWidths makes
    // each tab half its area. A 150-pixel caption asks for 2 × 174 = 348 pixels.
    int right = std::max(Twips(kRightAreaTwips), rightArea->minimumSizeHint().width());
    const QFontMetrics metrics = rightTabs_->tabBar()->fontMetrics();
    for (int i = 0; i < rightTabs_->count(); ++i) {
        right = std::max(right, 2 * (metrics.horizontalAdvance(rightTabs_->tabText(i)) + 24));
    }
    // The left side gets what is left, but never under 100 pixels. A 1000-pixel splitter with a
    // 400-pixel right side and a 4-pixel handle leaves 596.
    splitter_->setSizes(
        {std::max(100, splitter_->width() - right - splitter_->handleWidth()), right});
    UpdateTabWidths();
}

// Tab widths are set by the tab bar's own style sheet, on top of the tab widget's kTabStyle. Long
// captions are cut at the right.
void FrmMerlux::UpdateTabWidths() {
    // Each tab header is half as wide as its view area.
    for (QTabWidget* tabs : {leftTabs_, rightTabs_}) {
        // Half the area less 2, but at least 60; the tab itself is 16 pixels narrower. A 500-pixel
        // area gives half = 248 and tabs 232 pixels wide.
        const int half = std::max(60, tabs->width() / 2 - 2);
        tabs->tabBar()->setElideMode(Qt::ElideRight);
        tabs->tabBar()->setStyleSheet(QString("QTabBar::tab { width: %1px; }").arg(half - 16));
    }
}

}  // namespace merlux
