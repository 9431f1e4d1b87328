// The operating panel, the trend and the read-out against merlux-panelsim over a real
// pseudo-terminal: the serial host, the link and the service layer as the program has them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/service/FrmBedien.h"
#include "app/service/FrmLinieAuslesen.h"
#include "app/service/FrmRuhewert.h"
#include "app/service/PanelParts.h"
#include "app/service/PanelServices.h"
#include "app/widgets/Diagramm.h"
#include "base/Hex.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "model/ElementTypes.h"
#include "service/LineReadout.h"
#include "tests/app/PanelSimOnline.h"

namespace merlux {
namespace {

// One limit, in milliseconds, for every wait on the simulator; it is also handed to
// PanelSimOnline.
constexpr int kTimeoutMs = 20000;

// Counts the quiescent-value requests that left for the panel.
struct SentCounter : link::LinkObserver {
    // Totals of quiescent-value requests seen by the link, split into starts and stops.
    int starts = 0, stops = 0;
    // Telegrams shorter than 10 bytes, or whose byte 6 is not 0x6F, are ignored. Among the rest,
    // byte 9 equal to 0xFF counts as a stop and any other value as a start.
    void TelegramSent(std::span<const uint8_t> t) override {
        if (t.size() < 10 || t[6] != 0x6F) return;
        (t[9] == 0xFF ? stops : starts) += 1;
    }
};

// The simulator, link_, model_, services_ and Tell come from PanelSimOnline. Prepare attaches the
// panel services to the link and subscribes the counter; Leave drops the services again.
class PanelOnline : public merlux::testing::PanelSimOnline {
  protected:
    PanelOnline() : PanelSimOnline(kTimeoutMs) {}
    void Prepare() override {
        panel_ = std::make_unique<PanelServices>(services_);
        panel_->Attach(link_.get());
        link_->Subscribe(&counter_);
    }
    void Leave() override { panel_.reset(); }
    // RowStarts uses rfind with start position 0, which can only match at index 0, so it is a
    // prefix test on the display row.
    std::string Row(int r) { return panel_->Panel().Display().RowText(r); }
    bool RowStarts(int r, const std::string& text) { return Row(r).rfind(text, 0) == 0; }

    std::unique_ptr<PanelServices> panel_;
    SentCounter counter_;
};

TEST_F(PanelOnline, FrontFollowsKeysSwitchErrorListingAndFire) {
    FrmBedien* w = panel_->OpenBedien(nullptr);
    // The first wait covers the link coming up and the first page arriving; the failure message
    // prints the row that was actually shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowStarts(0, "Volmar 3000"); }, kTimeoutMs))
        << "the home page while locked: " << Row(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Led(8)->Lit(); }, kTimeoutMs)) << "in operation";
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w->VersionLabel()->text().endsWith("4.2"); }, kTimeoutMs));

    QTest::mouseClick(w->Key(0x43), Qt::LeftButton);  // soft key 1: the menu
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowStarts(0, "Hauptmenü"); }, kTimeoutMs));

    QTest::mouseClick(w->Switch(), Qt::LeftButton);  // unlock
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StatusLine()->isVisible(); }, kTimeoutMs));
    // The expected string keeps the panel's padding exactly, so any trimming in the status line
    // makes this fail.
    EXPECT_EQ(w->StatusLine()->text(), QString("Zugang Ebene 2 frei       "))
        << "text 4 as the panel sent it (20 characters), six spaces";
    EXPECT_TRUE(panel_->Panel().Latch());

    w->ToggleEdit();
    w->CaptureErrorListing()->setChecked(true);
    QTest::mouseClick(w->Key(0x32), Qt::LeftButton);  // 2: Monitoring
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowStarts(0, "Monitoring"); }, kTimeoutMs));
    QTest::mouseClick(w->Key(0x33), Qt::LeftButton);  // 3: Errorlisting
    // The listing counts as complete at 12 line breaks, the same count the offline window test
    // expects for a captured error page.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->ErrorListingBox()->toPlainText().count('\n') == 12; }, kTimeoutMs));
    EXPECT_TRUE(w->ErrorListingBox()->toPlainText().startsWith("001 00209 01 04h 81h"));

    // Tell sends a command line to the simulator, which then reports the event to the panel over
    // the link.
    Tell("fire 5 3");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Led(1)->Lit() && w->Led(7)->Lit(); }, kTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->PrinterBox()->toPlainText().contains("Feuer 005/003"); }, kTimeoutMs));

    Tell("disable group 2");  // the link's end closes the window
    QPointer<FrmBedien> watched(w);
    // The link is online at this point, so ConnectButton disconnects it; the QPointer turns null
    // once the window is deleted, which is what the wait detects.
    link_->ConnectButton();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, kTimeoutMs));
}

TEST_F(PanelOnline, TrendKeeps179ValuesAndStopsOnceOnClose) {
    // The interval is set before the trend window opens, so the first requests already run under
    // it.
    Tell("quiescent-interval 0");
    FrmRuhewert* w = panel_->OpenTrend("Melder", "005/003", QIcon(), 5, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Chart()->Values().size() == 179; }, kTimeoutMs));
    const float oldest = w->Chart()->Values().front();
    // Waiting for more than 185 starts forces more values than the 179-entry buffer holds, so the
    // next two checks show that old values are dropped rather than kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter_.starts > 185; }, kTimeoutMs));
    EXPECT_EQ(w->Chart()->Values().size(), 179u) << "the buffer stays at 179";
    EXPECT_NE(w->Chart()->Values().front(), oldest) << "older values went";
    EXPECT_TRUE(w->ValueLabel()->text().startsWith(QString::fromStdString(LangText(1126))));
    w->close();
    // Closing sends exactly one stop; starts is recorded only after it, so any later start would
    // be counted against it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter_.stops == 1; }, kTimeoutMs));
    const int starts = counter_.starts;
    // A printer line asked for after the close has made a round trip on the line: by then
    // an answer to the last request would have asked again.
    Tell("print Ende");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel_->Panel().PrinterCapture().find("Ende") != std::string::npos; },
        kTimeoutMs));
    Tell("print Ende2");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel_->Panel().PrinterCapture().find("Ende2") != std::string::npos; },
        kTimeoutMs));
    EXPECT_EQ(counter_.stops, 1) << "exactly one stop request";
    EXPECT_EQ(counter_.starts, starts) << "polling ended with the window";
}

// Start is pressed with the window's default choices, which the trailing comment names as line
// computer 1, connection 1.
TEST_F(PanelOnline, ReadoutOfLineOneListsItsElements) {
    FrmLinieAuslesen* w = panel_->OpenReadout(nullptr);
    w->findChild<QPushButton*>("Start")->click();  // line computer 1, connection 1
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Notice()->isHidden(); }, kTimeoutMs));
    std::vector<std::string> expected;
    for (const Element& e : model_->elements) {
        if (e.place != 1 || e.lineInPlace != 1) continue;
        const ElementTypeInfo* t = FindElementType(e.type);
        // The identifier is code2 read as a number. A missing type, or a code2 that reads as 0,
        // gives 0xFF. stoi throws on a code2 that is not numeric.
        const int id =
            t && std::stoi(std::string(t->code2)) ? std::stoi(std::string(t->code2)) : 0xFF;
        const service::ReadoutIdentifier* r =
            service::FindReadoutIdentifier(static_cast<uint8_t>(id));
        // A known identifier gives its language text; an unknown one gives its hex byte. The
        // element's position follows after a space.
        expected.push_back((r ? LangText(r->text) : ByteToHex(static_cast<uint8_t>(id))) + " " +
                           std::to_string(e.pos));
    }
    ASSERT_FALSE(expected.empty());
    QTreeWidgetItem* root = w->Tree()->topLevelItem(0);
    ASSERT_EQ(root->childCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < root->childCount(); ++i) {
        EXPECT_EQ(root->child(i)->text(0).toStdString(), expected[static_cast<size_t>(i)]);
    }
    // The count label joins text 909 and the number with a colon and no space.
    EXPECT_EQ(w->Found()->text().toStdString(),
              LangText(909) + ":" + std::to_string(expected.size()));
    w->close();
}

}  // namespace
}  // namespace merlux
