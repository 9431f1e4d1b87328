#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/FrmOption.h"
#include "base/LangText.h"

namespace merlux {
namespace {

class OptionsWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll")); }
    MemorySettingsStore store_;
    AppSettings settings_{store_};
};

TEST_F(OptionsWindow, ListsOnlyMerluxLanguagesAndWritesOnOk) {
    settings_.SetLanguageFile("lang_german.dll");
    shell::Session session = shell::Session::FromSettings(settings_);
    FrmOption window(settings_, session, 7, nullptr);
    QTreeWidget* languages = window.LanguageList();
    // The XML export's libraries (Lang_1031, Lang_1033) do not say "Merlux" as text 1.
    ASSERT_EQ(languages->topLevelItemCount(), 1);
    EXPECT_EQ(languages->topLevelItem(0)->text(0), "lang_german.dll");
    EXPECT_EQ(languages->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(window.findChild<QLineEdit*>("ErrorCounter")->text(), "7");

    window.ComPortList()->setCurrentIndex(2);
    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    EXPECT_EQ(messages.count(), 0);  // same language: no message
    EXPECT_EQ(store_.Get("Comport", "Comport"), "3");
    EXPECT_EQ(session.comPort, "3");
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
