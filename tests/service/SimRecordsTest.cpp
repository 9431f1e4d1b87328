// The records families against the simulated panel on a virtual wire: alarm counters after
// fires, customer texts with an umlaut, the event memory of N events, the clock with its
// weekday, deleting the event memory, and the printer interface's printout.
#include <gtest/gtest.h>

#include "link/Installation.h"
#include "service/AlarmCounters.h"
#include "service/CustomerTexts.h"
#include "service/EventMemory.h"
#include "service/PanelInfo.h"
#include "service/PrinterCapture.h"
#include "tools/panelsim/VirtualLine.h"

namespace merlux::service {
namespace {

using panelsim::VirtualLine;

// Fixture: the constructor gives groups 1 to 3 an index and ten columns, with "Halle g" in the
// last one, then builds the VirtualLine from the model and facts as they stand at that point; line
// is declared after both, so both are ready before it is made.
class SimRecords : public ::testing::Test {
  protected:
    SimRecords() : model(Installation::Empty()) {
        model.path = "/data/anlage1.big";
        model.header.groupBase = 1;
        // The array slot is g - 1 because group numbers here start at 1 (groupBase = 1) while the
        // array starts at 0.
        for (int g : {1, 2, 3}) {
            model.groups[g - 1].index = g;
            model.groups[g - 1].columns = {
                std::to_string(g), "8", "", "", "", "", "", "", "", "Halle " + std::to_string(g)};
        }
        facts.filePath = "/home/tech/ANLAGE1.BIG";
        line = std::make_unique<VirtualLine>(model, facts);
    }
    link::PanelLink& pc() { return line->Pc(); }
    void Online() {
        ASSERT_EQ(pc().ConnectButton(), link::ConnectOutcome::Connected);
        // Both steps are needed: ConnectButton only opens the link, and the panel counts as online
        // only after the line has been pumped (here for up to 10000) until PanelOnline() turns
        // true.
        ASSERT_TRUE(line->RunUntil([&] { return pc().PanelOnline(); }, 10000));
    }
    void Send(const std::vector<link::CommandTelegram>& cs) {
        // Telegrams are queued in the order given, with no waiting between them; the tests pump
        // the line afterwards.
        for (const auto& c : cs) pc().Send(c);
    }

    Installation model;
    link::FixedInstallation facts;
    std::unique_ptr<VirtualLine> line;
};

TEST_F(SimRecords, AlarmCountersAfterFiresAndInspectionAlarms) {
    Online();
    for (int i = 1; i <= 5; ++i) ASSERT_EQ(line->PanelCommand("fire 2 " + std::to_string(i)), "");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_EQ(line->PanelCommand("inspection-alarm 2 " + std::to_string(i) + " on"), "");
    }
    // Checking the simulated panel's own counters first means a later mismatch points at the
    // record path rather than at the simulation.
    EXPECT_EQ(line->Panel().AlarmCounts(2), (std::pair<int, int>{5, 3}));
    AlarmCounterList list(pc(), model);
    list.SetTicked(1, true);
    // Only ticked rows are refreshed, so row 1 is ticked before Refresh.
    list.Refresh();
    ASSERT_TRUE(line->RunUntil([&] { return !list.Rows()[1].count.empty(); }, 5000));
    // The expected "8" is the sum of group 2's five fires and three inspection alarms (bytes 05
    // and 03).
    EXPECT_EQ(list.Rows()[1].count, "8") << "bytes 05 and 03";
    list.Reset();
    // Reset is confirmed by a fresh read of the row showing "0", not by the local list alone.
    ASSERT_TRUE(line->RunUntil([&] { return list.Rows()[1].count == "0"; }, 5000));
}

TEST_F(SimRecords, CustomerTextWithAnUmlautGoesOutAndComesBack) {
    Online();
    CustomerTextSession s(pc());
    // Group 3's text slot 1 holds "Halle 3", set by the fixture.
    s.Open(*GroupTextAddress("MG3", 1));
    ASSERT_TRUE(line->RunUntil([&] { return !s.Text().empty(); }, 5000));
    EXPECT_EQ(s.Text().substr(0, 7), "Halle 3");
    const std::string text = "Lager Süd, Rampe für LKW";  // 24 characters
    s.Write(text + "!");
    // The write is given 500 to reach the panel before the same address is opened again.
    line->Run(500);
    s.Open(s.Address());
    ASSERT_TRUE(line->RunUntil([&] { return !s.Text().empty(); }, 5000));
    // The text comes back padded to 40 characters: 24 + "!" = 25, plus 15 spaces, so each umlaut
    // counts as one character in the padding.
    EXPECT_EQ(s.Text(), text + "!" + std::string(15, ' '));
}

TEST_F(SimRecords, EventMemoryOfNEventsArrivesCountedThenIsDeleted) {
    Online();
    ASSERT_EQ(line->PanelCommand("events 25"), "");
    // The lambda gives fixed clock texts, so the reader's output does not depend on the PC clock.
    EventMemoryReader r(pc(), [] { return link::ClockText{"10:00:00", "01.02.2026"}; });
    ASSERT_EQ(r.Start("Musterhaus"), EventMemoryReader::StartResult::Requested);
    // The wait ends only when all 25 events are counted and reading has stopped; the long limit
    // allows for 25 round trips.
    ASSERT_TRUE(line->RunUntil([&] { return r.Events() == 25 && !r.Reading(); }, 30000));
    EXPECT_NE(r.Text().find(" 2\tSt"), std::string::npos) << r.Text();
    EXPECT_EQ(r.Progress(), r.ProgressMaximum());

    Send(EventMemoryDeleteCommands());
    // Deletion is checked on the simulated panel itself, since the reader keeps no link to the
    // deleted memory.
    ASSERT_TRUE(line->RunUntil([&] { return line->Panel().EventMemory().empty(); }, 5000));
}

TEST_F(SimRecords, ClockFromThePcReachesThePanelWithItsWeekday) {
    Online();
    // Friday, 13 March 2026, 07:45.
    const ClockSelection s = SelectionFromPc("13.03.2026", "07:45:10", 5, kNoClock);
    Send(ClockCommands(s));
    ASSERT_TRUE(line->RunUntil([&] { return pc().Values().panelClock.day == 13; }, 5000))
        << "the date request after setting shows the panel's new date";
    line->Run(200);
    // A separate time request, after a 200 pause, brings the hour and minute.
    pc().Send(link::TimeRequest());
    ASSERT_TRUE(line->RunUntil([&] { return pc().Values().panelClock.minute == 45; }, 5000));
    const link::PanelClockValue c = pc().Values().panelClock;
    // The year comes back as two digits (2026 becomes 26), and the weekday given to
    // SelectionFromPc (5) comes back unchanged.
    EXPECT_EQ((std::vector<int>{c.year, c.month, c.day, c.weekday, c.hour}),
              (std::vector<int>{26, 3, 13, 5, 7}))
        << "the panel counts Friday as 5";
}

TEST_F(SimRecords, PrinterPrintoutCountsInBothViews) {
    // No Online() is needed here: the printout is taken straight from the simulated panel and
    // split into reads by hand.
    ASSERT_EQ(line->PanelCommand("events 4"), "");
    ExpertCapture c;
    const std::string p = line->Panel().EventMemoryPrintout();
    // Any split into reads gives the same capture.
    for (size_t at = 0; at < p.size(); at += 7) c.Append(std::string_view(p).substr(at, 7));
    EXPECT_EQ(c.EventCount(), 4);
    c.SetView(0);
    // The event count stays 4 after switching to view 0, so both views count the same events.
    EXPECT_EQ(c.EventCount(), 4);
    c.Filter("st\xC3\xB6rung");
    // Exactly one of the four events matches the filter text.
    EXPECT_EQ(c.FilterResult().size(), 1u);
}

}  // namespace
}  // namespace merlux::service
