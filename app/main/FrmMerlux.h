// The main window: side buttons, the two tabbed view areas with their trees, the splitter,
// the information, error-listing and element-overview panels, the ribbon and status bar.
// It shows the model and the live state and calls the core; the rules live in shell/. It
// reaches the panel through its LinkSession and opens windows through its WindowRegistry.
// Its code stands in app/main/ by concern: FrmMerlux.cpp (file, commands, messages),
// MainLayout.cpp (widgets and captions), MainTrees.cpp (trees and their menus) and
// MainLinkView.cpp (what the link shows).
#pragma once

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "app/LinkSession.h"
#include "app/WindowRegistry.h"
#include "app/doc/DocWindows.h"
#include "app/widgets/RepaintPacer.h"
#include "base/Settings.h"
#include "link/Commands.h"
#include "link/LinkObserver.h"
#include "model/Installation.h"
#include "model/OverviewTrees.h"
#include "shell/DataViews.h"
#include "shell/LinkView.h"
#include "shell/Ribbon.h"
#include "shell/WorkingSettings.h"

namespace merlux {

class RibbonBar;
class FrmInit;
class FrmZustand;
class FrmGroupAlarmCounter;
class DataWindows;
class ExportWindows;
class TabExpert;
class DisplayWidget;
class PanelServices;
class RecordWindows;

// Twips (1/1440 inch) to device-independent pixels at 96 dpi.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

class FrmMerlux : public QMainWindow, public link::LinkObserver {
    Q_OBJECT
  public:
    // `host` carries the link (nullptr: the serial port of the settings); tests give a fake.
    explicit FrmMerlux(AppSettings& settings, std::unique_ptr<SessionHost> host = nullptr,
                       QWidget* parent = nullptr);
    ~FrmMerlux() override;

    // Re-reads every caption from the language table, each on its own.
    void ApplyTexts();
    void ShowNodePath(const QString& path);
    // Sizes the view areas to the window (a resize does it 50 ms later).
    void Relayout();
    // Enables the buttons and menu entries as the link's state says.
    void ApplyLinkButtons(const shell::LinkButtons& buttons);
    shell::ShellState State() const { return state_; }
    shell::WorkingSettings& Paths() { return paths_; }
    LinkSession& Session() { return *session_; }
    WindowRegistry& Windows() { return windows_; }
    // What a window factory gets now (the selection as it stands).
    WindowContext Context();
    // The registry's window of a command or win:: id, opened or raised, without the command's
    // precondition; says plainly when none is built yet (nullptr then, or when it declined).
    QWidget* OpenWindow(int id);
    QWidget* OpenWindow(int id, const WindowContext& context);

    // Exposed for the widget tests.
    QTreeWidget* InstallationTree() const { return installationTree_; }
    QTreeWidget* GroupTree() const { return groupTree_; }
    QTreeWidget* ControlTree() const { return controlTree_; }
    QTreeWidget* AlarmTree() const { return alarmTree_; }
    QTreeWidget* StateTreeView() const { return stateTree_; }
    RibbonBar* Ribbon() const { return ribbon_; }
    // The paced repaints (activity indicator, state overview); a benchmark drives them by
    // hand on its virtual clock.
    std::vector<RepaintPacer*> Pacers() { return {&activityPacer_, &stateRepaint_}; }
    // Runs a ribbon command (or a window id of win::) as if it had been chosen: its
    // precondition, then its window from the registry, or its own action.
    void RunCommand(int id);
    // Opens a programming file as the open command does; false after text 85.
    bool OpenFile(const QString& path);
    // Writes the PDF documentation of the open installation (".pdf" added to a name
    // without it); false after text 1135.
    bool WritePdf(const QString& path);
    const Installation& Model() const { return model_; }
    // The documentation windows (print selection, legend, build-up, line overview).
    DocWindows& Documentation() { return *docWindows_; }
    const OverviewTrees& Trees() const { return trees_; }
    // The connect button: connect, or disconnect while connected. `device` overrides the
    // COM port of the settings (the demo's simulated panel).
    void ConnectButton();
    void SetPortDevice(const QString& device) { portDevice_ = device; }
    link::PanelLink* Link() const { return &session_->Link(); }
    // Shows the state overview tab of the left view area.
    void ShowStateOverview();

    // What the link tells the window.
    void LinkStateChanged(link::LinkState state) override;
    void Message(const std::string& text) override;
    void PortOpenFailed(const std::string& reason) override;
    void TrafficConfirmed() override;
    void ControlsSwitchAllAnswer(uint8_t state) override;
    void Activity(int trayPicture, int activityBar) override;
    void InitWindowChanged(const link::InitWindowState& state) override;
    void ValueChanged(link::PanelValue value, int index) override;
    void FileMismatch(const link::FileMismatchNotice& notice) override;
    void ElementState(const std::string& address, const std::string& state) override;
    void GroupAlarmCount(int groupIndex, long count) override;
    void PrinterText(const std::string& append) override;
    void PrinterCaptureCleared() override;
    void SkeletonBuilt() override;
    void EntryAdded(const std::string& category, const std::string& key, const std::string& text,
                    int icon) override;
    void EntryRemoved(const std::string& category, const std::string& key) override;
    void CaptionChanged(const std::string& category, const std::string& text) override;
    void ColoursReset() override;
    void ColourChanged(link::TreeKind tree, const std::string& key, link::Highlight h) override;
    void PrinterStateChanged(bool on) override;

    // Marks installation-tree nodes as a data window asks (control-link and output rows).
    void ApplyInstallationMarks(const shell::TreeMarks& marks);
    DataWindows* Data() const { return dataWindows_; }
    ExportWindows* Exports() const { return exportWindows_; }
    // A successor-tool project file in the project page (open command, ".pjd").
    bool OpenProject(const QString& file);
    TabExpert* Project() const { return projectPage_; }
    QWidget* CurrentPage() const;
    RecordWindows* Records() const { return recordWindows_; }
    PanelServices* PanelWindows() const { return panel_.get(); }

    // Colours the node of that key in a tree (the live state and the tests use it).
    void ColourNode(QTreeWidget* tree, const std::string& key, uint32_t colour);
    // A right click on that node: it becomes the node the menu commands act on; returns the
    // context menu to open (nullptr: none).
    QMenu* MenuFor(QTreeWidget* tree, QTreeWidgetItem* item);
    // Chooses a menu entry by its caption text number, as a click would.
    void TriggerMenuEntry(QMenu* menu, int captionText);

  signals:
    // Every message box the window shows, with its text (tests listen here).
    void messageShown(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildLayout();
    QWidget* BuildSideButtons();
    QWidget* BuildLeftArea();
    QWidget* BuildRightArea();
    QWidget* BuildInfoPanel();
    QWidget* BuildErrorListingPanel();
    QWidget* BuildElementOverview();
    void BuildStatusBar();
    void ShareFramedTreesHeight();
    void UpdateTabWidths();
    void ShowMessage(const QString& text);
    void ShowMessageText(int textNumber);
    // "Es besteht noch eine Verbindung!": a port command while the port is open.
    void ShowConnectionNotice();
    void NotAvailableYet(const QString& what);
    // The commands that are actions, not windows (open, last file, PDF, exit, options, help,
    // about, web site); false for any other id.
    bool RunAction(int id);
    MainSelection Selection() const;
    void LoadLogo();
    void ShowModel();
    // After a file whose decoding failed: the window as with no file open.
    void ShowNoFile();
    // What is odd about the open file ("" when nothing), in the information panel and the
    // status line.
    void ShowFileOddity(const QString& text);
    void OnTreeClicked(QTreeWidget* tree, QTreeWidgetItem* item);
    void RememberNode(QTreeWidget* tree, QTreeWidgetItem* item);
    void ShowGroupMenuMarks();
    void OnTreeContextMenu(QTreeWidget* tree, const QPoint& pos);
    void OnItemChanged(QTreeWidget* tree, QTreeWidgetItem* item);
    void BuildMenus();
    void MarkPaths(QTreeWidget* widget, Tree& tree, const std::vector<NodePath>& paths,
                   uint32_t colour, bool select);
    Tree& DataOf(QTreeWidget* widget);
    void SetAllChecks(QTreeWidget* tree, bool checked, bool (*skip)(const TreeNode&));
    void RebuildLink();
    void ShowStateTree();
    QTreeWidgetItem* StateCategoryItem(const std::string& category);
    // The state tree's items by category key and by category and entry key: a live event
    // finds its row without a walk of the tree.
    std::unordered_map<std::string, QTreeWidgetItem*> stateItems_;
    static std::string StateEntryKey(const std::string& category, const std::string& key) {
        return category + '\x1f' + key;
    }
    // Sends a command built by the link's builders (only while the port is open).
    void SendCommand(const link::CommandTelegram& command);
    // The selected element's stored group index and element number; false without one.
    bool SelectedElement(int& groupIndex, int& element) const;
    int SelectedGroupIndex() const;
    void SendToTicked(QTreeWidget* tree, bool activate);
    // A switch-all button takes `colour`, kept in `kept` for its next press.
    void ShowSwitchAllColour(QPushButton* button, uint32_t& kept, uint32_t colour);
    void Caption(QObject* target, int textNumber, std::function<void(const QString&)> set);

    AppSettings& settings_;
    shell::WorkingSettings paths_;
    Installation model_ = Installation::Empty();
    DocWindows* docWindows_ = nullptr;
    RecordWindows* recordWindows_ = nullptr;
    OverviewTrees trees_;
    // ColourNode's way to a node by key, one index per overview tree.
    NodeKeyIndex installationKeys_, groupKeys_, controlKeys_, alarmKeys_;
    bool groupTreeClicked_ = false;  // "Elemente zeigen" waits for a first left click
    QTreeWidgetItem* selectedGroupItem_ = nullptr;
    QTreeWidgetItem* selectedControlItem_ = nullptr;
    QTreeWidgetItem* selectedAlarmItem_ = nullptr;
    QTreeWidgetItem* selectedInstallationItem_ = nullptr;
    bool updatingChecks_ = false;
    QMenu* groupMenu_ = nullptr;
    QMenu* elementMenu_ = nullptr;
    QMenu* controlMenu_ = nullptr;
    QMenu* alarmMenu_ = nullptr;
    std::vector<QAction*> onlineActions_;
    std::vector<QToolButton*> typeIcons_;
    std::vector<QLabel*> typeCounts_;
    QLabel* usedGroupsLabel_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QLabel* linksLabel_ = nullptr;
    QLabel* ungroupedLabel_ = nullptr;
    QComboBox* freeGroups_ = nullptr;
    DisplayColours display_;
    shell::ShellState state_;
    std::vector<std::function<void()>> captionSetters_;

    RibbonBar* ribbon_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QWidget* installationPage_ = nullptr;
    TabExpert* projectPage_ = nullptr;

    QPushButton* refreshButton_ = nullptr;
    QPushButton* zentraleButton_ = nullptr;
    QPushButton* serviceButton_ = nullptr;
    QPushButton* melderButton_ = nullptr;
    QPushButton* gruppenButton_ = nullptr;
    QPushButton* linienButton_ = nullptr;
    QPushButton* panelButton_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QProgressBar* activityBar_ = nullptr;
    // The link steps the activity bar and the tray picture at every poll; they repaint at
    // most ten times a second, a step on at each repaint (the latest of 20 polls would show
    // the same bar step every time).
    RepaintPacer activityPacer_{[this] { ShowActivity(); }};
    int shownActivity_ = 0;
    void ShowActivity();
    // A storm of live events reaches the state overview at most five times a second: the
    // changes within the interval after one wait and come in one layout and repaint.
    RepaintPacer stateRepaint_{[this] { ApplyStateChanges(); }, 200};
    std::vector<std::function<void()>> stateChanges_;
    void ChangeStateTree(std::function<void()> change);
    void ApplyStateChanges();
    QLabel* logo_ = nullptr;

    QTabWidget* leftTabs_ = nullptr;
    QTabWidget* rightTabs_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QTreeWidget* installationTree_ = nullptr;
    QTreeWidget* stateTree_ = nullptr;
    QPlainTextEdit* printerLog_ = nullptr;
    QToolButton* printerLogToggle_ = nullptr;
    QTreeWidget* groupTree_ = nullptr;
    QTreeWidget* controlTree_ = nullptr;
    QTreeWidget* alarmTree_ = nullptr;
    QBoxLayout* framedTrees_ = nullptr;  // the controls page: the two framed trees
    QLabel* controlCount_ = nullptr;
    QLabel* alarmCount_ = nullptr;
    QRadioButton* activateOn_ = nullptr;
    QRadioButton* activateOff_ = nullptr;
    QRadioButton* switchOn_ = nullptr;
    QRadioButton* switchOff_ = nullptr;
    QPushButton* activateButton_ = nullptr;
    QPushButton* switchButton_ = nullptr;

    QLineEdit* nameField_ = nullptr;
    QLabel* projectLabel_ = nullptr;
    QLabel* panelFileLabel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* fileDateLabel_ = nullptr;
    QLabel* modifiedLabel_ = nullptr;
    QLabel* fileOddity_ = nullptr;
    QLabel* oddityStatus_ = nullptr;
    QLabel* freeGroupsLabel_ = nullptr;
    QPushButton* infoPanelButton_ = nullptr;
    QPushButton* allControlsOff_ = nullptr;
    QPushButton* allAlarmsOff_ = nullptr;
    uint32_t allControlsColour_ = 0;  // the switch-all buttons' colours (0: none yet)
    uint32_t allAlarmsColour_ = 0;
    QProgressBar* loadProgress_ = nullptr;
    QLineEdit* searchGroup_ = nullptr;
    QLineEdit* searchElement_ = nullptr;

    QComboBox* errLineComputer_ = nullptr;
    QComboBox* errCode_ = nullptr;
    QComboBox* errSpec1_ = nullptr;
    QComboBox* errSpec2_ = nullptr;
    QLineEdit* errLineComputerValue_ = nullptr;
    QLineEdit* errConnection_ = nullptr;
    QLineEdit* errSpec2Value_ = nullptr;
    QLabel* errDescription_ = nullptr;
    QLabel* errHeader1_ = nullptr;
    QLabel* errHeader2_ = nullptr;
    QLabel* errLabel1_ = nullptr;
    QLabel* errLabel2_ = nullptr;

    QLabel* pathLabel_ = nullptr;
    QToolButton* printerPane_ = nullptr;
    QToolButton* loudspeakerPane_ = nullptr;
    QTimer relayoutTimer_;

    std::unique_ptr<LinkSession> session_;
    WindowRegistry windows_;
    DataWindows* dataWindows_ = nullptr;
    ExportWindows* exportWindows_ = nullptr;
    // The operating panel, trend and read-out of this run (after session_: it leaves it).
    std::unique_ptr<PanelServices> panel_;
    DisplayWidget* smallDisplay_ = nullptr;
    QString portDevice_;
    // The device of the connect under way and why it did not open: text 1121 names both.
    QString connectDevice_, portFailure_;
    QSystemTrayIcon* tray_ = nullptr;
    FrmInit* initWindow_ = nullptr;
    FrmZustand* stateWindow_ = nullptr;
    FrmGroupAlarmCounter* alarmCounterWindow_ = nullptr;
};

}  // namespace merlux
