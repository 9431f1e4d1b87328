#include <gtest/gtest.h>

#include <QSerialPortInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "app/MessageSink.h"
#include "app/main/FrmOption.h"
#include "app/widgets/Help.h"
#include "base/LangText.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

class OptionsWindow : public merlux::testing::LangTextsTest {
  protected:
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(MERLUX_LANG_DIR, "lang_german.dll")); }
    MemorySettingsStore store_;
    AppSettings settings_{store_};
};

TEST_F(OptionsWindow, ListsOnlyMerluxLanguagesAndWritesOnOk) {
    settings_.SetLanguageFile("lang_german.dll");
    shell::WorkingSettings session = shell::WorkingSettings::FromSettings(settings_);
    FrmOption window(settings_, session, 7, nullptr);
    QTreeWidget* languages = window.LanguageList();
    // The XML export's libraries (Lang_1031, Lang_1033) do not say "Merlux" as text 1.
    ASSERT_EQ(languages->topLevelItemCount(), 2);
    QTreeWidgetItem* german = languages->findItems("lang_german.dll", Qt::MatchExactly).value(0);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->checkState(0), Qt::Checked);
    ASSERT_EQ(languages->findItems("lang_english.dll", Qt::MatchExactly).size(), 1);
    EXPECT_EQ(window.findChild<QLineEdit*>("ErrorCounter")->text(), "7");

    window.ComPortList()->setCurrentIndex(2);
    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    EXPECT_EQ(messages.count(), 0);  // same language: no message
    EXPECT_EQ(store_.Get("Comport", "Comport"), "3");
    EXPECT_EQ(session.comPort, "3");
}

TEST_F(OptionsWindow, EnglishIsChosenForTheNextStart) {
    settings_.SetLanguageFile("lang_german.dll");
    shell::WorkingSettings session = shell::WorkingSettings::FromSettings(settings_);
    FrmOption window(settings_, session, 0, nullptr);
    QTreeWidgetItem* english =
        window.LanguageList()->findItems("lang_english.dll", Qt::MatchExactly).value(0);
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->text(1), "English");
    english->setCheckState(0, Qt::Checked);
    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages[0][0].toString().toStdString(), LangText(188));
    EXPECT_EQ(settings_.LanguageFile(), "lang_english.dll");
}

TEST_F(OptionsWindow, AMissingLogoIsReportedAndForgotten) {
    settings_.SetLogoPath("/nonexistent/logo.bmp");
    shell::WorkingSettings session = shell::WorkingSettings::FromSettings(settings_);
    // The message is given while the window builds itself; the settings show its effect.
    FrmOption window(settings_, session, 0, nullptr);
    EXPECT_EQ(settings_.LogoPath(), "");
    EXPECT_EQ(session.logoPath, "");
}

// German loaded by default (empty setting) is the language in use: its row is ticked and OK
// with it gives no "next start" message. The ports this computer has are offered, in a list
// wide enough for a device path.
TEST_F(OptionsWindow, TicksTheLanguageInUseAndOffersTheComputersPorts) {
    settings_.SetLanguageFile("");
    shell::WorkingSettings session = shell::WorkingSettings::FromSettings(settings_);
    FrmOption window(settings_, session, 3, nullptr);
    QTreeWidgetItem* german =
        window.LanguageList()->findItems("lang_german.dll", Qt::MatchExactly).value(0);
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->checkState(0), Qt::Checked);
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        EXPECT_GE(window.ComPortList()->findText(port.systemLocation()), 0)
            << qPrintable(port.systemLocation());
    }
    auto* errors = window.findChild<QLineEdit*>("ErrorCounter");
    ASSERT_TRUE(errors);
    EXPECT_TRUE(errors->isReadOnly());
    window.show();
    const QString path = "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0";
    QLineEdit* typed = window.ComPortList()->lineEdit();
    EXPECT_GE(typed->width(), typed->fontMetrics().horizontalAdvance(path));

    QSignalSpy messages(&window, &FrmOption::messageShown);
    window.Accept();
    EXPECT_EQ(messages.count(), 0);
}

// F1 without a browser: a message with the page's path instead of silence.
TEST_F(OptionsWindow, F1WithoutABrowserSaysWhereThePageIs) {
    auto keep = HelpBrowser();
    HelpBrowser() = [](const QUrl&) { return false; };
    Messages().SetRecording(true);
    Messages().TakeTexts();
    EXPECT_FALSE(ShowHelpTopic("Optionen.html"));
    HelpBrowser() = keep;
    const QStringList texts = Messages().TakeTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QString::fromStdString(LangText(1298))));
    EXPECT_TRUE(texts[0].endsWith("Optionen.html"));
}

}  // namespace
}  // namespace merlux
