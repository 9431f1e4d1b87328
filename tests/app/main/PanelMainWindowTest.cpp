// The operating panel, the read-out and the small display from the main window: refused
// offline with text 116; online against merlux-panelsim over a pseudo-terminal the side
// button opens the panel, the small display follows the panel's pages, the ribbon opens the
// read-out, the link's end closes the panel and the colour choice reaches the settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/main/FrmMerlux.h"
#include "app/service/FrmBedien.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/PanelServices.h"
#include "app/widgets/DisplayWidget.h"
#include "app/widgets/LangQt.h"
#include "base/LangText.h"
#include "shell/Ribbon.h"

namespace merlux {
namespace {

// The same example file is opened by the window in SetUp and passed to the simulator as its --file
// argument in GoOnline, so the window and the simulated panel work from one installation.
const QString kExample = MERLUX_SOURCE_DIR "/examples/volmar3000.big";
// One limit, in milliseconds, for every wait in these tests: the process start, the simulator's
// first output line, going online, and the simulator finishing in TearDown.
constexpr int kTimeoutMs = 20000;

class PanelFromMainWindow : public ::testing::Test {
  protected:
    // The German language file is loaded before the window is built, so Text(116) and the window's
    // labels resolve. A failed ASSERT here ends the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll"));
        window_ = std::make_unique<FrmMerlux>(settings_);
        ASSERT_TRUE(window_->OpenFile(kExample));
    }
    // The window is destroyed before the simulator is stopped. The state check skips the shutdown
    // in the offline test, which never starts the simulator.
    void TearDown() override {
        window_.reset();
        if (sim_.state() != QProcess::NotRunning) {
            sim_.closeWriteChannel();
            sim_.terminate();
            sim_.waitForFinished(kTimeoutMs);
        }
    }
    // Call order matters: the simulator's first output line is read as the pseudo-terminal's
    // device name and set as the port before ConnectButton is pressed. The method returns only
    // after State().panelOnline turns true; otherwise it fails after the timeout.
    void GoOnline() {
        sim_.setProgram(MERLUX_BINARY_DIR "/bin/merlux-panelsim");
        sim_.setArguments({"--file", kExample});
        sim_.start();
        ASSERT_TRUE(sim_.waitForStarted(kTimeoutMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sim_.canReadLine(); }, kTimeoutMs));
        window_->SetPortDevice(QString::fromUtf8(sim_.readLine()).trimmed());
        window_->ConnectButton();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->State().panelOnline; }, kTimeoutMs));
    }
    // The small display is looked up by object name, so a renamed widget makes this return null.
    DisplayWidget* Small() { return window_->findChild<DisplayWidget*>("SmallDisplay"); }

    QProcess sim_;
    // store_ is declared before settings_, which is built from it. window_ comes last, so it is
    // destroyed first, before the settings it was given.
    MemorySettingsStore store_;
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
};

// Without a link, both the side button and a click on the small display emit messageShown with
// text 116, and no operating-panel window is created.
TEST_F(PanelFromMainWindow, OfflineTheButtonAndTheSmallDisplayRefuse) {
    QSignalSpy messages(window_.get(), &FrmMerlux::messageShown);
    window_->findChild<QPushButton*>("Bedienfeld")->click();
    QTest::mouseClick(Small(), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.at(0).at(0).toString(), Text(116));
    EXPECT_EQ(messages.at(1).at(0).toString(), Text(116));
    EXPECT_EQ(window_->PanelWindows()->Bedien(), nullptr);
}

TEST_F(PanelFromMainWindow, OnlineThePanelOpensFollowsThePanelAndGoesWithTheLink) {
    // The blank image is captured before going online, so the later comparison shows the small
    // display drew the panel's page on its own.
    const QImage blank = Small()->Image();
    GoOnline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Small()->Image() != blank; }, kTimeoutMs))
        << "the small display shows the panel's page without the window";

    window_->findChild<QPushButton*>("Bedienfeld")->click();
    QPointer<FrmBedien> panel = window_->PanelWindows()->Bedien();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    panel->ToggleEdit();
    panel->findChild<QRadioButton*>("Scheme4")->click();

    // RunCommand hands back no window, so the read-out is found among the top-level widgets; the
    // last match found is kept.
    window_->RunCommand(shell::cmd::kLineReadout);
    FrmLinieAuslesen* readout = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* r = dynamic_cast<FrmLinieAuslesen*>(w)) readout = r;
    }
    ASSERT_TRUE(readout);
    readout->findChild<QPushButton*>("Start")->click();
    // The notice hides when the read-out ends, and only then are the session's elements counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return readout->Notice()->isHidden(); }, kTimeoutMs));
    EXPECT_GT(readout->Session().Elements().size(), 0u);
    readout->close();

    window_->ConnectButton();  // disconnect: the link's end closes the operating panel
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.isNull(); }, kTimeoutMs));
    window_->close();
    // These checks run after window_->close(), so they see what closing wrote to the settings:
    // scheme 4 comes from the Scheme4 radio button clicked above.
    EXPECT_EQ(settings_.Display().scheme, 4);
    EXPECT_EQ(settings_.Display().farbeHell, 0x00FF00u) << "green, as 0x00BBGGRR";
    EXPECT_EQ(settings_.Display().farbeDunkel, 0x008000u);
}

}  // namespace
}  // namespace merlux
