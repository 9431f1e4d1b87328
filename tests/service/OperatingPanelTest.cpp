// The operating panel without its window: key telegrams and the key switch's order, the
// status line and its latch, LEDs, page ends with the error-listing capture, the printer
// capture and the colour schemes.
#include <gtest/gtest.h>

#include "DisplayTelegrams.h"
#include "service/OperatingPanel.h"

namespace merlux::service::test {
namespace {

// Exercises OperatingPanel without a window. A ViewLog stands in for the view and turns each
// notification into a string, and the Front fixture captures every command telegram the panel
// sends. The panel starts locked. ToggleKeySwitch flips the access state, Handle takes incoming
// telegrams (display text, B9h access replies, 69h LED states), and PressKey sends key telegrams.
// Status, Latch, Leds and Colours expose the resulting state. Panel texts come from the fixture's
// lookup: number 0 is "Bedienung" and every other number is "Frei".
struct ViewLog : OperatingPanelView {
    std::vector<std::string> events;
    std::string errorListing;
    void Render() override { events.push_back("render"); }
    void SurfaceCleared() override { events.push_back("cleared"); }
    void LedsChanged(const LedStates&) override { events.push_back("leds"); }
    void StatusLineChanged(const StatusLine& s) override {
        events.push_back(s.visible ? "status '" + s.text + "'" : "status hidden");
    }
    void ErrorListingAppended(const std::string& lines) override { errorListing += lines; }
    void PageEnded() override { events.push_back("page"); }
};

class Front : public ::testing::Test {
  protected:
    // The second lambda supplies panel texts by number; the status line shows them padded with
    // spaces.
    Front()
        : panel([this](const link::CommandTelegram& c) { sent.push_back(c); },
                [](int n) { return n == 0 ? std::string("Bedienung") : std::string("Frei"); }) {
        panel.Subscribe(&view);
    }
    // What the queue would hold: head telegrams go in front of everything.
    std::vector<uint8_t> QueueOrder() const {
        std::vector<link::Bytes> q;
        for (const auto& c : sent) {
            // End telegrams go to the back, and Head telegrams are inserted at the front, so of
            // two Head telegrams the later one ends up first.
            if (c.place == link::QueuePlace::End) {
                q.push_back(c.bytes);
            } else {
                q.insert(q.begin(), c.bytes);
            }
        }
        std::vector<uint8_t> codes;
        // Key telegrams (code B8h) are listed by their key code in byte 10, so the tests can tell
        // which key was queued.
        for (const auto& b : q) codes.push_back(b[6] == 0xB8 ? b[10] : b[6]);
        return codes;
    }
    void Page(uint8_t destination, bool errorPage) {
        // "Err" at column 13 of row 0 is what marks an error page; the page-end telegram that
        // follows triggers the page handling.
        panel.Handle(Text(destination, 13, 0, kKindText, Format(3), errorPage ? "Err" : "Men"));
        panel.Handle(Text(destination, 0, 0, kKindPageEnd, Format(0), ""));
    }

    std::vector<link::CommandTelegram> sent;
    OperatingPanel panel;
    ViewLog view;
};

TEST_F(Front, UnlockQueuesTheAccessTelegramAheadOfTheKey) {
    panel.ToggleKeySwitch();
    EXPECT_EQ(panel.Access(), AccessState::Unlocked);
    // The access telegram is the second one sent, yet it is queued ahead of the key.
    EXPECT_EQ(QueueOrder(), (std::vector<uint8_t>{0xB9, kKeyUnlock}));
    EXPECT_EQ(sent[1].bytes[9], 0x05) << "AccessUnlock";
    EXPECT_EQ(view.events.front(), "cleared") << "blank until the next render";
    sent.clear();
    panel.ToggleKeySwitch();
    EXPECT_EQ(QueueOrder(), (std::vector<uint8_t>{0xB9, kKeyLock}));
    EXPECT_EQ(sent[1].bytes[9], 0xFB) << "AccessLock";
    EXPECT_EQ(panel.Access(), AccessState::Locked);
}

TEST_F(Front, DisplayTelegramsFollowTheAccessState) {
    panel.Handle(Text(kDisplayUnlocked, 0, 3, kKindText, Format(2), "ab"));
    EXPECT_FALSE(panel.Display().Cell(3, 0).written) << "locked at start: 0x81 is not for us";
    panel.ToggleKeySwitch();
    panel.Handle(Text(kDisplayUnlocked, 0, 3, kKindText, Format(2), "ab"));
    EXPECT_EQ(panel.Display().Cell(3, 0).code, 'a');
}

TEST_F(Front, KeyPressShowsPanelTextZeroWhileUnlockedWithoutLatch) {
    panel.PressKey(0x43);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes[10], 0x43);
    EXPECT_EQ(sent[0].place, link::QueuePlace::Head);
    EXPECT_FALSE(panel.Status().visible) << "locked: no status line";

    panel.ToggleKeySwitch();
    panel.PressKey(0x31);
    EXPECT_TRUE(panel.Status().visible);
    // Panel text 0 plus four spaces. It is shown only because the panel is now unlocked and no
    // latch is set.
    EXPECT_EQ(panel.Status().text, "Bedienung    ");
    EXPECT_EQ(panel.Status().colour, 0x00FFFFu) << "in the unlocked background colour";

    PanelColours c;
    c.unlocked = 0;
    panel.SetColours(c);
    // A B9h reply with FBh in byte 9, the form that clears the latch in the next test.
    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0xFB, 0x14}, 0x0F));
    panel.PressKey(0x31);
    EXPECT_EQ(panel.Status().colour, 0x00C0C0u) << "a black background falls back to 00C0C0";
}

TEST_F(Front, AccessReplySetsAndClearsTheLatch) {
    // Byte 9 = 05h together with byte 10 = 50h sets the latch; 05h with 14h does not, as checked
    // below.
    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0x05, 0x50}, 0x0F));
    EXPECT_TRUE(panel.Latch());
    EXPECT_EQ(panel.Status().text, "Frei      ") << "panel text 4 and six spaces";
    EXPECT_EQ(panel.Status().colour, 0x00C0C0u) << "the locked background colour";
    EXPECT_EQ(panel.StatusLineAtOpen().text, "Frei         ") << "nine spaces when a window opens";

    panel.ToggleKeySwitch();
    panel.PressKey(0x31);
    EXPECT_EQ(panel.Status().text, "Frei      ") << "the latch keeps the key from taking over";
    Page(kDisplayUnlocked, false);
    EXPECT_TRUE(panel.Status().visible) << "a page end keeps a latched status line";

    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0x05, 0x14}, 0x0F));
    EXPECT_TRUE(panel.Latch()) << "the plain echo changes nothing";
    panel.Handle(Telegram(0x10, 0xB9, {0, 0xBE, 0xFB, 0x14}, 0x0F));
    EXPECT_FALSE(panel.Latch());
    EXPECT_FALSE(panel.Status().visible);
    EXPECT_FALSE(panel.StatusLineAtOpen().visible);
}

TEST_F(Front, PageEndHidesAnUnlatchedStatusLine) {
    panel.ToggleKeySwitch();
    panel.PressKey(0x31);
    ASSERT_TRUE(panel.Status().visible);
    Page(kDisplayUnlocked, false);
    EXPECT_FALSE(panel.Status().visible);
}

TEST_F(Front, ErrorListingCapturesErrPagesOnlyWhileUnlockedAndTicked) {
    panel.SetCaptureErrorListing(true);
    Page(kDisplayLocked, true);
    EXPECT_EQ(view.errorListing, "") << "locked: never";
    panel.ToggleKeySwitch();
    Page(kDisplayUnlocked, false);
    EXPECT_EQ(view.errorListing, "") << "not an error page";
    Page(kDisplayUnlocked, true);
    // An unlocked error page with capture ticked appends twelve lines at once.
    EXPECT_EQ(std::count(view.errorListing.begin(), view.errorListing.end(), '\n'), 12);
    panel.SetCaptureErrorListing(false);
    view.errorListing.clear();
    Page(kDisplayUnlocked, true);
    EXPECT_EQ(view.errorListing, "") << "unticked";
}

TEST_F(Front, LockedPageEndRendersWithoutWriting) {
    panel.Handle(Text(kDisplayLocked, 5, 0, kKindPageEnd, Format(3), "XYZ"));
    EXPECT_FALSE(panel.Display().Cell(0, 5).written);
    // A locked page end still renders and reports the page end, in that order, but writes no
    // cells.
    EXPECT_EQ(view.events, (std::vector<std::string>{"render", "page"}));
}

TEST(Leds, EachLedFollowsItsBit) {
    struct Case {
        uint8_t b8, b9;
        std::vector<int> lit;
    } cases[] = {
        {0x00, 0x04, {1, 2}}, {0x00, 0x02, {3, 4}},
        {0x01, 0x00, {5}},    {0x02, 0x00, {6}},
        {0x04, 0x00, {7}},    {0x00, 0x01, {8}},
        {0x08, 0x00, {9}},    {0x00, 0x08, {10}},
        {0x00, 0x10, {11}},   {0x00, 0x80, {12}},
        {0x00, 0x20, {13}},   {0x10, 0x00, {14}},
        {0x20, 0x00, {15}},   {0x00, 0x40, {16}},
        {0xC0, 0x00, {}},     {0xFF, 0xFF, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    // Each case sets bits in the two bytes and lists the lit LEDs in ascending order. Some bits
    // light two LEDs (b9 04h lights 1 and 2), C0h in b8 lights none, and all bits set light all
    // sixteen.
    for (const Case& c : cases) {
        EXPECT_EQ(LitLeds(DecodeLeds(c.b8, c.b9)), c.lit)
            << std::hex << int(c.b8) << " " << int(c.b9);
    }
}

TEST_F(Front, LedTelegramUpdatesTheView) {
    // The first parameter is decoded as b8 and the second as b9: 04h lights LED 7, and 07h lights
    // 1 to 4 and 8.
    panel.Handle(Telegram(0x10, 0x69, {0x04, 0x07}, 0x0F));
    EXPECT_EQ(LitLeds(panel.Leds()), (std::vector<int>{1, 2, 3, 4, 7, 8}));
    EXPECT_EQ(view.events.back(), "leds");
}

TEST_F(Front, PrinterCaptureCollectsUntilTheConnectEmptiesIt) {
    panel.PrinterText("Feuer 005/003");
    panel.PrinterText("\n");
    // Printer text is appended as it arrives, newline included.
    EXPECT_EQ(panel.PrinterCapture(), "Feuer 005/003\n");
    panel.ClearPrinterCapture();
    EXPECT_EQ(panel.PrinterCapture(), "");
}

TEST_F(Front, ColourSchemesSetBothBackgrounds) {
    panel.ChooseScheme(3);
    EXPECT_EQ(panel.Colours().unlocked, 0x0000FFu);
    EXPECT_EQ(panel.Colours().locked, 0x000080u);
    EXPECT_EQ(panel.Colours().scheme, 3);
    // Background returns the locked colour because this fixture never unlocked the panel.
    EXPECT_EQ(panel.Background(), 0x000080u) << "locked";
    panel.ChooseTextColour(true);
    EXPECT_EQ(panel.Colours().text, 0xFFFFFFu);
    EXPECT_EQ(view.events.back(), "render") << "a colour change redraws";
    // Settings store colours as 0x00BBGGRR. 16776960 is FFFF00h, which swaps to 00FFFFh, and
    // 00C0C0h swaps back to C0C000h, which is 12632064.
    EXPECT_EQ(RgbFromSetting(16776960), 0x00FFFFu) << "settings keep 0x00BBGGRR";
    EXPECT_EQ(SettingFromRgb(0x00C0C0), 12632064u);
}

TEST(Keys, CodesAndNames) {
    EXPECT_EQ(FindKey("reset")->code, 0x42);
    EXPECT_EQ(FindKey("soft5")->code, 0x47);
    EXPECT_EQ(FindKey("digit0")->code, 0x30);
    EXPECT_EQ(FindKey("day-night")->code, 0x4D);
    EXPECT_EQ(FindKey("nonsense"), nullptr);
    // FindKey searches KeyTable's 24 entries by name and returns nullptr for an unknown name.
    EXPECT_EQ(KeyTable().size(), 24u);
}

}  // namespace
}  // namespace merlux::service::test
