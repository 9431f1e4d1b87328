// The operating panel, trend and read-out windows on the offscreen platform: what each
// click sends, what each answer shows, and what closing sends.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "app/service/FrmBed.h"
#include "app/service/FrmBedien.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmRuhewert.h"
#include "app/service/PanelParts.h"
#include "app/widgets/Diagramm.h"
#include "app/widgets/DisplayWidget.h"
#include "base/LangText.h"
#include "link/Telegram.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux {
namespace {

// Builds a 35-byte telegram: the length 35 in byte 0, the destination in byte 1, 0x50 in byte 2,
// the code in byte 6, and at most 27 parameters from byte 7 on, with extra parameters dropped. The
// checksum is set last, after every other byte is in place.
link::Bytes Telegram(uint8_t destination, uint8_t code, std::vector<uint8_t> params) {
    link::Bytes t(35, 0);
    t[0] = 35;
    t[1] = destination;
    t[2] = 0x50;
    t[6] = code;
    for (size_t i = 0; i < params.size() && i < 27; ++i) t[7 + i] = params[i];
    link::SetChecksum(t);
    return t;
}
// Builds a text telegram with code 0xF8: column, row, kind, then flags OR'd with the string
// length, then the characters. For "BETRIEBSBEREIT" with no flags the fourth byte is 14. Because
// of Telegram's 27-parameter limit, only 23 characters fit.
link::Bytes Text(uint8_t dest, uint8_t col, uint8_t row, uint8_t kind, const std::string& s,
                 uint8_t flags = 0) {
    std::vector<uint8_t> p{col, row, kind, static_cast<uint8_t>(flags | s.size())};
    for (char c : s) p.push_back(static_cast<uint8_t>(c));
    return Telegram(dest, 0xF8, p);
}

// The texts the panel windows show, on a table restored whatever a test did to it.
class LangFixture : public merlux::testing::LangTextsTest {
  protected:
    // Each text set here is one a window shows, and the tests compare against these values: 1126
    // followed by "23 C" gives "Ruhewert: 23 C".
    LangFixture() {
        LangTexts().Set(284, "Frei");
        LangTexts().Set(285, "Gesperrt");
        LangTexts().Set(614, "ZR-Version: ");
        LangTexts().Set(1126, "Ruhewert: ");
        LangTexts().Set(909, "Gefunden");
        LangTexts().Set(1025, "Gefunden: 0");
        LangTexts().Set(916, "Wärmemelder");
        LangTexts().Set(913, "Kennung: ");
    }
};

class Bedien : public LangFixture {
  protected:
    // Every command the panel sends is appended to sent. The text lookup returns "Zugang frei" for
    // 4 and "Bed" for any other number. The host callbacks read the fixture's members through
    // this, so version and savePath set later in a test take effect.
    Bedien()
        : panel([this](const link::CommandTelegram& c) { sent.push_back(c); },
                [](int n) { return n == 4 ? std::string("Zugang frei") : std::string("Bed"); }) {
        FrmBedienHost host;
        host.cpuVersion = [this] { return version; };
        host.requestVersion = [this] { ++versionRequests; };
        host.askSaveFile = [this](const QString&, const QString&) { return savePath; };
        window = new FrmBedien(panel, host);
        window->show();
    }
    // window is deleted here, so a test that replaces it must store the new window back into this
    // member.
    ~Bedien() override { delete window; }

    std::vector<link::CommandTelegram> sent;
    std::string version;
    int versionRequests = 0;
    QString savePath;
    service::OperatingPanel panel;
    FrmBedien* window = nullptr;
};

TEST_F(Bedien, KeysSendTheirCodesAndTheSwitchUnlocks) {
    // version is still empty when the window is built, so opening asks for it exactly once.
    EXPECT_EQ(versionRequests, 1) << "an unknown version is asked for when the window opens";
    QTest::mouseClick(window->Key(0x45), Qt::LeftButton);
    QTest::mouseClick(window->Key(0x37), Qt::LeftButton);
    QTest::mouseClick(window->Key(0x42), Qt::LeftButton);
    ASSERT_EQ(sent.size(), 3u);
    // Each key's code travels in byte 10 of its command, in click order.
    EXPECT_EQ(sent[0].bytes[10], 0x45);
    EXPECT_EQ(sent[1].bytes[10], 0x37);
    EXPECT_EQ(sent[2].bytes[10], 0x42);
    auto* label = window->findChild<QLabel*>("SwitchLabel");
    EXPECT_EQ(label->text(), "Gesperrt");
    QTest::mouseClick(window->Switch(), Qt::LeftButton);
    EXPECT_EQ(label->text(), "Frei");
    EXPECT_EQ(panel.Access(), service::AccessState::Unlocked);
    // Unlocking adds two commands to the three keys: the unlock key and then a telegram with code
    // 0xB9.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3].bytes[10], service::kKeyUnlock);
    EXPECT_EQ(sent[4].bytes[6], 0xB9);
}

TEST_F(Bedien, DisplayLedsAndStatusLineFollowThePanel) {
    const QImage blank = window->Display()->Image();
    panel.Handle(Text(0x80, 0, 2, 0x01, "BETRIEBSBEREIT"));
    // An empty text of kind 0xFA ends the page, and the display renders only then.
    panel.Handle(Text(0x80, 0, 0, 0xFA, ""));
    EXPECT_NE(window->Display()->Image(), blank) << "the page end renders";

    // One telegram with code 0x69 sets LEDs 1, 7 and 8 together, while LED 3 stays dark.
    panel.Handle(Telegram(0x10, 0x69, {0x04, 0x05}));
    EXPECT_TRUE(window->Led(1)->Lit());
    EXPECT_TRUE(window->Led(7)->Lit());
    EXPECT_TRUE(window->Led(8)->Lit());
    EXPECT_FALSE(window->Led(3)->Lit());

    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0x05, 0x50}));
    EXPECT_TRUE(window->StatusLine()->isVisible());
    EXPECT_EQ(window->StatusLine()->text(), "Zugang frei      ");
    // A second 0xB9 telegram with other parameters hides the status line again.
    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0xFB, 0x14}));
    EXPECT_FALSE(window->StatusLine()->isVisible());

    version = "4.2";
    // The label is built from host.cpuVersion when CpuVersionChanged is called, so setting version
    // beforehand is enough.
    window->CpuVersionChanged();
    EXPECT_EQ(window->VersionLabel()->text(), "ZR-Version: 4.2");
}

TEST_F(Bedien, EditShowsTheErrorListingWhichCapturesErrPages) {
    EXPECT_FALSE(window->Expanded());
    window->ToggleEdit();
    EXPECT_TRUE(window->Expanded());
    window->CaptureErrorListing()->setChecked(true);
    // The switch is unlocked before the error page arrives.
    QTest::mouseClick(window->Switch(), Qt::LeftButton);
    panel.Handle(Text(0x81, 13, 0, 0x01, "Errorlisting"));
    panel.Handle(Text(0x81, 0, 2, 0x01, "001 00209 01 04h 81h"));
    panel.Handle(Text(0x81, 0, 0, 0xFA, ""));
    const QString box = window->ErrorListingBox()->toPlainText();
    // One captured page gives 12 line breaks, with the listing row first.
    EXPECT_EQ(box.count('\n'), 12);
    EXPECT_TRUE(box.startsWith("001 00209 01 04h 81h"));

    QTemporaryDir dir;
    savePath = dir.filePath("errors.rtf");
    // SaveErrorListing writes to the path from host.askSaveFile; an empty path counts as a
    // cancelled dialog and returns false.
    EXPECT_TRUE(window->SaveErrorListing());
    QFile f(savePath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("001 00209 01 04h 81h"));
    savePath.clear();
    EXPECT_FALSE(window->SaveErrorListing()) << "a cancelled dialog saves nothing";

    window->findChild<QPushButton*>("Loeschen")->click();
    EXPECT_TRUE(window->ErrorListingBox()->toPlainText().isEmpty());
    window->ToggleEdit();
    EXPECT_FALSE(window->Expanded());
}

// The printer text is held by the panel, not the window, so a new window built on the same panel
// shows it again. Typing, backspace and pasting leave the box unchanged.
TEST_F(Bedien, PrinterBoxTakesPrinterLinesButNoTyping) {
    panel.PrinterText("Feuer 005/003");
    QPlainTextEdit* box = window->PrinterBox();
    EXPECT_EQ(box->toPlainText(), "Feuer 005/003");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(box, "xyz");
    EXPECT_EQ(box->toPlainText(), "Feuer 005/003");
    // The old window is deleted and the new one is stored back into window, so the fixture's
    // destructor deletes the replacement.
    delete window;
    FrmBedienHost host;
    window = new FrmBedien(panel, host);
    EXPECT_EQ(window->PrinterBox()->toPlainText(), "Feuer 005/003") << "restored on opening";
}

TEST_F(Bedien, ColourSchemeRedrawsAndIsReported) {
    window->ToggleEdit();
    window->findChild<QWidget*>("Scheme3")->setFocus();
    QTest::mouseClick(window->findChild<QWidget*>("Scheme3"), Qt::LeftButton);
    EXPECT_EQ(panel.Colours().scheme, 3);
    const QImage img = window->Display()->Image();
    // While locked, the display is drawn in scheme 3's locked colour; pixel (2, 2) is sampled for
    // it.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 0, 0x80)) << "locked: the scheme's locked colour";
}

TEST_F(LangFixture, TrendPollsWhileOpenAndStopsOnce) {
    std::vector<link::CommandTelegram> sent;
    std::vector<bool> wanted;
    // The last two callbacks record each outgoing request and each on/off change of polling;
    // showing the window sends the first request.
    auto* w = new FrmRuhewert(
        "Melder 012/005", "012/005", QIcon(), 12, 5,
        [&](const link::CommandTelegram& c) { sent.push_back(c); },
        [&](bool on) { wanted.push_back(on); });
    w->show();
    ASSERT_EQ(sent.size(), 1u);
    // Parameters 12 and 5 repeat the window's address. Value 23 with kind 0x02 is labelled "23 C",
    // and after it the chart holds 2 values.
    w->Answer(Telegram(0x10, 0x6F, {12, 5, 23, 0x02}));
    EXPECT_EQ(w->ValueLabel()->text(), "Ruhewert: 23 C");
    EXPECT_EQ(w->Chart()->Values().size(), 2u);
    w->Answer(Telegram(0x10, 0x6F, {12, 5, 101, 0x00}));
    // Value 101 with kind 0x00 is labelled "-155" and leaves the chart unchanged.
    EXPECT_EQ(w->ValueLabel()->text(), "Ruhewert: -155");
    EXPECT_EQ(w->Chart()->Values().size(), 2u) << "101 is not drawn";
    // A temperature followed by another kind is a multi-sensor's pair: one turn, so the
    // request sent after the temperature is the one outstanding.
    EXPECT_EQ(sent.size(), 2u);
    // Closing sends a stop request with 0xFF in byte 9 and switches polling off, so the wanted
    // list reads true then false.
    w->close();  // deletes itself
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].bytes[9], 0xFF);
    EXPECT_EQ(wanted, (std::vector<bool>{true, false}));
}

TEST_F(LangFixture, ReadoutListsElementsAsTheyCome) {
    std::vector<link::CommandTelegram> sent;
    auto* w = new FrmLinieAuslesen([&](const link::CommandTelegram& c) { sent.push_back(c); },
                                   nullptr, nullptr);
    w->show();
    // Indexes are 0-based but go out 1-based: line-computer index 11 becomes destination 0x0C in
    // byte 1, and connection index 3 becomes 4 in byte 7.
    w->LineComputer()->setCurrentIndex(11);
    w->Connection()->setCurrentIndex(3);
    w->findChild<QPushButton*>("Start")->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[1], 0x0C);
    EXPECT_EQ(sent[0].bytes[7], 4);
    EXPECT_TRUE(w->Notice()->isVisible());
    EXPECT_EQ(w->Found()->text(), "Gefunden: 0");
    w->Progress(Telegram(0x10, 0x14, {0, 0, 0x01}));
    w->Element(Telegram(0x10, 0x2A, {0, 0, 0x02, 1}));
    w->Element(Telegram(0x10, 0x2A, {0, 0, 0x02, 2}));
    // Text 1025 gives the count before any element arrives; once elements come, the label is built
    // from text 909, a colon and the count, with no space.
    EXPECT_EQ(w->Found()->text(), "Gefunden:2");
    QTreeWidgetItem* root = w->Tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), 2);
    // Element kind 0x02 is named with text 916 and numbered by its last parameter. Its child shows
    // text 913 and the identifier as two hex digits.
    EXPECT_EQ(root->child(1)->text(0), "Wärmemelder 2");
    EXPECT_EQ(root->child(1)->child(0)->text(0), "Kennung: 02");
    // A progress value of 0xFF ends the read-out and hides the notice.
    w->Progress(Telegram(0x10, 0x14, {0, 0, 0xFF}));
    EXPECT_FALSE(w->Notice()->isVisible());

    QTemporaryDir dir;
    // askSaveFile is a public member, so the test sets it after construction and before Save.
    w->askSaveFile = [&](const QString&, const QString&) { return dir.filePath("l.rtf"); };
    EXPECT_TRUE(w->Save());
    EXPECT_TRUE(QFile::exists(dir.filePath("l.rtf")));
    w->close();
}

TEST(FrmBed, LightsTheLedItIsGiven) {
    FrmBed four(4);
    // For FrmBed(4), LEDs 1 to 4 are lit and LEDs 5 to 16 are dark.
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(four.Led(n)->Lit(), n <= 4) << n;
    FrmBed fifteen(15);
    EXPECT_TRUE(fifteen.Led(15)->Lit());
    EXPECT_EQ(fifteen.Led(15)->Colour(), QColor(255, 0, 0)) << "red on this picture";
    // For FrmBed(15), LED 15 is lit in red and LED 14 stays dark.
    EXPECT_FALSE(fifteen.Led(14)->Lit());
}

}  // namespace
}  // namespace merlux
