/*
 * Tests the main window: its caption and minimum size, the messages its buttons and commands give
 * when a file or online panel is missing, the search field's input filter, the fallback to
 * built-in German ribbon captions, and the button for the last file. The fixture sets a few
 * language texts to "text N" and builds a window on in-memory settings. It records every
 * messageShown signal, so a test can tell which text number was shown. A test that needs other
 * settings writes the store first and then builds a second window.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/main/FrmMerlux.h"
#include "app/main/RibbonBar.h"
#include "app/service/RecordWindows.h"
#include "base/LangSource.h"
#include "base/LangText.h"
#include "base/Startup.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

class MainWindow : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override {
        // Each text reads "text N", so a shown message tells its number; for example, text 82
        // reads "text 82".
        for (int n : {82, 116, 212, 213, 1185}) LangTexts().Set(n, "text " + std::to_string(n));
        LangTexts().Set(40, "Gruppen");
        window_ = std::make_unique<FrmMerlux>(settings_);
        // The spy is attached after the window is built, so messages given while it builds are not
        // recorded.
        spy_ = std::make_unique<QSignalSpy>(window_.get(), &FrmMerlux::messageShown);
    }
    QString LastMessage() const {
        // An empty string means no message was shown, which keeps silence apart from a real
        // message.
        return spy_->isEmpty() ? QString() : spy_->last().at(0).toString();
    }
    MemorySettingsStore store_;
    // Declared after store_ and so built after it, because the settings take the store.
    AppSettings settings_{store_};
    std::unique_ptr<FrmMerlux> window_;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(MainWindow, CaptionAndMinimumSize) {
    EXPECT_EQ(window_->windowTitle(), "Merlux 4.0.4");
    EXPECT_EQ(window_->minimumSize(), QSize(Twips(14000), Twips(9485)));
    // The requested size is below the minimum, so Qt keeps each side at least at the minimum.
    window_->resize(200, 100);
    EXPECT_GE(window_->width(), Twips(14000));
    EXPECT_GE(window_->height(), Twips(9485));
}

TEST_F(MainWindow, SideButtonsAndCommandsCheckTheirPreconditions) {
    window_->findChild<QPushButton*>("Gruppen")->click();
    EXPECT_EQ(LastMessage(), "text 82");
    window_->findChild<QPushButton*>("Bedienfeld")->click();
    EXPECT_EQ(LastMessage(), "text 116");
    window_->RunCommand(4);  // print needs a file
    EXPECT_EQ(LastMessage(), "text 82");
    window_->RunCommand(23);  // line read-out needs an online panel
    EXPECT_EQ(LastMessage(), "text 116");
    // Comparing the count before and after shows that command 27 gives no message.
    const qsizetype before = spy_->count();
    window_->RunCommand(27);  // network logging with the port closed opens its window
    EXPECT_EQ(spy_->count(), before);
    QWidget* network = window_->Windows().Window(27);
    ASSERT_TRUE(network);
    // The same pointer afterwards shows that a second run reuses the window and does not open a
    // new one.
    window_->RunCommand(27);  // once: the open window is raised
    EXPECT_EQ(window_->Windows().Window(27), network);
    window_->RunCommand(38);  // the expert capture, too
    EXPECT_TRUE(window_->Windows().Window(38));
    window_->RunCommand(16);  // the event memory needs an online panel
    EXPECT_EQ(LastMessage(), "text 116");
}

TEST_F(MainWindow, SearchFieldsRefuseALeadingZeroAndAFourthDigit) {
    auto* group = window_->findChild<QLineEdit*>("SearchGroup");
    ASSERT_TRUE(group);
    // A lone 0 would be a leading zero, so it is refused.
    QTest::keyClicks(group, "0");
    EXPECT_EQ(group->text(), "");
    QTest::keyClicks(group, "10");
    EXPECT_EQ(group->text(), "10");
    // The 0 becomes the third digit and the 5 would be a fourth, so the field ends as "100".
    QTest::keyClicks(group, "05");
    EXPECT_EQ(group->text(), "100");
    window_->findChild<QPushButton*>("Suchen")->click();
    EXPECT_EQ(LastMessage(), "text 82");  // no file loaded
}

// A program folder without lang/: start-up says what is missing and the window keeps the
// German captions built into the program, not blank buttons.
TEST(MainWindowWithoutLanguage, RibbonCaptionsAreTheBuiltInGermanTexts) {
    merlux::testing::SavedLangTexts saved;
    MemorySettingsStore store;
    AppSettings settings(store);
    // The parent folder is never created, so no language file can be found in it.
    const auto folder = std::filesystem::path(::testing::TempDir()) / "no-program-folder" / "lang";
    const std::string message = LoadStartupLanguage(settings, folder);
    EXPECT_NE(message.find((folder / "lang_german.dll").string() + " nicht gefunden!"),
              std::string::npos)
        << message;
    FrmMerlux window(settings);
    int captions = 0;
    for (const shell::RibbonTab& tab : shell::RibbonLayout()) {
        for (const shell::RibbonGroup& group : tab.groups) {
            for (const shell::RibbonCommand& c : group.commands) {
                // A command with captionText 0 has no caption, so it is skipped.
                if (c.captionText == 0) continue;
                QToolButton* b = window.Ribbon()->CommandButton(c.id);
                ASSERT_TRUE(b) << c.id;
                EXPECT_FALSE(b->text().isEmpty()) << "command " << c.id;
                EXPECT_EQ(b->text().toStdString(), BuiltinGermanTexts()[c.captionText]);
                ++captions;
            }
        }
    }
    // Requiring more than 20 captions stops the test passing when the loop finds almost no
    // buttons.
    EXPECT_GT(captions, 20);
    EXPECT_EQ(window.Ribbon()->CommandButton(shell::cmd::kPrint)->text(), "Drucken");
}

TEST_F(MainWindow, RibbonOffersTheLastFileOnlyWhenRemembered) {
    EXPECT_FALSE(window_->Ribbon()->CommandButton(28)->isVisibleTo(window_.get()));
    // The first window has already read the settings, so a new window is needed to see the
    // remembered file.
    store_.SetValue("LastFile", "LastFile", "/daten/anlage.big");
    FrmMerlux second(settings_);
    EXPECT_TRUE(second.Ribbon()->CommandButton(28)->isVisibleTo(&second));
    EXPECT_EQ(second.Ribbon()->CommandButton(28)->text(), "/daten/anlage.big");
}

}  // namespace
}  // namespace merlux
