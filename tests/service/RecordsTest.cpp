// The service families over a real link engine: customer texts, alarm counters, the event
// log, the event-memory reading and the programming-data window's rules.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "base/LangText.h"
#include "base/Rtf.h"
#include "service/AlarmCounters.h"
#include "service/CustomerTexts.h"
#include "service/EventLog.h"
#include "service/EventMemory.h"
#include "service/PanelInfo.h"

namespace merlux::service {
namespace {

using link::Bytes;
using link::test::FakeHost;
using link::test::PanelTelegram;

class Records : public ::testing::Test {
  protected:
    // Connects and feeds four panel telegrams so the link is online. It then clears the queue and
    // the host's output so that each test sees only its own traffic.
    Records() : link(host, inst) {
        inst.groupBase = 1;
        inst.filePath = "/tmp/anlage1.big";
        link.ConnectButton();
        Feed(0x79, {26, 12, 12, 6});
        Feed(0x10, {0, 0, 1});
        Feed(0x13, {0, 0, 1});
        Feed(0x15, {0, 0, 0xFF});
        EXPECT_TRUE(link.PanelOnline());
        link.ClearQueue();
        host.Take();
    }
    // Wraps the parameters in a panel telegram from sender 0x50, with length code 0x0F by default.
    void Feed(uint8_t code, std::vector<uint8_t> params = {}, uint8_t length = 0x0F) {
        link.BytesReceived(PanelTelegram(length, 0x50, code, std::move(params)));
    }
    // Pads the head to 4 bytes and the text with spaces to 24 parameter bytes, giving the long
    // (0x23) telegram that carries one 20-character half.
    void FeedText(uint8_t code, std::vector<uint8_t> head, const std::string& oem20) {
        std::vector<uint8_t> p = std::move(head);
        p.resize(4, 0);
        for (char c : oem20) p.push_back(static_cast<uint8_t>(c));
        p.resize(24, ' ');
        Feed(code, p, 0x23);
    }
    std::vector<Bytes> Queued() const {
        std::vector<Bytes> q;
        for (size_t i = 0; i < link.QueueCount(); ++i) q.push_back(link.Queue().At(i));
        return q;
    }

    // inst and host are declared before link so that they are constructed first; link's
    // constructor receives both.
    link::FixedInstallation inst;
    FakeHost host;
    link::PanelLink link;
};

// Elements give the shown group − base + 1 (12 with base 10 → 3) with the element number in byte9.
// Controls and alarms give shown − base, with byte9 254 and 253. Group nodes give byte9 0. Keys
// without an address, group 000, and detail or type children are refused.
TEST(CustomerTextAddressTest, FromTreeKeys) {
    struct Row {
        const char* what;
        std::optional<CustomerTextAddress> got;
        bool ok;
        int number, byte9;
    } rows[] = {
        {"element 012/005, base 1", ElementTextAddress("012/005Platz1AS1EL5Text", 1), true, 12, 5},
        {"element with group base 10", ElementTextAddress("012/005Platz1AS1EL5Text", 10), true, 3,
         5},
        {"element in no group", ElementTextAddress("000/000Platz1AS1EL5Text", 1), false, 0, 0},
        {"detail node without address", ElementTextAddress("Platz1AS1EL5", 1), false, 0, 0},
        {"group node", GroupTextAddress("MG17", 1), true, 17, 0},
        {"group detail node", GroupTextAddress("MGEL17", 1), false, 0, 0},
        {"control 12, base 0", ControlTextAddress("S:12", 0), true, 12, 254},
        {"control 105, base 100", ControlTextAddress("S:105", 100), true, 5, 254},
        {"control type child", ControlTextAddress("SType:12", 0), false, 0, 0},
        {"alarm 7, base 1", AlarmTextAddress("A:7", 1), true, 6, 253},
    };
    for (const Row& r : rows) {
        ASSERT_EQ(r.got.has_value(), r.ok) << r.what;
        if (!r.ok) continue;
        EXPECT_EQ(r.got->number, r.number) << r.what;
        EXPECT_EQ(r.got->byte9, r.byte9) << r.what;
    }
}

// The limit counts characters, not bytes. "Büro " plus 40 y is cut to 40 characters, which is 41
// bytes because ü takes two. 40 − 4 leaves 36.
TEST(CustomerTextRuleTest, FortyCharactersAndTheGroupNode) {
    const std::string fifty(50, 'x');
    EXPECT_EQ(LimitCustomerText(fifty), std::string(40, 'x'));
    EXPECT_EQ(LimitCustomerText("Büro " + std::string(40, 'y')).size(), 41u)
        << "ü is one character";
    EXPECT_EQ(CustomerTextRemaining("Büro"), 36);
    EXPECT_EQ(GroupNodeText(7, "Halle"), "007  Halle");
}

// Opening queues two requests: code 0x77 with group and element, and a second asking for part 2
// (byte 10 = 2).
TEST_F(Records, CustomerTextOfAnElementIsReadAndWrittenInTwoHalves) {
    CustomerTextSession s(link);
    std::string shown;
    s.onTextRead = [&](const std::string& t) { shown = t; };
    s.Open(*ElementTextAddress("003/005Platz1AS1EL5Text", 1));
    ASSERT_EQ(link.QueueCount(), 2u);
    EXPECT_EQ(Queued()[0][6], 0x77);
    EXPECT_EQ(Queued()[0][7], 3);
    EXPECT_EQ(Queued()[0][8], 5);
    EXPECT_EQ(Queued()[1][10], 2);
    link.ClearQueue();

    // After the first half arrives, an element asks for part 2 once more. Both halves combined
    // make 40 characters, here 13 letters plus 27 spaces.
    FeedText(0xF0, {3, 5, 3, 1},
             "B\x84"
             "ckerei Nord");  // OEM 84h is "ä"
    EXPECT_EQ(link.QueueCount(), 1u) << "an element asks for part 2 once more";
    FeedText(0xF0, {3, 5, 3, 2}, "");
    EXPECT_EQ(shown, "Bäckerei Nord" + std::string(27, ' '));

    link.ClearQueue();
    // The 25 characters are split into two 35-byte 0xF0 telegrams. Byte 10 holds the part number
    // and bytes 11 to 30 the text. The second half holds characters 21 to 25 padded with 15
    // spaces. An empty text still sends two blank halves.
    const std::string text = "Küche Nord, erster Stock!";  // 25 characters
    s.Write(text);
    const std::vector<Bytes> q = Queued();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].size(), 35u);
    EXPECT_EQ(q[0][6], 0xF0);
    EXPECT_EQ(q[0][10], 1);
    EXPECT_EQ(q[0][12], 0x81) << "ü goes out as OEM 81h";
    EXPECT_EQ(std::string(q[1].begin() + 11, q[1].begin() + 31), "tock!" + std::string(15, ' '));

    link.ClearQueue();
    s.Write("");
    for (const Bytes& half : Queued()) {
        EXPECT_EQ(std::string(half.begin() + 11, half.begin() + 31), std::string(20, ' '));
    }
}

// Three groups give rows keyed "MG" plus the index. InvertTicks flips every tick, so only group 2
// stays ticked, and Refresh asks for that one alone in mode 01.
TEST_F(Records, AlarmCountersReadResetAndInvert) {
    Installation model = Installation::Empty();
    for (int g : {1, 2, 3}) {
        model.groups[g - 1].index = g;
        model.groups[g - 1].columns = {
            std::to_string(g), "4", "", "", "", "", "", "", "", "Gruppe " + std::to_string(g)};
    }
    AlarmCounterList list(link, model);
    ASSERT_EQ(list.Rows().size(), 3u);
    EXPECT_EQ(list.Rows()[1].key, "MG2");

    list.SetTicked(0, true);
    list.SetTicked(2, true);
    list.InvertTicks();
    EXPECT_FALSE(list.Rows()[0].ticked);
    EXPECT_TRUE(list.Rows()[1].ticked);
    EXPECT_FALSE(list.Rows()[2].ticked);

    list.Refresh();
    ASSERT_EQ(link.QueueCount(), 1u);
    EXPECT_EQ(Queued()[0][7], 2);
    EXPECT_EQ(Queued()[0][10], 1) << "mode 01 = read";
    Feed(0x73, {2, 0x05, 0x03});
    EXPECT_EQ(list.Rows()[1].count, "8");
    // Group index 0 carries the panel total. It fills link.Values(), not a row.
    Feed(0x73, {0, 9, 0});
    EXPECT_EQ(list.Rows()[0].count, "") << "the total belongs to the panel information";
    EXPECT_EQ(FieldsFrom(link.Values()).alarmCount, "9");

    link.ClearQueue();
    // Reset clears the shown counts and sends mode 02. An export row holds index, column 2, the
    // name column and the count.
    list.Reset();
    EXPECT_EQ(list.Rows()[1].count, "");
    EXPECT_EQ(Queued()[0][10], 2) << "mode 02 = reset";
    EXPECT_EQ(list.ExportRows()[2], (std::vector<std::string>{"3", "4", "Gruppe 3", ""}));
}

// Nothing is logged before Start, and only ticked categories count. Of the four answers after
// Start, the repeated inspection alarm and the activation are dropped. That leaves two entries,
// each ending in a blank line, and an alarm count of 1.
TEST_F(Records, EventLogTakesTickedCategoriesWhileRunning) {
    inst.elementNodes["001/005"] = "001/005Platz1AS1EL5Text";
    EventLog log(link);
    log.SetCategory(link::LogCategory::Feueralarm, true);
    log.SetCategory(link::LogCategory::Inspektionsalarm, true);
    log.SetFilterDuplicates(true);
    Feed(0x80, {1, 5, 0x01});
    EXPECT_EQ(log.Text(), "") << "nothing before the start";
    log.Start();
    Feed(0x80, {1, 5, 0x01});
    Feed(0x82, {1, 6, 0x01});
    Feed(0x82, {1, 6, 0x01});
    Feed(0x83, {1, 0, 0x01});  // activation: not ticked
    EXPECT_EQ(log.AlarmCount(), 1) << "the duplicate inspection alarm is filtered";
    size_t lines = 0;
    for (size_t at = 0; (at = log.Text().find("\n\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 2u);
    EXPECT_NE(log.Text().find("14:03:07  12.12.2026"), std::string::npos);
    log.Clear();
    EXPECT_EQ(log.Text(), "");
}

// Without a project name, Start queues nothing. The count answer carries 0x012C = 300 events, and
// the progress maximum is 300 × 100. The two text telegrams of one event advance progress by 100.
// Parameter 0xFF ends the reading.
TEST_F(Records, EventMemoryArrivesWithCountProgressAndEnd) {
    EventMemoryReader r(link, [] { return link::ClockText{"10:00:00", "01.02.2026"}; });
    EXPECT_EQ(r.Start(""), EventMemoryReader::StartResult::NoProject);
    EXPECT_EQ(link.QueueCount(), 0u);
    EXPECT_EQ(r.Start("Musterhaus"), EventMemoryReader::StartResult::Requested);
    ASSERT_EQ(link.QueueCount(), 1u);
    EXPECT_EQ(Queued()[0][6], 0xF5);

    Feed(0xF5, {0x01, 0x2C, 0x01});
    EXPECT_EQ(r.Events(), 300);
    EXPECT_EQ(r.ProgressMaximum(), 30000);
    EXPECT_TRUE(r.Reading());
    FeedText(0xF5, {0, 0, 0x70, 0x00}, "Feuer 001/005");
    FeedText(0xF5, {0, 0, 0x70, 0x05}, "14:03 12.12.26");
    EXPECT_EQ(r.Progress(), 100);
    Feed(0xF5, {0, 0, 0xFF});
    EXPECT_FALSE(r.Reading());
    EXPECT_NE(r.Text().find("Musterhaus  "), std::string::npos);
    EXPECT_NE(r.Text().find(" 300\r\n"), std::string::npos);
    EXPECT_NE(r.Text().find(" 1\tFeuer 001/005"), std::string::npos);
    // AskOnClose stays true until MarkOffered.
    EXPECT_TRUE(r.AskOnClose());
    r.MarkOffered();
    EXPECT_FALSE(r.AskOnClose());
}

TEST_F(Records, EventMemoryStartSendsNothingWhileThePortIsClosed) {
    // With the port closed, Start reports PortClosed and nothing is queued.
    link.CloseLink();
    EventMemoryReader r(link, nullptr);
    EXPECT_EQ(r.Start("Musterhaus"), EventMemoryReader::StartResult::PortClosed);
    EXPECT_EQ(link.QueueCount(), 0u);
}

// The lists are filled one by one as zero-based indices. 05.03.2024 gives day 4, month 2 and year
// 23. Weekday 3 gives 2, while weekday 0 gives −1. A date or time in another form, or out of
// range, leaves only its own lists at −1.
TEST(PanelInfoTest, PcTimeFillsTheListsOneByOne) {
    struct Row {
        const char* what;
        const char* date;
        const char* time;
        int weekday;
        ClockSelection want;
    } rows[] = {
        {"leading zeros", "05.03.2024", "09:07:30", 3, {4, 2, 23, 2, 9, 7}},
        {"hour without leading zero", "05.03.2024", "9:07:30", 0, {4, 2, 23, -1, -1, -1}},
        {"date without dots", "05/03/2024", "23:59:00", 7, {-1, -1, -1, 6, 23, 59}},
        {"day out of range", "32.12.2099", "00:00:00", 0, {-1, 11, 98, -1, 0, 0}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SelectionFromPc(r.date, r.time, r.weekday, kNoClock), r.want) << r.what;
    }
}

// From indices {4, 2, 23, 2, 9, 7}: 0xC8 carries hour and minute, and 0xC9 carries year 24, month
// 3, day 5 and weekday 2, adding 1 except for the weekday. 0x79 follows last. Any list at −1 gives
// no commands.
TEST(PanelInfoTest, ClockCommandsNeedEveryList) {
    ClockSelection s = {4, 2, 23, 2, 9, 7};  // 5 Mar 2024, Wednesday, 09:07
    const auto c = ClockCommands(s);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].bytes[6], 0xC8);
    EXPECT_EQ(c[0].bytes[7], 9);
    EXPECT_EQ(c[0].bytes[8], 7);
    EXPECT_EQ(c[1].bytes[6], 0xC9);
    EXPECT_EQ((std::vector<int>{c[1].bytes[7], c[1].bytes[8], c[1].bytes[9], c[1].bytes[10]}),
              (std::vector<int>{24, 3, 5, 2}))
        << "Wednesday goes out as weekday 2";
    EXPECT_EQ(c[2].bytes[6], 0x79);
    s[kMinute] = -1;
    EXPECT_TRUE(ClockCommands(s).empty());
}

TEST(PanelInfoTest, OpeningAsksForTheVersionOnlyWhileUnknown) {
    auto codes = [](const std::string& v) {
        std::vector<int> out;
        for (const auto& c : OpeningRequests(v)) out.push_back(c.bytes[6]);
        return out;
    };
    // The version request 0x70 is added in front only while the version reads "0.0".
    EXPECT_EQ(codes("0.0"), (std::vector<int>{0x70, 0x73, 0x70, 0x38, 0x39, 0x79, 0x78}));
    EXPECT_EQ(codes("4.2"), (std::vector<int>{0x73, 0x70, 0x38, 0x39, 0x79, 0x78}));
    std::vector<int> del;
    for (const auto& c : EventMemoryDeleteCommands()) del.push_back(c.bytes[6]);
    EXPECT_EQ(del, (std::vector<int>{0x15, 0x13, 0x10}));
}

// Without a year, date and weekday stay −1 while the time is selected. With one, each value
// becomes a zero-based index: 26 → 25, 12 → 11, weekday 6 → 5.
TEST(PanelInfoTest, PanelClockSelectsDateOnlyWithAYear) {
    link::PanelClockValue c;
    c.hour = 14;
    c.minute = 3;
    EXPECT_EQ(SelectionFromPanel(c, kNoClock), (ClockSelection{-1, -1, -1, -1, 14, 3}));
    c.year = 26;
    c.month = 12;
    c.day = 12;
    c.weekday = 6;
    EXPECT_EQ(SelectionFromPanel(c, kNoClock), (ClockSelection{11, 11, 25, 5, 14, 3}));
}

TEST(RtfTest, TextBecomesParagraphsTabsAndEscapes) {
    const std::string rtf = RtfDocument("a\tb\r\nc{d}\\\nÄ€\xE2\x82\xAC\r\nΩ");
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf.find("a\\tab b\\par\nc\\{d\\}\\\\\\par\n\\'c4\\'80\\'80\\par\n\\u937?"),
              std::string::npos)
        << rtf;
    EXPECT_EQ(rtf.back(), '\n');
}

}  // namespace
}  // namespace merlux::service
