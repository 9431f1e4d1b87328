/*
 * Runs the main window against the panel simulator program over a real pseudo-terminal and checks
 * the online behaviour: connecting, alarms and disabled groups reaching the trees, disconnecting,
 * reconnecting, a silent panel and the demo start. The fixture starts the simulator with the
 * example file, reads the device name it prints on its first line, opens the same file in the
 * window and points the window at that device. Tests then press the connect button and drive the
 * simulator by writing command lines to its standard input. Every wait uses QTest::qWaitFor, so
 * the event loop keeps running while the link exchanges data.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/main/Demo.h"
#include "app/main/FrmMerlux.h"
#include "app/widgets/TreeView.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

const QString kExample = MERLUX_SOURCE_DIR "/examples/volmar3000.big";
// Upper bound for each wait on the process or the link; the stall test waits three times this.
constexpr int kTimeoutMs = 20000;

// The main window connected over a real pseudo-terminal to the simulated panel.
class MainWindowOnline : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        panel_.setProgram(MERLUX_BINARY_DIR "/bin/merlux-panelsim");
        panel_.setArguments({"--file", kExample});
        panel_.start();
        ASSERT_TRUE(panel_.waitForStarted(kTimeoutMs));
        // The simulator prints its pseudo-terminal device as its first output line; the window is
        // built only after that line arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.canReadLine(); }, kTimeoutMs));
        device_ = QString::fromUtf8(panel_.readLine()).trimmed();
        window_ = std::make_unique<FrmMerlux>(settings_);
        ASSERT_TRUE(window_->OpenFile(kExample));
        // Only sets the port; each test connects through ConnectButton.
        window_->SetPortDevice(device_);
    }
    void TearDown() override {
        // The window goes first while the simulator still runs; then the simulator's input is
        // closed and it is terminated.
        window_.reset();
        panel_.closeWriteChannel();
        panel_.terminate();
        panel_.waitForFinished(kTimeoutMs);
    }
    // Sends one command line to the simulator's standard input and blocks until it is written.
    void Tell(const char* line) {
        panel_.write(line);
        panel_.write("\n");
        panel_.waitForBytesWritten(kTimeoutMs);
    }
    QTreeWidgetItem* StateEntry(const QString& key) {
        // Visits every item of the state tree at any depth and returns the first whose key role
        // matches, or nullptr.
        for (QTreeWidgetItemIterator it(window_->StateTreeView()); *it; ++it) {
            if ((*it)->data(0, kKeyRole).toString() == key) return *it;
        }
        return nullptr;
    }

    QProcess panel_;
    QString device_;
    MemorySettingsStore store_;
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
};

TEST_F(MainWindowOnline, FireAppearsColoursTheTreesAndDisconnectRestoresOffline) {
    window_->ConnectButton();
    // Connecting is asynchronous; the test waits until panelOnline becomes true.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->State().panelOnline; }, kTimeoutMs));
    auto* connect = window_->findChild<QPushButton*>("Verbinden");
    // While online the button shows text 43 and Refresh is disabled.
    EXPECT_EQ(connect->text(), QString::fromStdString(LangText(43)));
    EXPECT_FALSE(window_->findChild<QPushButton*>("Refresh")->isEnabled());

    // While the port is open the network logging opens the notice instead.
    QSignalSpy messages(window_.get(), &FrmMerlux::messageShown);
    window_->RunCommand(27);
    // Exactly one message is raised, and it is text 1185.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().at(0).toString(), QString::fromStdString(LangText(1185)));

    Tell("fire 5 3");
    // A fire at group 5, element 3 appears in the state tree keyed "FE005/003" with the text
    // "005/003".
    ASSERT_TRUE(QTest::qWaitFor([&] { return StateEntry("FE005/003") != nullptr; }, kTimeoutMs));
    EXPECT_EQ(StateEntry("FE005/003")->text(0), "005/003");

    // Disabling group 2 is expected to colour the second group node (0,0,255).
    Tell("disable group 2");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTreeWidgetItem* g = window_->GroupTree()->topLevelItem(1);
            return g->background(0).color() == QColor(0, 0, 255);
        },
        kTimeoutMs));

    Tell("fire-reset 5 3");
    // The reset removes the state entry again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return StateEntry("FE005/003") == nullptr; }, kTimeoutMs));

    window_->ConnectButton();  // disconnect
    // The second press disconnects; afterwards the button shows text 42 again, Refresh is enabled
    // and the panel counts as offline.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->State().portOpen; }, kTimeoutMs));
    EXPECT_EQ(connect->text(), QString::fromStdString(LangText(42)));
    EXPECT_TRUE(window_->findChild<QPushButton*>("Refresh")->isEnabled());
    EXPECT_FALSE(window_->State().panelOnline);
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// The panel keeps its state while no PC is connected and reports it after the next
// handshake: after Trennen and Verbinden the state tree and the trees show it again.
TEST_F(MainWindowOnline, AfterAReconnectTheWindowShowsThePanelsStateAgain) {
    // True while the second group node shows the disabled colour.
    auto blue = [&] {
        return window_->GroupTree()->topLevelItem(1)->background(0).color() == QColor(0, 0, 255);
    };
    window_->ConnectButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->State().panelOnline; }, kTimeoutMs));
    Tell("fire 5 3");
    Tell("disable group 2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return StateEntry("FE005/003") && blue(); }, kTimeoutMs));

    window_->ConnectButton();  // Trennen
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->State().portOpen; }, kTimeoutMs));
    window_->ConnectButton();  // Verbinden
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->State().panelOnline; }, kTimeoutMs));
    // Both marks must return after the new handshake without the commands being sent again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return StateEntry("FE005/003") && blue(); }, kTimeoutMs));
}

TEST_F(MainWindowOnline, ASilentPanelStallsTheLinkAndTheWindowLooksOffline) {
    QSignalSpy messages(window_.get(), &FrmMerlux::messageShown);
    window_->ConnectButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->State().panelOnline; }, kTimeoutMs));
    // The simulator stays silent for 30 s, longer than the 12 s the watchdog allows.
    Tell("fault silence 30000");
    // The watchdog gives the panel 12 s before it calls the link stalled.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window_->Link()->State() == link::LinkState::Stalled; }, 3 * kTimeoutMs));
    // A stalled link keeps the port open, yet the window looks offline: button text 42 and Refresh
    // enabled.
    EXPECT_TRUE(window_->State().portOpen);  // the port stays open
    EXPECT_EQ(window_->findChild<QPushButton*>("Verbinden")->text(),
              QString::fromStdString(LangText(42)));
    EXPECT_TRUE(window_->findChild<QPushButton*>("Refresh")->isEnabled());
    ASSERT_FALSE(messages.isEmpty());
    // The last message begins with text 1172.
    EXPECT_TRUE(
        messages.last().at(0).toString().startsWith(QString::fromStdString(LangText(1172))));
    window_->ConnectButton();  // the next press disconnects
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window_->State().portOpen; }, kTimeoutMs));
}

}  // namespace
}  // namespace merlux

namespace merlux {
namespace {

// merlux --demo's own set-up: the panel names the file the window has loaded, so the demo
// greets nobody with the file-difference warning, and the window names the panel's file.
TEST(DemoStart, ConnectsWithoutTheFileDifferenceWarning) {
    merlux::testing::SavedLangTexts texts;
    ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
    MemorySettingsStore store;
    AppSettings settings{store};
    // Declared outside the window's block, so the process outlives the window and is stopped
    // afterwards.
    QProcess panel;
    {
        FrmMerlux window(settings);
        QSignalSpy messages(&window, &FrmMerlux::messageShown);
        // StartDemo sets up the window and the simulator process together and must succeed before
        // the test waits for the link.
        ASSERT_TRUE(StartDemo(window, panel));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.State().panelOnline; }, kTimeoutMs));
        // The panel reports the file name DEMO3000, and no message may contain text 190.
        EXPECT_EQ(window.Link()->Values().panelFileName, "DEMO3000");
        for (const auto& m : messages) {
            EXPECT_FALSE(m.at(0).toString().contains(QString::fromStdString(LangText(190))))
                << m.at(0).toString().toStdString();
        }
        // The panel-file label shows text 1128 followed by the panel's file name with ".big"
        // added.
        EXPECT_EQ(window.findChild<QLabel*>("PanelFile")->text(),
                  QString::fromStdString(LangText(1128)) + "DEMO3000.big");
    }
    panel.closeWriteChannel();  // the demo panel ends with its input
    // True only if the simulator exits within the timeout after its input closes.
    EXPECT_TRUE(panel.waitForFinished(kTimeoutMs));
}

}  // namespace
}  // namespace merlux
