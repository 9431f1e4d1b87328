// The simulated panel's front painted into the PC's display model: pages, selection bars,
// frames, the error-listing page, and the keys that move between them.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "base/CodePage.h"
#include "service/OperatingPanel.h"
#include "service/PanelDisplay.h"
#include "tools/panelsim/PanelFront.h"
#include "tools/panelsim/SimPanel.h"

namespace merlux::panelsim {
namespace {

using service::AccessState;
using service::PanelDisplay;

// Paints the simulated panel's front into a PanelDisplay and reads the result back. Show wraps
// each DisplayTelegram from PanelFront::Paint in a 35-byte telegram addressed to the unlocked
// display, with the code in byte 6 and at most 27 parameters from byte 7. It applies F7h as a fill
// and F8h as text and ignores any other code. The tests move PanelFront between pages with Key,
// using codes from the operating panel's key table, and compare rows cell by cell through At.
// Facts supplies the installation data that the pages show.
PanelDisplay Show(const PanelFront& front, const FrontFacts& facts) {
    PanelDisplay d;
    for (const DisplayTelegram& t : front.Paint(facts)) {
        link::Bytes b(35, 0);
        b[0] = 35;
        b[1] = service::kDisplayUnlocked;
        b[6] = t.code;
        for (size_t i = 0; i < t.params.size() && i < 27; ++i) b[7 + i] = t.params[i];
        if (t.code == 0xF7) d.ApplyFill(b, AccessState::Unlocked);
        if (t.code == 0xF8) d.ApplyText(b, AccessState::Unlocked);
    }
    return d;
}

// Cells from..from+n-1 of a row as UTF-8.
std::string At(const PanelDisplay& d, int row, size_t from, size_t n) {
    // RowText is UTF-8, so it is decoded before slicing: a cell such as ü takes two bytes, and
    // byte offsets would drift from cell numbers.
    return EncodeUtf8(DecodeUtf8(d.RowText(row)).substr(from, n));
}

uint8_t Key(const char* name) { return service::FindKey(name)->code; }

// Two messages, one fire and one fault, so the home page shows "Meldung 1/2" and next can page to
// the second message.
FrontFacts Facts() {
    FrontFacts f;
    f.panelType = "Volmar 3000";
    f.installationName = "Kreiskrankenhaus Nord";
    f.clock = "12.12.26 14:03";
    f.messages = {"Feuer 005/003", "Störung 004/002"};
    f.fires = 1;
    f.faults = 1;
    return f;
}

TEST(PanelSimFront, HomePageShowsTitleStateAndMessages) {
    PanelFront front;
    const PanelDisplay d = Show(front, Facts());
    EXPECT_EQ(d.Row(0).doubleSize, 1);
    EXPECT_EQ(d.Row(0).inverse, 1);
    EXPECT_EQ(At(d, 0, 0, 11), "Volmar 3000");
    EXPECT_EQ(At(d, 2, 0, 21), "Kreiskrankenhaus Nord");
    EXPECT_EQ(At(d, 9, 2, 11), "Meldung 1/2");
    EXPECT_EQ(At(d, 10, 2, 13), "Feuer 005/003");
    EXPECT_EQ(d.Cell(8, 0).code, box::kTopLeft);
    EXPECT_EQ(d.Cell(8, 39).code, box::kTopRight);
    EXPECT_EQ(d.Cell(11, 20).code, box::kHorizontal);
    EXPECT_FALSE(d.ErrorPage());

    // Key reports whether the key had an effect on the current page. Here next moves the message
    // box to message 2.
    EXPECT_TRUE(front.Key(Key("next")));
    EXPECT_EQ(At(Show(front, Facts()), 10, 2, 15), "Störung 004/002");
    EXPECT_FALSE(front.Key(Key("digit5"))) << "digits do nothing on the home page";
}

TEST(PanelSimFront, MenusMoveTheSelectionBarAndOpenByDigit) {
    PanelFront front;
    front.Key(Key("soft1"));
    ASSERT_EQ(front.Current(), PanelFront::Page::Menu);
    PanelDisplay d = Show(front, Facts());
    EXPECT_EQ(At(d, 0, 0, 9), "Hauptmenü");
    // The selection bar is the inverse attribute on a menu entry's cells: entry 1 is row 3 and
    // entry 2 is row 4.
    EXPECT_EQ(d.Cell(3, 4).attribute, service::CellAttribute::Inverse) << "entry 1 selected";
    EXPECT_EQ(d.Cell(4, 4).attribute, service::CellAttribute::Normal);
    front.Key(Key("next"));
    d = Show(front, Facts());
    EXPECT_EQ(d.Cell(4, 4).attribute, service::CellAttribute::Inverse);
    // Digits open menu entries: 2 opens Monitoring and 3 then opens the error listing. Each soft1
    // steps back one page.
    front.Key(Key("digit2"));
    EXPECT_EQ(front.Current(), PanelFront::Page::Monitoring);
    front.Key(Key("digit3"));
    ASSERT_EQ(front.Current(), PanelFront::Page::ErrorListing);
    front.Key(Key("soft1"));
    EXPECT_EQ(front.Current(), PanelFront::Page::Monitoring);
    front.Key(Key("soft1"));
    front.Key(Key("soft1"));
    EXPECT_EQ(front.Current(), PanelFront::Page::Home);
}

TEST(PanelSimFront, ErrorListingPageReadsErrAndListsTwelveAPage) {
    PanelFront front;
    // Fourteen identical errors: twelve fill rows 2 to 13 of the first page, and two spill onto
    // the second.
    for (int i = 0; i < 14; ++i) front.AddError({"00209", 1, 4, 0x81, "12.12.26 14:03"});
    front.Key(Key("soft1"));
    front.Key(Key("digit2"));
    front.Key(Key("digit3"));
    PanelDisplay d = Show(front, Facts());
    EXPECT_TRUE(d.ErrorPage());
    // A three-digit index comes first. The fields 1, 4 and 81h print as 01, 04h and 81h.
    EXPECT_EQ(At(d, 2, 0, 35), "001 00209 01 04h 81h 12.12.26 14:03");
    EXPECT_EQ(At(d, 13, 0, 3), "012");
    front.Key(Key("next"));
    d = Show(front, Facts());
    // The second page shows 013 on row 2 and 014 on row 3, and row 4 is left blank.
    EXPECT_EQ(At(d, 3, 0, 3), "014");
    EXPECT_EQ(At(d, 4, 0, 3), "   ");
}

TEST(PanelSimFront, ResetAndDayNightAreHandedToThePanel) {
    PanelFront front;
    front.Key(Key("soft1"));
    EXPECT_TRUE(front.Key(Key("reset")));
    // TakeReset hands the reset over once and clears it, so a second call returns false. The reset
    // key also returns the front to Home.
    EXPECT_TRUE(front.TakeReset());
    EXPECT_FALSE(front.TakeReset());
    EXPECT_EQ(front.Current(), PanelFront::Page::Home);
    EXPECT_TRUE(front.Key(Key("day-night")));
    EXPECT_TRUE(front.TakeDayNightToggle());
}

}  // namespace
}  // namespace merlux::panelsim

namespace merlux::panelsim {
namespace {

TEST(PanelSimFront, EveryLineOfTheDemoScriptIsUnderstood) {
    Installation empty;
    SimPanel panel(empty, nullptr);
    int keys = 0, included = 0;
    std::function<void(const std::string&)> play = [&](const std::string& name) {
        // Script names are resolved in the examples folder under MERLUX_SOURCE_DIR.
        std::ifstream in(MERLUX_SOURCE_DIR "/examples/" + name);
        ASSERT_TRUE(in) << name;
        for (std::string line; std::getline(in, line);) {
            // Wait lines are skipped, so no time passes. Include lines replay another script
            // through the same lambda and are counted in included.
            if (line.rfind("wait ", 0) == 0) continue;
            if (line.rfind("include ", 0) == 0) {
                ++included;
                play(line.substr(8));
                continue;
            }
            // Every other line goes to SimPanel::Command, and an empty reply means the line was
            // understood.
            EXPECT_EQ(panel.Command(line, 0), "") << name << ": " << line;
            keys += line.rfind("key ", 0) == 0;
        }
    };
    play("demo.script");
    EXPECT_GT(keys, 0) << "the demo exercises the front";
    EXPECT_EQ(included, 1) << "and shows a service visit";
    EXPECT_EQ(panel.Front().Current(), PanelFront::Page::Home) << "and comes back home";
}

}  // namespace
}  // namespace merlux::panelsim
