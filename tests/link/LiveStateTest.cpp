// The live state: state overview tree entries and captions, highlight colours, printer
// state and event-log lines for the panel's state telegrams.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FakeHost.h"
#include "Recorder.h"
#include "base/LangText.h"
#include "link/LiveState.h"
#include "link/StateTree.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::link::test {
namespace {

// Fixture: a LiveState fed 15-byte panel telegrams directly, without a link, with a fixed clock, a
// switchable online flag and a Recorder among its observers.
class LinkLiveState : public merlux::testing::LangTextsTest {
  protected:
    // LiveState is the last member, so inst, observers and online exist when it takes them; the
    // clock gives the time and date that end every expected log line.
    LinkLiveState()
        : live(
              inst, observers,
              [] {
                  return ClockText{"14:03:07", "12.12.2026"};
              },
              [this] { return online; }) {
        observers.Add(&rec);
        // Texts are set before BuildStateSkeleton builds the category captions.
        LangTexts().Set(1127, "Feuer");
        LangTexts().Set(589, "Abschaltungen");
        LangTexts().Set(1125, "MG-Abschaltungen");
        LangTexts().Set(1124, "Inspektion");
        LangTexts().Set(596, "Auslösungen");
        LangTexts().Set(643, "Feueralarm");
        LangTexts().Set(655, "Element ");
        LangTexts().Set(666, "EIN");
        LangTexts().Set(667, "AUS");
        LangTexts().Set(593, "Feuer");
        // Control 4's text appears in its entries, as "104 Lüftung Halle" with controlBase 100.
        inst.controlTexts[4] = "Lüftung Halle";
        live.BuildStateSkeleton();
    }
    // PanelTelegram puts the parameters right after the code byte, so b8 lands in byte 8 counting
    // from 1.
    void Handle(uint8_t code, uint8_t b8, uint8_t b9, uint8_t b10, uint8_t b11 = 0) {
        // Destination 0x10: a telegram to the PC with confirmation.
        live.Handle(PanelTelegram(0x0F, 0x10, code, {b8, b9, b10, b11}));
    }
    size_t Count(const char* category) const { return live.Tree().Count(category); }
    std::string Caption(const char* category) const { return live.Tree().Find(category)->text; }

    FixedInstallation inst;
    Observers observers;
    Recorder rec;
    bool online = true;
    LiveState live;
};

TEST_F(LinkLiveState, SkeletonHasTheFixedCategoriesInOrder) {
    const auto& c = live.Tree().Categories();
    // Eighteen fixed categories; index 8 is the element fire category under "Elemente", its
    // caption without a space before the count.
    ASSERT_EQ(c.size(), 18u);
    EXPECT_EQ(c[0].key, "Meldergruppen");
    EXPECT_EQ(c[8].key, "FeuerE");
    EXPECT_EQ(c[8].parentKey, "Elemente");
    EXPECT_EQ(c[8].text, "Feuer(0)");
    EXPECT_EQ(c[8].icon, 42);
    EXPECT_EQ(c[17].key, "StörungenSonst");
}

TEST_F(LinkLiveState, FireComesAndGoes) {
    live.SetEventLog(EventLogSettings::AllOn());
    // Code 0x80 with state 0x01 adds element 001/005 under key "FE001/005" with icon 38.
    Handle(0x80, 1, 5, 0x01);
    ASSERT_TRUE(live.Tree().Contains("FeuerE", "FE001/005"));
    EXPECT_EQ(live.Tree().Find("FeuerE")->entries[0].text, "001/005");
    EXPECT_EQ(live.Tree().Find("FeuerE")->entries[0].icon, 38);
    EXPECT_EQ(Caption("FeuerE"), "Feuer (1)");
    EXPECT_TRUE(rec.Has("log Feueralarm Element 001/005 EIN\t14:03:07  12.12.2026\n\n"));
    Handle(0x80, 1, 5, 0x01);  // the same fire again: still one entry
    EXPECT_EQ(Count("FeuerE"), 1u);
    EXPECT_EQ(rec.CountPrefix("add FeuerE"), 1u);
    // Code 0x86 with 0xFF removes it and logs the AUS line; the caption count returns to 0.
    Handle(0x86, 1, 5, 0xFF);
    EXPECT_EQ(Count("FeuerE"), 0u);
    EXPECT_EQ(Caption("FeuerE"), "Feuer (0)");
    EXPECT_TRUE(rec.Has("log Feueralarm: 001/005 AUS\t14:03:07  12.12.2026\n\n"));
    Handle(0x80, 2, 5, 0xFF);  // reset without a fire
    EXPECT_EQ(Count("FeuerE"), 0u);
}

TEST_F(LinkLiveState, EntriesStaySortedByTextAndElementNumbersAboveHundred) {
    // Shown group number is groupBase + byte 8 − 1: 10 + 3 − 1 = 12, 10 + 1 − 1 = 10.
    inst.groupBase = 10;
    Handle(0x80, 3, 120, 0x01);
    Handle(0x80, 1, 7, 0x01);
    Handle(0x80, 3, 9, 0x01);
    // Sorted by text, not by arrival: "010/007" < "012/009" < "012/120"; element 120 keeps three
    // digits.
    const auto& e = live.Tree().Find("FeuerE")->entries;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].text, "010/007");
    EXPECT_EQ(e[1].text, "012/009");
    EXPECT_EQ(e[2].text, "012/120");
    EXPECT_EQ(e[2].key, "FE012/120");
}

TEST_F(LinkLiveState, GroupDisablementAndInspection) {
    inst.groupBase = 10;
    // b9 = 0 with state 0xFE is a group disablement: entry "AM012", and group node MG3, named by
    // the raw byte 8, turns blue.
    Handle(0xB2, 3, 0, 0xFE);
    EXPECT_TRUE(live.Tree().Contains("Abschaltungen", "AM012"));
    EXPECT_EQ(live.ColourOf(TreeKind::Groups, "MG3"), Highlight::Blue);
    EXPECT_EQ(Caption("Abschaltungen"), "Abschaltungen (1)");
    // Code 0x63 with 0x11 adds inspection entry "IM012" and the colour turns yellow.
    Handle(0x63, 3, 0, 0x11);
    EXPECT_TRUE(live.Tree().Contains("Inspektion", "IM012"));
    EXPECT_EQ(live.ColourOf(TreeKind::Groups, "MG3"), Highlight::Yellow);
    // State 0x00 removes both entries and the node turns white; the caption now reads from text
    // 1125.
    Handle(0x63, 3, 0, 0x00);
    EXPECT_FALSE(live.Tree().Contains("Inspektion", "IM012"));
    EXPECT_FALSE(live.Tree().Contains("Abschaltungen", "AM012"));
    EXPECT_EQ(live.ColourOf(TreeKind::Groups, "MG3"), Highlight::White);
    EXPECT_EQ(Caption("Abschaltungen"), "MG-Abschaltungen (0)");
    EXPECT_EQ(Caption("Inspektion"), "Inspektion (0)");
}

TEST_F(LinkLiveState, ActivationOfAControl) {
    inst.controlBase = 100;
    // Control numbers are controlBase + byte 8, with no − 1: 100 + 4 = 104; b9 0xFE gives key
    // "SA4" and node "S:104".
    Handle(0x83, 4, 0xFE, 0x01);
    ASSERT_TRUE(live.Tree().Contains("AuslösungenS", "SA4"));
    EXPECT_EQ(live.Tree().Find("AuslösungenS")->entries[0].text, "104 Lüftung Halle");
    EXPECT_EQ(live.ColourOf(TreeKind::Controls, "S:104"), Highlight::Red);
    EXPECT_EQ(Caption("AuslösungenS"), "Auslösungen(1)");
    Handle(0x83, 5, 0xEF, 0x01);  // a control without text: number and space
    // b9 0xEF gives the key prefix "SAL".
    EXPECT_TRUE(live.Tree().Contains("AuslösungenS", "SAL5"));
    EXPECT_EQ(live.Tree().Find("AuslösungenS")->entries[1].text, "105 ");
    // State 0xFF ends the activation: entry gone, node white.
    Handle(0x83, 4, 0xFE, 0xFF);
    EXPECT_EQ(live.ColourOf(TreeKind::Controls, "S:104"), Highlight::White);
    EXPECT_FALSE(live.Tree().Contains("AuslösungenS", "SA4"));
}

TEST_F(LinkLiveState, SameKeyInTwoCategoriesIsKeptApart) {
    Handle(0x83, 2, 0xFD, 0x01);  // alarm device 2 activated: "AA2"
    Handle(0xB2, 2, 0xFD, 0xFE);  // and switched off: also "AA2"
    EXPECT_TRUE(live.Tree().Contains("AuslösungenA", "AA2"));
    EXPECT_TRUE(live.Tree().Contains("AbschaltungenA", "AA2"));
    // Removing the activation leaves the disablement with the same key in its own category.
    Handle(0x83, 2, 0xFD, 0xFF);
    EXPECT_FALSE(live.Tree().Contains("AuslösungenA", "AA2"));
    EXPECT_TRUE(live.Tree().Contains("AbschaltungenA", "AA2"));
    // A printer and an external computer of the same number share their category.
    Handle(0xB2, 1, 0xBF, 0xFE);
    Handle(0xB2, 1, 0xBB, 0x01);
    EXPECT_EQ(Count("AbschaltungenSonst"), 2u);
    // State 0x02 removes only the printer's entry, keyed apart from the external computer's.
    Handle(0xB2, 1, 0xBF, 0x02);
    EXPECT_EQ(Count("AbschaltungenSonst"), 1u);
}

TEST_F(LinkLiveState, ElementDisablementColoursTheElementNode) {
    // Maps element 001/003 to a node of the installation tree, the node its colour goes to.
    inst.elementNodes["001/003"] = "Platz1AS2EL3";
    live.SetEventLog(EventLogSettings::AllOn());
    LangTexts().Set(671, "Abschaltung");
    // b9 = 3 is an element: key "EA1003", text "1/003" with the group unpadded.
    Handle(0xB2, 1, 3, 0xFE);
    EXPECT_TRUE(live.Tree().Contains("AbschaltungenE", "EA1003"));
    EXPECT_EQ(live.Tree().Find("AbschaltungenE")->entries[0].text, "1/003");
    EXPECT_EQ(live.ColourOf(TreeKind::Installation, "Platz1AS2EL3"), Highlight::Blue);
    EXPECT_TRUE(rec.Has("log Abschaltung Element 1/003 EIN\t14:03:07  12.12.2026\n\n"));
    // Code 0xB3 with 0x02 adds inspection entry "IE001003" and turns the node yellow.
    Handle(0xB3, 1, 3, 0x02);
    EXPECT_EQ(live.ColourOf(TreeKind::Installation, "Platz1AS2EL3"), Highlight::Yellow);
    EXPECT_TRUE(live.Tree().Contains("InspektionES", "IE001003"));
    Handle(0xB2, 2, 3, 0xFE);  // no node for 002/003: entry without colour
    // Two colour events, the disablement and the inspection of 001/003; 002/003 added none.
    EXPECT_EQ(rec.CountPrefix("colour installation"), 2u);
}

TEST_F(LinkLiveState, Faults) {
    LangTexts().Set(1129, "Störungen");
    LangTexts().Set(670, "Störung");
    LangTexts().Set(662, "Fremdrechner");
    LangTexts().Set(668, "gestört");
    // Code 0x91 with b9 0xF1 is a fault of line computer 001.
    Handle(0x91, 1, 0xF1, 0x01);
    EXPECT_EQ(live.Tree().Find("StörungenE")->entries[0].text, "Linienrechner: 001");
    EXPECT_EQ(Caption("StörungenE"), "Störungen (1)");
    // b9 = 0 with 0xFF colours group node MG2 magenta.
    Handle(0x91, 2, 0x00, 0xFF);
    EXPECT_EQ(live.ColourOf(TreeKind::Groups, "MG2"), Highlight::Magenta);
    // b9 0xBB: external computer 7 in StörungenSonst, key "SSFR007".
    Handle(0x91, 7, 0xBB, 0x01);
    EXPECT_TRUE(live.Tree().Contains("StörungenSonst", "SSFR007"));
    EXPECT_EQ(Caption("StörungenSonst"), "Störungen (1)");
    // Code 0x92 on alarm device 3 colours node A:003 and adds key "SE003/253", 253 being b9 0xFD.
    Handle(0x92, 3, 0xFD, 0x01);
    EXPECT_EQ(live.ColourOf(TreeKind::Alarms, "A:003"), Highlight::Magenta);
    EXPECT_TRUE(live.Tree().Contains("StörungenE", "SE003/253"));
    Handle(0x93, 1, 0xBA, 0x01);
    EXPECT_TRUE(live.Tree().Contains("StörungenSonst", "SSBA001"));
    // Code 0x93 with 0xBB goes to "Sonstige", its text built from texts 662 and 668.
    Handle(0x93, 4, 0xBB, 0x01);
    EXPECT_TRUE(live.Tree().Contains("Sonstige", "SS004"));
    EXPECT_EQ(live.Tree().Find("Sonstige")->entries[0].text, "Fremdrechner 004 gestört");
    // b9 = 9 is an element: key "ES12/9".
    Handle(0x93, 12, 9, 0x01);
    EXPECT_TRUE(live.Tree().Contains("StörungenE", "ES12/9"));
    Handle(0x94, 1, 0xBA, 0x01);
    Handle(0x95, 1, 0xBA, 0x01);
    Handle(0x95, 2, 0xBA, 0x01);  // only the panel's own (byte 8 = 1)
    EXPECT_TRUE(live.Tree().Contains("StörungenSonst", "SSLA001"));
    EXPECT_TRUE(live.Tree().Contains("StörungenSonst", "SSER001"));
    // The four are SSFR007, SSBA001, SSLA001 and SSER001.
    EXPECT_EQ(Count("StörungenSonst"), 4u);
}

TEST_F(LinkLiveState, PrinterFaultBeforeOnlineSwitchesThePrinterOn) {
    live.SetPrinterOn(false);
    online = false;
    // Offline, a printer fault switches the printer on and adds no entry.
    Handle(0x91, 1, 0xBF, 0x01);
    EXPECT_TRUE(live.PrinterOn());
    EXPECT_EQ(Count("StörungenE"), 0u);
    online = true;
    // Online, the same telegram is listed as a fault.
    Handle(0x91, 1, 0xBF, 0x01);
    EXPECT_EQ(live.Tree().Find("StörungenE")->entries[0].text, "Drucker: 001");
}

TEST_F(LinkLiveState, InspectionAlarmLogFiltersDuplicates) {
    LangTexts().Set(652, "Inspektionsalarm");
    EventLogSettings s = EventLogSettings::AllOn();
    s.filterDuplicates = true;
    live.SetEventLog(s);
    // Three on/off cycles of inspection alarm 001/002.
    for (int i = 0; i < 3; ++i) {
        Handle(0x82, 1, 2, 0x01);
        Handle(0x82, 1, 2, 0xFF);
    }
    // With duplicates filtered, six events write two log lines, while the tree entry is added on
    // each cycle.
    EXPECT_EQ(rec.CountPrefix("log Inspektionsalarm"), 2u);
    EXPECT_EQ(live.InspectionAlarmLogCount(), 1);
    EXPECT_EQ(rec.CountPrefix("add InspektionEA IEA001/002 '001/002' 39"), 3u);
}

TEST_F(LinkLiveState, LogOnlyWhileRunningAndTicked) {
    // Default settings log nothing.
    Handle(0x80, 1, 1, 0x01);
    EXPECT_EQ(rec.CountPrefix("log"), 0u);
    EventLogSettings s;
    s.running = true;
    // Running with only the Stoerung category ticked: the fire below is not logged.
    s.categories = {LogCategory::Stoerung};
    live.SetEventLog(s);
    Handle(0x80, 1, 2, 0x01);
    LangTexts().Set(1182, "Störung");
    // Code 0x9D logs the fault range as byte 8/byte 9 - byte 10/byte 11.
    Handle(0x9D, 1, 2, 3, 4);
    EXPECT_EQ(rec.lines.back(), "log Störung 1/2 - 3/4 EIN\t14:03:07  12.12.2026\n\n");
    EXPECT_EQ(rec.CountPrefix("log"), 1u);
}

// The indexed tree against the plain model of it: a list kept stably sorted by text (equal
// texts in the order they came), keys unique per category, the same key free in another.
TEST(LinkStateTree, IndexedOperationsMatchAPlainSortedList) {
    StateTree tree;
    tree.BuildSkeleton();
    const std::string cats[] = {category::kFires, category::kElementFaults};
    std::map<std::string, std::vector<StateEntry>> plain;
    // Fixed seed: the same 4000 steps on every run.
    std::mt19937 rng(19);
    for (int step = 0; step < 4000; ++step) {
        const std::string& cat = cats[rng() % 2];
        const std::string key = "K" + std::to_string(rng() % 300);
        // Few distinct texts, so runs of equal texts are common.
        const std::string text = "T" + std::to_string(rng() % 40);
        auto& list = plain[cat];
        const auto has = std::find_if(list.begin(), list.end(),
                                      [&](const StateEntry& e) { return e.key == key; });
        // Two of three steps add, one removes.
        if (rng() % 3 != 0) {
            // Add returns true only for a key new in its category.
            ASSERT_EQ(tree.Add(cat, key, text, 7), has == list.end());
            if (has == list.end()) {
                // upper_bound puts a new entry after every entry of equal text, keeping arrival
                // order among them.
                list.insert(std::upper_bound(list.begin(), list.end(), text,
                                             [](const std::string& t, const StateEntry& e) {
                                                 return t < e.text;
                                             }),
                            StateEntry{key, text, 7});
            }
        } else {
            ASSERT_EQ(tree.Remove(cat, key), has != list.end());
            if (has != list.end()) list.erase(has);
        }
        const auto& got = tree.Find(cat)->entries;
        ASSERT_EQ(got.size(), list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_EQ(got[i].key, list[i].key);
            // IndexOf must agree with the position in the plain sorted list.
            ASSERT_EQ(tree.IndexOf(cat, list[i].key), i);
        }
        ASSERT_EQ(tree.Contains(cat, key), tree.IndexOf(cat, key).has_value());
    }
    // An unknown category refuses every operation.
    EXPECT_FALSE(tree.Add("NoSuchCategory", "K1", "T1", 0));
    EXPECT_FALSE(tree.Remove("NoSuchCategory", "K1"));
    EXPECT_FALSE(tree.IndexOf("NoSuchCategory", "K1"));
    // A new skeleton forgets every key.
    tree.BuildSkeleton();
    EXPECT_FALSE(tree.Contains(category::kFires, "K1"));
    EXPECT_TRUE(tree.Add(category::kFires, "K1", "T1", 0));
}

// The group mark (0xFF) colours the group node by the stored index, whatever GroupBase is.
TEST_F(LinkLiveState, GroupMarkColoursTheGroupNode) {
    // groupBase 10 would show group 3 as 012, but the node name uses the raw byte: MG3.
    inst.groupBase = 10;
    const struct {
        uint8_t b8, state;
        const char* node;
        Highlight colour;
    } rows[] = {
        {3, 0x01, "MG3", Highlight::Magenta},  // marked
        {3, 0xFF, "MG3", Highlight::White},    // mark gone
        {7, 0x01, "MG7", Highlight::Magenta},
        {7, 0x02, "MG7", Highlight::Magenta},  // any other state changes nothing
    };
    for (const auto& r : rows) {
        // Code 0xFF is the group mark.
        Handle(0xFF, r.b8, 0, r.state);
        EXPECT_EQ(live.ColourOf(TreeKind::Groups, r.node), r.colour)
            << r.node << " state " << int(r.state);
    }
    // Three colour events: the fourth row's state 0x02 changes nothing.
    EXPECT_EQ(rec.CountPrefix("colour groups"), 3u);
    EXPECT_EQ(rec.CountPrefix("add"), 0u) << "a mark adds no entry";
}

// Each kind of fault and disablement writes its own log line, with the shown numbers.
TEST_F(LinkLiveState, EventLogLinesOfFaultsAndDisablements) {
    inst.groupBase = 10;
    inst.controlBase = 100;
    inst.alarmBase = 200;
    LangTexts().Set(1182, "Störung");
    LangTexts().Set(671, "Abschaltung");
    LangTexts().Set(571, "Steuerung");
    LangTexts().Set(578, "Löschsteuerung");
    LangTexts().Set(580, "Türsteuerung");
    LangTexts().Set(572, "Alarmierung");
    LangTexts().Set(238, "Meldergruppe");
    live.SetEventLog(EventLogSettings::AllOn());
    // Groups show as groupBase + byte − 1 (10 + 250 − 1 = 259, 10 + 255 − 1 = 264); controls add
    // controlBase and alarm devices alarmBase to byte 8 directly (100 + 4 = 104, 200 + 7 = 207).
    const struct {
        uint8_t code, b8, b9, b10, b11;
        const char* line;  // "" = no log line
    } rows[] = {
        {0x9D, 1, 2, 3, 4, "Störung 10/2 - 12/4 EIN"},
        {0x9E, 1, 2, 3, 4, "Störung 10/2 - 12/4 AUS"},
        {0x9E, 250, 127, 255, 200, "Störung 259/127 - 264/200 AUS"},
        {0xB2, 4, 0xFE, 0xFE, 0, "Abschaltung Steuerung: 104 EIN"},
        {0xB2, 4, 0xFE, 0x02, 0, "Abschaltung Steuerung: 104 AUS"},
        {0xB2, 5, 0xEF, 0xFE, 0, "Abschaltung Löschsteuerung: 105 EIN"},
        {0xB2, 6, 0xEA, 0xFE, 0, "Abschaltung Türsteuerung: 106 EIN"},
        {0xB2, 7, 0xFD, 0xFE, 0, "Abschaltung Alarmierung: 207 EIN"},
        {0xB2, 7, 0xFD, 0x02, 0, "Abschaltung Alarmierung: 207 AUS"},
        {0xB2, 8, 0xEC, 0xFE, 0, ""},  // switched off, but not logged
        {0xB2, 3, 0x00, 0xFE, 0, "Abschaltung Meldergruppe 012 EIN"},
        {0xB2, 3, 0x00, 0x02, 0, "Abschaltung Meldergruppe 012 AUS"},
        {0xB2, 3, 5, 0x02, 0, "Abschaltung Element 12/005 AUS"},
        {0xB2, 1, 0xBF, 0xFE, 0, ""},  // the printer: listed, not logged
        {0xB2, 4, 0xFE, 0x01, 0, ""},  // neither off nor on
    };
    for (const auto& r : rows) {
        // Cleared for each row, so CountPrefix sees only this row's lines.
        rec.lines.clear();
        Handle(r.code, r.b8, r.b9, r.b10, r.b11);
        const std::string expected =
            *r.line ? "log " + std::string(r.line) + "\t14:03:07  12.12.2026\n\n" : "";
        // A row with "" must write no log line at all.
        EXPECT_EQ(rec.CountPrefix("log"), *r.line ? 1u : 0u) << r.line;
        if (*r.line) {
            EXPECT_TRUE(rec.Has(expected)) << expected;
        }
    }
}

// Disablements of controls and alarm devices: entry, caption and colour.
TEST_F(LinkLiveState, DisablementKindsOfControlsAndAlarmDevices) {
    inst.controlBase = 100;
    inst.alarmBase = 200;
    const struct {
        uint8_t b8, b9;
        const char* category;
        const char* key;
        const char* text;
        TreeKind tree;
        const char* node;
    } rows[] = {
        {4, 0xFE, "AbschaltungenS", "AS4", "104 Lüftung Halle", TreeKind::Controls, "S:104"},
        {5, 0xEF, "AbschaltungenS", "AS5", "105 ", TreeKind::Controls, "S:105"},
        {6, 0xEA, "AbschaltungenS", "AS6", "106 ", TreeKind::Controls, "S:106"},
        {8, 0xEC, "AbschaltungenS", "AS8", "108 ", TreeKind::Controls, "S:108"},
        {7, 0xFD, "AbschaltungenA", "AA7", "207 ", TreeKind::Alarms, "A:207"},
    };
    for (const auto& r : rows) {
        // State 0xFE disables and 0x02 re-enables: each kind is listed and coloured blue, then
        // removed and turned white.
        Handle(0xB2, r.b8, r.b9, 0xFE);
        ASSERT_TRUE(live.Tree().Contains(r.category, r.key)) << r.key;
        const auto& entries = live.Tree().Find(r.category)->entries;
        const auto e = std::find_if(entries.begin(), entries.end(),
                                    [&](const auto& x) { return x.key == r.key; });
        EXPECT_EQ(e->text, r.text) << r.key;
        EXPECT_EQ(live.ColourOf(r.tree, r.node), Highlight::Blue) << r.key;
        Handle(0xB2, r.b8, r.b9, 0x02);
        EXPECT_FALSE(live.Tree().Contains(r.category, r.key)) << r.key;
        EXPECT_EQ(live.ColourOf(r.tree, r.node), Highlight::White) << r.key;
    }
    EXPECT_EQ(Caption("AbschaltungenS"), "Abschaltungen (0)");
    Handle(0xB2, 9, 0xC0, 0xFE);  // no kind of its own: ignored
    // Five adds, one per row; 0xC0 added none.
    EXPECT_EQ(rec.CountPrefix("add Abschaltungen"), 5u);
}

}  // namespace
}  // namespace merlux::link::test
