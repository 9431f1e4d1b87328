/*
 * Checks shell logic that needs no window: the ribbon's order of tabs, groups and command ids; the
 * gate each command passes in a given shell state; the search field's typing rules; the error
 * listing tables and connection decoding; the write-back of the options dialog; the
 * 50000-character limit of the traffic monitor; and the link view's buttons and colours. Each test
 * calls free functions or small value types directly and compares their results with literal
 * tables. Only the options test shares state: AppSettings and ApplyOptions both write to one
 * MemorySettingsStore, which the test then reads back key by key.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/LangText.h"
#include "shell/ErrorListing.h"
#include "shell/Ribbon.h"
#include "shell/SearchBox.h"

namespace merlux::shell {
namespace {

TEST(Ribbon, TabsGroupsAndCommandsInTheirOrder) {
    const auto& tabs = RibbonLayout();
    std::vector<int> tabCaptions;
    std::vector<int> ids;
    // Command ids are collected tab by tab and group by group, so the expected list fixes their
    // order on the ribbon as well as their set.
    for (const auto& t : tabs) {
        tabCaptions.push_back(t.captionText);
        for (const auto& g : t.groups) {
            for (const auto& c : g.commands) ids.push_back(c.id);
        }
    }
    EXPECT_EQ(tabCaptions, (std::vector<int>{4, 5, 719, 6, 7}));
    EXPECT_EQ(ids, (std::vector<int>{3,  4,  5,  6,  35, 40, 2,  28, 7,  8,  9,  10, 11, 12, 13, 14,
                                     15, 16, 22, 23, 24, 25, 39, 26, 27, 37, 38, 21, 30, 31, 33}));
    EXPECT_EQ(tabs[1].groups[0].captionText, 14);
    EXPECT_EQ(tabs[1].groups[1].captionText, 15);
    // No command id may appear twice on the ribbon.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

TEST(Ribbon, Preconditions) {
    struct Row {
        int id;
        ShellState state;
        Gate gate;
        int text;
    };
    // Four states are used: nothing loaded, a file loaded, the port open with the panel not yet
    // online, and online.
    const ShellState none{};
    const ShellState file{.fileLoaded = true};
    // Connected but still initialising: the port is open, the panel not yet online.
    const ShellState initialising{.fileLoaded = true, .portOpen = true};
    const ShellState online{.fileLoaded = true, .panelOnline = true, .portOpen = true};
    for (Row r : {
             Row{cmd::kPrint, none, Gate::Message, 82},
             Row{cmd::kPrint, file, Gate::Run, 0},
             Row{cmd::kXmlExport, none, Gate::Message, 82},
             Row{cmd::kCompare, none, Gate::Message, 82},
             Row{cmd::kCompare, file, Gate::Run, 0},
             Row{cmd::kLineReadout, initialising, Gate::Message, 116},
             Row{cmd::kLineReadout, online, Gate::Run, 0},
             Row{cmd::kIdentifiers, none, Gate::Run, 0},
             Row{cmd::kNetworkLogging, initialising, Gate::Notice, 0},
             Row{cmd::kNetworkLogging, file, Gate::Run, 0},
             Row{cmd::kEventCapture, online, Gate::Notice, 0},
             Row{cmd::kOptions, none, Gate::Run, 0},
             Row{cmd::kOpen, none, Gate::Run, 0},
         }) {
        // Run allows the command with text 0; Message blocks it with the given text number (82
        // with no file, 116 while still initialising); Notice gives text 0.
        const GateResult g = CheckCommand(r.id, r.state);
        EXPECT_EQ(g.gate, r.gate) << "command " << r.id;
        EXPECT_EQ(g.messageText, r.text) << "command " << r.id;
    }
}

TEST(SearchBox, TypingRules) {
    // Only 1 to 3 digits are accepted, with no leading zero, which limits the search number to 1
    // to 999.
    EXPECT_FALSE(SearchFieldAccepts("", '0'));  // no leading zero
    EXPECT_TRUE(SearchFieldAccepts("", '1'));
    EXPECT_TRUE(SearchFieldAccepts("1", '0'));  // "10" can be typed
    EXPECT_TRUE(SearchFieldAccepts("12", '5'));
    EXPECT_FALSE(SearchFieldAccepts("125", '1'));  // three digits at most
    EXPECT_FALSE(SearchFieldAccepts("125", '0'));
    EXPECT_FALSE(SearchFieldAccepts("1", 'a'));
}

TEST(ErrorListing, CodesAndDecoding) {
    ASSERT_EQ(ErrorListingCodes().size(), 10u);
    // Entries are found by their listing number; 2 is code "00210", and 11 is not in the table of
    // 10.
    const ErrorListingCode* r = FindErrorListingCode(2);
    ASSERT_TRUE(r);
    EXPECT_STREQ(r->code, "00210");
    EXPECT_EQ(r->header1Text, 1170);
    EXPECT_EQ(r->label1Text, 1169);
    EXPECT_EQ(FindErrorListingCode(11), nullptr);

    EXPECT_EQ(LineComputerEntries().front(), "01h");
    EXPECT_EQ(LineComputerEntries().back(), "0Ch");
    // SpezEntries is indexed by value, so entry 0x83 reads "83h".
    EXPECT_EQ(SpezEntries()[0x83], "83h");

    struct Row {
        int code;
        int spec1;
        int connection;
    };
    // For code 5, 0x81 and 0x82 give connection 1, 0x83 and 0x84 give 3, and a plain 5 stays 5;
    // for codes 1 and 4, spec 3 gives 3, and for code 1, 0x83 stays 0x83.
    for (Row c : {Row{5, 0x81, 1}, Row{5, 0x82, 1}, Row{5, 0x83, 3}, Row{5, 0x84, 3},
                  Row{5, 0x05, 5}, Row{4, 0x03, 3}, Row{1, 0x03, 3}, Row{1, 0x83, 0x83}}) {
        EXPECT_EQ(DecodeConnection(c.code, c.spec1), c.connection) << c.code << " " << c.spec1;
    }
    EXPECT_EQ(ErrorListingNodeKey(3, 1, 17), "Platz3AS1EL17");
}

}  // namespace
}  // namespace merlux::shell

#include "shell/WorkingSettings.h"

namespace merlux::shell {
namespace {

TEST(Options, OkWritesEverySettingAndReportsALanguageChange) {
    MemorySettingsStore store;
    AppSettings settings(store);
    WorkingSettings working = WorkingSettings::FromSettings(settings);
    EXPECT_EQ(working.comPort, "1");
    // The logo path is changed only in the working copy, yet ApplyOptions still writes it to the
    // store.
    working.logoPath = "/home/t/logo.gif";  // picked while the window was open

    OptionsInput in{.standardPath = "/daten",
                    .printerIndex = 2,
                    .languageFile = "lang_english.dll",
                    .languageAtOpening = "lang_german.dll",
                    .comPort = "4"};
    // The result is the text number of the message to show: 188 when the chosen language differs
    // from the one at opening, 0 otherwise.
    EXPECT_EQ(ApplyOptions(in, settings, working), 188);
    EXPECT_EQ(store.Get("StandardPfad", "StandardPfad"), "/daten");
    EXPECT_EQ(store.Get("StandardPrinter", "StandardPrinter"), "2");
    EXPECT_EQ(store.Get("Logo", "LogoPath"), "/home/t/logo.gif");
    EXPECT_EQ(store.Get("LanguageFile", "Language"), "lang_english.dll");
    EXPECT_EQ(store.Get("Comport", "Comport"), "4");
    EXPECT_EQ(working.comPort, "4");
    EXPECT_EQ(working.standardPath, "/daten");

    // No row checked: the language stays and no message; no printer: -1.
    in.languageFile.reset();
    in.printerIndex = -1;
    in.comPort = "/dev/ttyUSB0";
    EXPECT_EQ(ApplyOptions(in, settings, working), 0);
    EXPECT_EQ(store.Get("LanguageFile", "Language"), "lang_english.dll");
    EXPECT_EQ(store.Get("StandardPrinter", "StandardPrinter"), "-1");
    // The port can be a device path as well as a number.
    EXPECT_EQ(settings.ComportDevice(), "/dev/ttyUSB0");

    // The same language as at opening: no message.
    in.languageFile = "lang_german.dll";
    in.languageAtOpening = "lang_german.dll";
    EXPECT_EQ(ApplyOptions(in, settings, working), 0);
}

}  // namespace
}  // namespace merlux::shell

#include "shell/TrafficMonitor.h"

namespace merlux::shell {
namespace {

TEST(TrafficMonitor, AnAreaBeyond50000CharactersIsEmptiedWithTheNewLine) {
    MonitorArea area;
    // A 35-byte telegram at an eight-character time: 8 + 5 + 35 * 3 characters and a feed.
    const std::string line = "14:03:07->>>-" + std::string(35 * 3, 'A') + "\n";
    ASSERT_EQ(line.size(), 8u + 5u + 105u + 1u);
    size_t lines = 0;
    while (area.Append(line)) ++lines;
    // Append returns false and empties the area when a line would pass the limit; at 119
    // characters a line and a limit of 50000, that is 420 lines (49980 characters), and the 421st
    // fails.
    EXPECT_EQ(lines, kMonitorAreaLimit / line.size());
    EXPECT_EQ(area.Text(), "");
    // The rejected line is not kept, so the next Append starts the area afresh with that line.
    EXPECT_TRUE(area.Append(line));
    EXPECT_EQ(area.Text(), line);
}

TEST(TrafficMonitor, FiftyThousandCharactersStayOneMoreEmptiesTheArea) {
    MonitorArea area;
    // 400 lines of 125 characters: 50000.
    const std::string line = "14:03:07-<<<-" + std::string(111, 'B') + "\n";
    ASSERT_EQ(line.size(), 125u);
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(area.Append(line)) << "line " << i + 1;
    ASSERT_EQ(area.Text().size(), 50000u);
    EXPECT_EQ(area.Text().substr(49875), line);
    // Exactly 50000 characters are kept; one more character empties the area.
    EXPECT_FALSE(area.Append("\n"));  // 50001
    EXPECT_EQ(area.Text(), "");
    // The same edge reached by one long line.
    EXPECT_TRUE(area.Append(std::string(49999, 'x') + "\n"));
    EXPECT_EQ(area.Text().size(), 50000u);
    // The edge is the same when reached by a single long line: the next character empties the
    // area.
    EXPECT_FALSE(area.Append("y"));
    EXPECT_EQ(area.Text(), "");
}

}  // namespace
}  // namespace merlux::shell

#include "shell/LinkView.h"

namespace merlux::shell {
namespace {

TEST(LinkView, ButtonsFollowTheLinkState) {
    using link::LinkState;
    // Each case lists a state, whether traffic has been heard, and the three buttons expected;
    // live must always match panelCommands.
    struct Case {
        LinkState state;
        bool traffic;
        bool refresh, panelCommands, switchAll;
    } cases[] = {
        {LinkState::Closed, false, true, false, false},
        {LinkState::Open, false, false, true, false},
        {LinkState::Open, true, false, true, true},  // the watchdog has heard the panel
        {LinkState::Online, true, false, true, true},
        {LinkState::Stalled, true, true, false, false},  // looks offline, keeps its port
        {LinkState::Closing, false, true, false, false},
    };
    for (const Case& c : cases) {
        const LinkButtons b = LinkButtonsFor(c.state, c.traffic);
        // SCOPED_TRACE names the state in any failure message, since the table rows share one set
        // of checks.
        SCOPED_TRACE(link::LinkStateName(c.state));
        EXPECT_EQ(b.refresh, c.refresh);
        EXPECT_EQ(b.panelCommands, c.panelCommands);
        EXPECT_EQ(b.switchAll, c.switchAll);
        EXPECT_EQ(b.live, c.panelCommands);
    }
}

TEST(LinkView, SwitchAllAnswerColours) {
    // The switch-all answers 0x01 and 0xFE give one colour, 0x02 another, and 0x07 gives no colour
    // at all.
    EXPECT_EQ(SwitchAllButtonColour(0x01), 0x0000FFu);
    EXPECT_EQ(SwitchAllButtonColour(0xFE), 0x0000FFu);
    EXPECT_EQ(SwitchAllButtonColour(0x02), 0xC0C0FFu);
    EXPECT_FALSE(SwitchAllButtonColour(0x07));
    // The connect button's two states must look different.
    EXPECT_NE(ConnectButtonColour(true), ConnectButtonColour(false));
}

}  // namespace
}  // namespace merlux::shell
