// The window registry under the main window: one instance per command, the online windows
// closed when the link ends (and only those), F1 to the window's topic, a command without a
// window answered plainly; every ribbon command reaching its window or action; the link
// session keeping its subscribers across a new file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/LinkSession.h"
#include "app/MessageSink.h"
#include "app/WindowRegistry.h"
#include "app/data/FrmAusgaenge.h"
#include "app/data/FrmSV.h"
#include "app/data/FrmStartwerte.h"
#include "app/data/FrmVergleich.h"
#include "app/data/SummerWindows.h"
#include "app/data/TableWindows.h"
#include "app/doc/DrawnWindows.h"
#include "app/doc/FrmDrucken.h"
#include "app/export/FrmExport.h"
#include "app/export/FrmExportXML.h"
#include "app/main/FrmInfo.h"
#include "app/main/FrmMerlux.h"
#include "app/main/FrmOption.h"
#include "app/service/FrmEreignis.h"
#include "app/service/FrmEreignisspeicherExpert.h"
#include "app/service/FrmInspektion.h"
#include "app/service/FrmKundenText.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmMGAlarm.h"
#include "app/service/FrmNetzwerk.h"
#include "app/service/FrmProg.h"
#include "app/widgets/Help.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "link/Telegram.h"
#include "shell/Ribbon.h"
#include "tests/app/FakeSessionHost.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Test-only command ids. `SetUp` asserts that registering them succeeds, and duplicates are
// refused, so these must not be ids the program already registers.
constexpr int kOnlineTest = 901;
constexpr int kOfflineTest = 902;

class WindowRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // `FrmMerlux` takes ownership of the host; `host_` keeps a non-owning pointer for feeding
        // telegrams and firing timers.
        auto host = std::make_unique<test::FakeSessionHost>();
        host_ = host.get();
        window_ = std::make_unique<FrmMerlux>(settings_, std::move(host));
        // Drops the messages raised while the main window was built, so each test sees only its
        // own.
        Messages().TakeTexts();
        // One factory serves both test entries. It counts every build in `built_`, which is how
        // the tests tell raising a window from building it anew.
        auto make = [this](const WindowContext& c) {
            ++built_;
            auto* w = new QWidget(c.parent, Qt::Window);
            return w;
        };
        // The online entry carries a help topic for the F1 test; the offline one has none.
        ASSERT_TRUE(window_->Windows().Register({kOnlineTest, "Kundentexte.html", true, make}));
        ASSERT_TRUE(window_->Windows().Register({kOfflineTest, "", false, make}));
    }
    void TearDown() override {
        // The main window goes first, so any messages it raises while closing are drained rather
        // than left for the next test.
        window_.reset();
        Messages().TakeTexts();
    }
    // Loads the example file, then presses connect. Afterwards the port is open but the panel is
    // not yet online.
    void Connect() {
        ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
        window_->ConnectButton();
        ASSERT_TRUE(host_->portOpen);
    }
    void GoOnline() {
        Connect();
        // The handshake played by the fake host is what turns the panel online.
        host_->PlayHandshake();
        ASSERT_TRUE(window_->State().panelOnline);
    }
    // The second press starts closing and firing the Disconnect timer completes it. Posted
    // deletions are then flushed so the `QPointer`s of closed windows read null.
    void Disconnect() {
        window_->ConnectButton();
        host_->Fire(link::LinkTimer::Disconnect);
        ASSERT_FALSE(host_->portOpen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MemorySettingsStore store_;
    AppSettings settings_{store_};
    test::FakeSessionHost* host_ = nullptr;
    std::unique_ptr<FrmMerlux> window_;
    int built_ = 0;
};

TEST_F(WindowRegistryTest, ACommandChosenTwiceRaisesItsOneWindow) {
    window_->RunCommand(kOfflineTest);
    QPointer<QWidget> first = window_->Windows().Window(kOfflineTest);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    window_->RunCommand(kOfflineTest);
    // The second run must return the same widget and not call the factory again.
    EXPECT_EQ(window_->Windows().Window(kOfflineTest), first.data());
    EXPECT_EQ(built_, 1);
    // Closed, it is gone; the command builds it afresh.
    first->close();
    // Closing leads to a deferred delete; flushing it is what makes the `QPointer` null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    window_->RunCommand(kOfflineTest);
    EXPECT_EQ(built_, 2);
}

TEST_F(WindowRegistryTest, TheLinkEndingClosesTheOnlineWindowsOnly) {
    Connect();
    window_->RunCommand(kOnlineTest);
    window_->RunCommand(kOfflineTest);
    QPointer<QWidget> online = window_->Windows().Window(kOnlineTest);
    QPointer<QWidget> offline = window_->Windows().Window(kOfflineTest);
    ASSERT_TRUE(online && offline);
    Disconnect();
    // Only after the flush in `Disconnect()` does the pointer show that the window was deleted.
    EXPECT_FALSE(online) << "the online window went with the link";
    ASSERT_TRUE(offline);
    EXPECT_TRUE(offline->isVisible());
}

TEST_F(WindowRegistryTest, AFailedConnectIsNoEndOfALink) {
    ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
    window_->RunCommand(kOnlineTest);
    QPointer<QWidget> online = window_->Windows().Window(kOnlineTest);
    // With the open failing the link never opens, so the Disconnect timer fired next must not
    // close the online window.
    host_->openFails = true;
    window_->ConnectButton();
    host_->Fire(link::LinkTimer::Disconnect);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(online);
}

TEST_F(WindowRegistryTest, F1OpensTheWindowsTopic) {
    QStringList opened;
    // The help browser hook is global; the current one is saved and restored so later tests keep
    // the default from `main()`.
    auto keep = HelpBrowser();
    HelpBrowser() = [&](const QUrl& page) {
        opened << page.fileName();
        return true;
    };
    window_->RunCommand(kOnlineTest);
    QWidget* w = window_->Windows().Window(kOnlineTest);
    ASSERT_TRUE(w);
    // F1 on the registered window must ask the browser for exactly its help topic's file name.
    QTest::keyClick(w, Qt::Key_F1);
    HelpBrowser() = keep;
    EXPECT_EQ(opened, QStringList{"Kundentexte.html"});
}

TEST_F(WindowRegistryTest, ACommandWithoutAWindowSaysSoPlainly) {
    // 950 has no entry, so the registry answers with one plain message and builds no window.
    window_->RunCommand(950);
    const QStringList texts = Messages().TakeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], QString::fromUtf8("Befehl 950: Diese Funktion steht in dieser Version "
                                          "noch nicht zur Verfügung."));
    EXPECT_EQ(window_->Windows().Window(950), nullptr);
}

TEST_F(WindowRegistryTest, ASecondEntryForACommandIsRefused) {
    // A second entry for an id already registered is refused. The check on `built_` afterwards
    // shows that the first entry's factory is still the one used.
    EXPECT_FALSE(window_->Windows().Register(
        {kOnlineTest, "", false, [](const WindowContext&) { return new QWidget; }}));
    // An entry without a factory is refused as well.
    EXPECT_FALSE(window_->Windows().Register({903, "", false, nullptr}));
    window_->RunCommand(kOnlineTest);
    EXPECT_EQ(built_, 1) << "the first entry stays";
}

TEST_F(WindowRegistryTest, ARebuildEntryChosenAgainIsBuiltAfresh) {
    constexpr int kFresh = 904;
    // With `rebuild` set, choosing the command again replaces the window instead of raising it.
    ASSERT_TRUE(window_->Windows().Register({.command = kFresh,
                                             .helpTopic = "",
                                             .online = false,
                                             .make = [this](const WindowContext& c) -> QWidget* {
                                                 ++built_;
                                                 return new QWidget(c.parent, Qt::Window);
                                             },
                                             .rebuild = true}));
    window_->RunCommand(kFresh);
    QPointer<QWidget> first = window_->Windows().Window(kFresh);
    window_->RunCommand(kFresh);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the window of the earlier selection went";
    ASSERT_TRUE(window_->Windows().Window(kFresh));
    EXPECT_TRUE(window_->Windows().Window(kFresh)->isVisible());
    EXPECT_EQ(built_, 2);
}

// A predicate for a window's class; pointers to its instances fill the `window` and `modal` fields
// of the cases below.
template <typename W>
bool Is(const QWidget* w) {
    return dynamic_cast<const W*>(w) != nullptr;
}

// Every command of the ribbon: its window from the registry, or its action. A dialog an
// action asks in is closed unanswered, so none stays open.
TEST_F(WindowRegistryTest, EveryRibbonCommandOpensItsWindowOrRunsItsAction) {
    namespace cmd = shell::cmd;
    // One case per ribbon command: at most one of `window`, `modal` or `page` is set, and for
    // `kLastFile` and `kExit` none is, since they are checked by their own effect.
    struct Case {
        int id;
        bool online;                     // run with the panel online, else offline with a file
        bool (*window)(const QWidget*);  // the registry's window of the command
        bool (*modal)(const QWidget*);   // or the dialog its action asks in
        const char* page;                // or the page it opens in the browser
    };
    const Case cases[] = {
        {cmd::kOpen, false, nullptr, Is<QFileDialog>, nullptr},
        {cmd::kPrint, false, Is<FrmDrucken>, nullptr, nullptr},
        {cmd::kPdf, false, nullptr, Is<QFileDialog>, nullptr},
        {cmd::kExport, false, Is<FrmExport>, nullptr, nullptr},
        {cmd::kXmlExport, false, Is<FrmExportXML>, nullptr, nullptr},
        {cmd::kCompare, false, Is<FrmVergleich>, nullptr, nullptr},
        {cmd::kStartValues, false, Is<FrmStartwerte>, nullptr, nullptr},
        {cmd::kControlLinks, false, Is<FrmSV>, nullptr, nullptr},
        {cmd::kOutputs, false, Is<FrmAusgaenge>, nullptr, nullptr},
        {cmd::kManualAlarms, false, Is<FrmManAlarm>, nullptr, nullptr},
        {cmd::kTimeProgram, false, Is<FrmUebersichtZ>, nullptr, nullptr},
        {cmd::kSummerTime, false, Is<FrmSommerzeit>, nullptr, nullptr},
        {cmd::kInfoTexts, false, Is<FrmkTexte>, nullptr, nullptr},
        {cmd::kPanelView, false, Is<FrmZentrale>, nullptr, nullptr},
        {cmd::kTexts, false, Is<FrmSteuerText>, nullptr, nullptr},
        {cmd::kIdentifiers, false, Is<FrmKennung>, nullptr, nullptr},
        {cmd::kErrorCodes, false, Is<FrmErrCodes>, nullptr, nullptr},
        {cmd::kNetworkLogging, false, Is<FrmNetzwerk>, nullptr, nullptr},
        {cmd::kSummerBatch, false, Is<FrmSommerzeitBatch>, nullptr, nullptr},
        {cmd::kEventCapture, false, Is<FrmEreignisspeicherExpert>, nullptr, nullptr},
        {cmd::kOptions, false, nullptr, Is<FrmOption>, nullptr},
        {cmd::kHelp, false, nullptr, nullptr, "index.html"},
        {cmd::kAbout, false, nullptr, Is<FrmInfo>, nullptr},
        {cmd::kWebSite, false, nullptr, nullptr, "index.html"},
        {cmd::kLastFile, false, nullptr, nullptr, nullptr},  // the file again
        {cmd::kEventMemory, true, Is<FrmEreignis>, nullptr, nullptr},
        {cmd::kEventLog, true, Is<FrmInspektion>, nullptr, nullptr},
        {cmd::kLineReadout, true, Is<FrmLinieAuslesen>, nullptr, nullptr},
        {cmd::kAlarmCounters, true, Is<FrmMGAlarm>, nullptr, nullptr},
        {cmd::kProgData, true, Is<FrmProg>, nullptr, nullptr},
        {cmd::kExit, true, nullptr, nullptr, nullptr},  // the main window closes
    };
    // Every command of the ribbon layout must appear in `cases`, so a command added to the ribbon
    // fails this test until a case is written for it.
    for (const auto& tab : shell::RibbonLayout()) {
        for (const auto& group : tab.groups) {
            for (const auto& command : group.commands) {
                EXPECT_TRUE(
                    std::ranges::any_of(cases, [&](const Case& c) { return c.id == command.id; }))
                    << "command " << command.id << " is in no case";
            }
        }
    }
    QStringList pages;
    const auto keep = HelpBrowser();
    HelpBrowser() = [&](const QUrl& page) {
        pages << page.fileName();
        return true;
    };
    // The destructor restores the browser hook even when a fatal assertion leaves the test early.
    struct Restore {
        std::function<bool(const QUrl&)> browser;
        ~Restore() { HelpBrowser() = browser; }
    } restore{keep};
    // What the dialog was is checked while it stands: it is gone once its action returns.
    bool (*expectedModal)(const QWidget*) = nullptr;
    QStringList asked;  // "expected" or the class of another dialog
    // With a zero interval the timer fires inside the modal event loop that an action starts. That
    // is how each dialog is seen and rejected while `RunCommand` is still inside it.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // A dialog that matches the case's predicate is recorded as "expected"; any other dialog
        // is recorded by its class name, so an unexpected dialog shows in the failure.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked << (expectedModal && expectedModal(modal) ? "expected"
                                                            : modal->metaObject()->className());
            // Only a `QDialog` can be rejected. Any other modal widget stays open and fails the
            // check for an active modal widget below.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        }
    });
    // The file is opened once for all offline cases; `GoOnline` opens it again through
    // `Connect()`.
    ASSERT_TRUE(window_->OpenFile(QString(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big"));
    window_->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "command " << c.id);
        // Going online is never undone, so every offline case is listed before the online ones.
        // `kExit` is last because it closes the main window.
        if (c.online && !window_->State().panelOnline) {
            ASSERT_NO_FATAL_FAILURE(GoOnline());
        }
        pages.clear();
        asked.clear();
        expectedModal = c.modal;
        closer.start();
        window_->RunCommand(c.id);
        closer.stop();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Besides the expected window, dialog or page, a command must raise no message.
        EXPECT_EQ(Messages().TakeTexts(), QStringList{});
        QWidget* w = window_->Windows().Window(c.id);
        if (c.window) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(c.window(w));
            EXPECT_TRUE(w->isVisible());
        } else {
            // A command answered by a dialog or a page must leave no window in the registry.
            EXPECT_FALSE(w);
        }
        EXPECT_EQ(asked, c.modal ? QStringList{"expected"} : QStringList{});
        EXPECT_EQ(pages, c.page ? QStringList{c.page} : QStringList{});
        // `kLastFile` reloads the file it last opened, so a file must still be loaded afterwards.
        if (c.id == cmd::kLastFile) EXPECT_TRUE(window_->State().fileLoaded);
        if (c.id == cmd::kExit) EXPECT_FALSE(window_->isVisible());
    }
}

// The ribbon's online windows go with the link; the windows with a port of their own and
// those over the file stay.
TEST_F(WindowRegistryTest, TheLinksEndClosesTheRibbonsOnlineWindows) {
    GoOnline();
    for (int id : {shell::cmd::kEventMemory, shell::cmd::kLineReadout, shell::cmd::kEventLog,
                   shell::cmd::kStartValues}) {
        window_->RunCommand(id);
    }
    // The operating panel is opened by its window id, not by a ribbon command.
    window_->OpenWindow(win::kOperatingPanel);
    QPointer<QWidget> memory = window_->Windows().Window(shell::cmd::kEventMemory);
    QPointer<QWidget> readout = window_->Windows().Window(shell::cmd::kLineReadout);
    QPointer<QWidget> panel = window_->Windows().Window(win::kOperatingPanel);
    QPointer<QWidget> startValues = window_->Windows().Window(shell::cmd::kStartValues);
    ASSERT_TRUE(memory && readout && panel && startValues);
    Disconnect();
    EXPECT_FALSE(memory);
    EXPECT_FALSE(readout);
    EXPECT_FALSE(panel);
    // Only the window over the file outlives the link's end.
    EXPECT_TRUE(startValues);
}

// The customer texts open for the selection of the moment: without one they say what is
// missing; for an alarm device they ask the panel for its text; chosen for another device,
// the window follows it.
TEST_F(WindowRegistryTest, CustomerTextsFollowTheSelection) {
    GoOnline();
    // With no selection in the context, each of these two raises one message (texts 1001 and then
    // 1005) instead of opening.
    window_->OpenWindow(win::kElementText);
    window_->OpenWindow(win::kGroupText);
    EXPECT_EQ(Messages().TakeTexts(), (QStringList{QString::fromStdString(LangText(1001)),
                                                   QString::fromStdString(LangText(1005))}));
    const std::vector<long>& alarms = window_->Trees().alarmNumbers;
    ASSERT_GE(alarms.size(), 2u);
    // A copy of the main window's context; setting the alarm selects the device only for these
    // requests.
    WindowContext c = window_->Context();
    c.selection.alarm = alarms[0];
    QPointer<QWidget> first = window_->OpenWindow(win::kAlarmText, c);
    ASSERT_TRUE(Is<FrmKTextA>(first));
    std::vector<int> codes;
    // Byte 6 of each telegram sent is collected, and -1 marks a telegram too short to have one.
    // Opening for one alarm is expected to send two telegrams with the same code.
    for (const link::Bytes& t : host_->Drain()) codes.push_back(t.size() > 6 ? t[6] : -1);
    EXPECT_EQ(codes, (std::vector<int>{0x77, 0x77}));
    c.selection.alarm = alarms[1];
    // Opening for a second alarm replaces the window: the first is deleted once the posted
    // deletions are flushed.
    QPointer<QWidget> second = window_->OpenWindow(win::kAlarmText, c);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Is<FrmKTextA>(second));
    Disconnect();
    // The alarm text window is online, so it goes with the link.
    EXPECT_FALSE(second);
}

// Every help topic a window names is a page of the help folder.
TEST_F(WindowRegistryTest, EveryHelpTopicIsAPage) {
    // Help topics are checked against the help folder of the source tree.
    const QDir help(QString(MERLUX_SOURCE_DIR) + "/help");
    int topics = 0;
    for (int id : window_->Windows().Commands()) {
        const QString topic = window_->Windows().Find(id)->helpTopic;
        // Entries without a topic are skipped. The final count ensures the loop checked at least
        // one page.
        if (topic.isEmpty()) continue;
        ++topics;
        EXPECT_TRUE(help.exists(topic)) << id << ": " << topic.toStdString();
    }
    EXPECT_GT(topics, 0);
}

// An observer of the session hears the new link after a file was loaded.
TEST_F(WindowRegistryTest, SessionSubscribersStayAcrossANewFile) {
    // Records every link state it hears. It is subscribed before `Connect()` loads the file, and
    // so before the new link is built.
    struct States : link::LinkObserver {
        std::vector<link::LinkState> seen;
        void LinkStateChanged(link::LinkState s) override { seen.push_back(s); }
    } states;
    window_->Session().Subscribe(&states);
    Connect();  // loads a file first: a new link
    EXPECT_FALSE(states.seen.empty());
    // The last state heard must come from the link built for the newly loaded file.
    EXPECT_EQ(states.seen.back(), link::LinkState::Open);
    // Unsubscribed before `states` goes out of scope at the end of the test.
    window_->Session().Unsubscribe(&states);
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// Walks every item of the state tree. Top-level items are skipped because they have no parent, and
// the first child whose key role equals `key` is returned.
QTreeWidgetItem* StateEntry(FrmMerlux& w, const QString& key) {
    for (QTreeWidgetItemIterator it(w.StateTreeView()); *it; ++it) {
        if ((*it)->parent() && (*it)->data(0, kKeyRole).toString() == key) return *it;
    }
    return nullptr;
}

// Rows of the state tree beyond its categories.
int StateEntries(FrmMerlux& w) {
    // Counts every item, then subtracts the number of categories; a result of 0 means only the
    // category rows stand.
    int rows = 0;
    for (QTreeWidgetItemIterator it(w.StateTreeView()); *it; ++it) ++rows;
    return rows - static_cast<int>(w.Link()->Live().Tree().Categories().size());
}

// True when any row outside the "|---" rows has a background brush set to a colour other than
// white.
bool Coloured(QTreeWidget* tree) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QBrush b = (*it)->background(0);
        if (b.style() != Qt::NoBrush && b.color() != QColor(255, 255, 255) &&
            !(*it)->text(0).startsWith("|---")) {
            return true;
        }
    }
    return false;
}

// A fire and a fault, as the panel reports them (stored group index, element, state).
void PanelReports(test::FakeSessionHost& host, uint8_t code, uint8_t group, uint8_t element,
                  uint8_t state) {
    // The test helper builds a panel telegram from the code and the three bytes, and the host
    // feeds it in as if it came from the line.
    host.Feed(link::test::Panel15(code, {group, element, state}));
}

// A file opened while connected: the link stays, works over the new installation, and the
// state tree and the colours start afresh; a file rejected then still lets the link close.
TEST_F(WindowRegistryTest, AFileOpenedWhileConnectedTakesOverTheLink) {
    // This fixture does not derive from `LangTextsTest`, so the texts are held here for the test's
    // scope before the German file is loaded.
    merlux::testing::SavedLangTexts texts;
    ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    Connect();
    host_->PlayHandshake();
    ASSERT_TRUE(window_->State().panelOnline);
    PanelReports(*host_, 0x80, 5, 3, 0x01);  // fire 005/003
    PanelReports(*host_, 0x91, 2, 0, 0xFF);  // fault in group 002
    // Group 5 and element 3 give the key "FE005/003", each number padded to three digits; the
    // later report for 1 and 2 gives "FE001/002".
    ASSERT_TRUE(StateEntry(*window_, "FE005/003"));
    ASSERT_TRUE(Coloured(window_->GroupTree()));
    // The link's address is kept to prove that opening another file keeps the same link object.
    const link::PanelLink* link = window_->Link();
    // The notices from connecting are drained, so the check after `OpenFile` sees only what
    // opening the second file raised.
    Messages().TakeTexts();

    const QString other = QString(MERLUX_SOURCE_DIR) + "/examples/volmar1000.big";
    ASSERT_TRUE(window_->OpenFile(other));
    EXPECT_TRUE(Messages().TakeTexts().isEmpty()) << "no connection notice";
    EXPECT_TRUE(host_->portOpen);
    EXPECT_EQ(window_->Link(), link) << "the same link goes on";
    EXPECT_TRUE(window_->State().panelOnline);
    EXPECT_EQ(window_->Link()->Facts().LoadedFilePath(), other.toStdString());
    EXPECT_GT(window_->StateTreeView()->topLevelItemCount(), 0) << "the skeleton stands";
    // After the new file the category skeleton stays but every state entry is gone.
    EXPECT_EQ(StateEntries(*window_), 0);
    for (QTreeWidget* tree : {window_->InstallationTree(), window_->GroupTree(),
                              window_->ControlTree(), window_->AlarmTree()}) {
        EXPECT_FALSE(Coloured(tree));
    }

    // The panel's next reports land in the new installation's trees.
    PanelReports(*host_, 0x80, 1, 2, 0x01);
    PanelReports(*host_, 0x91, 1, 0, 0xFF);
    EXPECT_TRUE(StateEntry(*window_, "FE001/002"));
    EXPECT_TRUE(Coloured(window_->GroupTree()));

    // A file that fails while decoding leaves no file open, yet the link still closes.
    const auto bad = std::filesystem::temp_directory_path() / "merlux_connected_bad.big";
    {
        QFile f(QString::fromStdString(bad.string()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 250000 bytes of 0xFF make the decoding fail. The file is closed at the end of this
        // block, before `OpenFile` reads it.
        f.write(QByteArray(250000, '\xff'));
    }
    EXPECT_FALSE(window_->OpenFile(QString::fromStdString(bad.string())));
    std::filesystem::remove(bad);
    // The rejected file unloads the previous one, yet the port stays open, and `Disconnect()` must
    // still close it.
    EXPECT_FALSE(window_->State().fileLoaded);
    EXPECT_TRUE(host_->portOpen);
    Disconnect();
}

}  // namespace
}  // namespace merlux
