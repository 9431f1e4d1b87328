/*
 * Drives the options dialog over an in-memory settings store with the German texts loaded. Each
 * test builds a session from the settings, then `FrmOption` from the settings, that session and an
 * error count. It then reads the language list and the fields the dialog shows. `Accept()` writes
 * the choices back into both the settings and the session, and emits `messageShown` only when the
 * language changes. A logo path that points at no file is cleared while the dialog builds, before
 * any signal spy could be attached.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/FrmOption.h"
#include "base/LangText.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

class OptionsWindow : public merlux::testing::LangTextsTest {
  protected:
    // Every expected text the tests compare against comes from this language file, so a failed
    // load stops the test before anything else runs.
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll")); }
    MemorySettingsStore store_;
    // Declared after `store_`, so it is constructed after it, and every read and write of the
    // settings goes through that in-memory store.
    AppSettings settings_{store_};
};

TEST_F(OptionsWindow, ListsOnlyMerluxLanguagesAndWritesOnOk) {
    settings_.SetLanguageFile("lang_german.dll");
    shell::Session session = shell::Session::FromSettings(settings_);
    // The third argument is the count that the `ErrorCounter` field must show as "7".
    FrmOption window(settings_, session, 7, nullptr);
    QTreeWidget* languages = window.LanguageList();
    // The XML export's libraries (Lang_1031, Lang_1033) do not say "Merlux" as text 1.
    ASSERT_EQ(languages->topLevelItemCount(), 2);
    QTreeWidgetItem* german = languages->findItems("lang_german.dll", Qt::MatchExactly).value(0);
    ASSERT_NE(german, nullptr);
    // The entry that starts checked is the file set into the settings just above.
    EXPECT_EQ(german->checkState(0), Qt::Checked);
    ASSERT_EQ(languages->findItems("lang_english.dll", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(window.findChild<QLineEdit*>("ErrorCounter")->text(), "7");

    // Choosing index 2 of the port list is expected to store "3" both in the settings and in the
    // session.
    window.ComPortList()->setCurrentIndex(2);
    // The spy exists before `Accept()`, so any message raised during it is counted.
    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    EXPECT_EQ(messages.count(), 0);  // same language: no message
    EXPECT_EQ(store_.Get("Comport", "Comport"), "3");
    EXPECT_EQ(session.comPort, "3");
}

TEST_F(OptionsWindow, EnglishIsChosenForTheNextStart) {
    settings_.SetLanguageFile("lang_german.dll");
    shell::Session session = shell::Session::FromSettings(settings_);
    FrmOption window(settings_, session, 0, nullptr);
    QTreeWidgetItem* english =
        window.LanguageList()->findItems("lang_english.dll", Qt::MatchExactly).value(0);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(1), "English");
    // Switching to English, a different file from the one in the settings, is the case that must
    // raise the one message.
    english->setCheckState(0, Qt::Checked);
    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    ASSERT_EQ(messages.count(), 1);
    // The message text is compared as a `std::string` against language text 188 from the loaded
    // file.
    EXPECT_EQ(messages[0][0].toString().toStdString(), LangText(188));
    // The new file is stored for the next start; the running texts are not checked here.
    EXPECT_EQ(settings_.LanguageFile(), "lang_english.dll");
}

TEST_F(OptionsWindow, AMissingLogoIsReportedAndForgotten) {
    settings_.SetLogoPath("/nonexistent/logo.bmp");
    shell::Session session = shell::Session::FromSettings(settings_);
    // The message is given while the window builds itself; the settings show its effect.
    FrmOption window(settings_, session, 0, nullptr);
    EXPECT_EQ(settings_.LogoPath(), "");
    EXPECT_EQ(session.logoPath, "");
}

}  // namespace
}  // namespace merlux
