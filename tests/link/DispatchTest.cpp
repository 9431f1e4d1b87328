// The dispatcher: the initialisation handshake from connect to online, the rows that
// answer or keep values, and the file check.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "Recorder.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::link::test {
namespace {

// Every test starts connected, with the recorder subscribed, an empty queue and nothing left in
// the fake host, so the assertions see only what the test's own telegrams cause.
class LinkDispatch : public merlux::testing::LangTextsTest {
  protected:
    // inst and host are declared before link, so they are constructed first and link is handed
    // objects that already exist.
    LinkDispatch() : link(host, inst) {
        // The file check compares this path with the panel's file name; groupBase 1 makes shown
        // group numbers equal to indices.
        inst.filePath = "/home/tech/Anlagen/anlage1.big";
        inst.groupBase = 1;
        link.Subscribe(&rec);
        EXPECT_EQ(link.ConnectButton(), ConnectOutcome::Connected);
        // Connecting queues and writes telegrams of its own; dropping them keeps QueuedCodes and
        // host.Take to each test's effects.
        link.ClearQueue();
        host.Take();
    }
    // A panel telegram that needs no acknowledgement telegram (destination 0x50).
    void Feed(uint8_t code, std::vector<uint8_t> params = {}, uint8_t length = 0x0F) {
        // Parameters start at byte 8, so {0, 0, 0xFF} sets byte 10 to 0xFF.
        link.BytesReceived(PanelTelegram(length, 0x50, code, std::move(params)));
    }
    // Byte 7 (index 6), the code, of each queued telegram in queue order.
    std::vector<uint8_t> QueuedCodes() const {
        std::vector<uint8_t> codes;
        for (size_t i = 0; i < link.QueueCount(); ++i) codes.push_back(link.Queue().At(i)[6]);
        return codes;
    }
    // The handshake of HandshakeFromConnectToOnline without its time telegram: date, then steps 2,
    // 3 and 4, after which the queue and the host output are emptied.
    void GoOnline() {
        Feed(0x79, {26, 12, 12, 6});
        Feed(0x10, {0, 0, 1});
        Feed(0x13, {0, 0, 1});
        Feed(0x15, {0, 0, 0xFF});
        ASSERT_TRUE(link.PanelOnline());
        link.ClearQueue();
        host.Take();
    }

    FixedInstallation inst;
    FakeHost host;
    PanelLink link;
    Recorder rec;
};

TEST_F(LinkDispatch, HandshakeFromConnectToOnline) {
    // The time telegram alone starts the pending initialisation but queues nothing; host.Take
    // drops what the link wrote in reply.
    Feed(0x78, {14, 3});
    host.Take();
    EXPECT_TRUE(link.InitPending());
    EXPECT_TRUE(QueuedCodes().empty());
    EXPECT_EQ(rec.initWindows.back().timeLabel, "14:03");

    // The date label reads byte 10, byte 9, byte 8: {26, 12, 12, 6} gives 12.12.26.
    Feed(0x79, {26, 12, 12, 6});
    EXPECT_EQ(host.Take(), (Bytes{kDateHandled, kAck})) << "0x04 goes before the 0x01";
    EXPECT_EQ(QueuedCodes(), std::vector<uint8_t>{0x11});
    EXPECT_EQ(rec.initWindows.back().dateLabel, "12.12.26");

    Feed(0x10, {0, 0, 1});  // step 2
    // Step 2 adds three 0x12 telegrams behind the 0x11 still queued, stamped from sequence 0 on.
    EXPECT_EQ(QueuedCodes(), (std::vector<uint8_t>{0x11, 0x12, 0x12, 0x12}));
    EXPECT_EQ(link.Queue().At(1)[4], 0) << "the sequence restarts at 0";
    EXPECT_EQ(link.Queue().At(2)[4], 1);
    const auto& w2 = rec.initWindows.back();
    EXPECT_EQ(w2.steps[0], StepMark::Done);
    EXPECT_EQ(w2.steps[1], StepMark::Current);

    Feed(0x13, {0, 0, 1});  // step 3
    // Three more telegrams behind the four of step 2.
    EXPECT_EQ(link.QueueCount(), 7u);
    EXPECT_EQ(rec.initWindows.back().steps[2], StepMark::Current);
    EXPECT_FALSE(link.PanelOnline());

    Feed(0x15, {0, 0, 0xFF});  // step 4
    EXPECT_TRUE(link.PanelOnline());
    EXPECT_FALSE(link.InitPending());
    EXPECT_EQ(link.State(), LinkState::Online);
    // The seven earlier telegrams are gone; source 0x10 at index 1 tells the cyclic version
    // request from VersionRequest, whose source is 0x60 in the builder table.
    ASSERT_EQ(QueuedCodes(), (std::vector<uint8_t>{0x10, 0x70, 0x73}));
    EXPECT_EQ(link.Queue().At(1)[2], 0x10) << "the cyclic version request";
    EXPECT_EQ(link.Queue().At(2)[7], 0) << "alarm counter of the whole panel";
    EXPECT_EQ(rec.initWindows.back().steps[3], StepMark::Current);
    EXPECT_TRUE(rec.initWindows.back().open);

    // Online came with step 4, but the window stays open with step 4 current until this LED
    // telegram.
    Feed(0x69);  // the first LED telegram closes the window
    EXPECT_FALSE(rec.initWindows.back().open);
    EXPECT_EQ(rec.initWindows.back().steps[3], StepMark::Done);
    EXPECT_EQ(rec.states.back(), LinkState::Online);
}

// After 0x1E a step telegram is ignored; only a new date restarts the handshake, again with 0x11.
TEST_F(LinkDispatch, Code1EAbandonsTheHandshakeUntilTheNextDate) {
    Feed(0x78, {8, 0});
    Feed(0x1E);
    EXPECT_FALSE(link.InitPending());
    Feed(0x10, {0, 0, 1});
    EXPECT_TRUE(QueuedCodes().empty()) << "no step 2 without a pending initialisation";
    Feed(0x79, {26, 1, 1, 1});
    EXPECT_TRUE(link.InitPending());
    EXPECT_EQ(QueuedCodes(), std::vector<uint8_t>{0x11});
}

TEST_F(LinkDispatch, RowsThatQueueAnswers) {
    struct Case {
        const char* what;
        bool online;
        uint8_t code;
        std::vector<uint8_t> params;
        std::vector<uint8_t> queued;
    } cases[] = {
        {"0x10 with byte 10 = FF, offline", false, 0x10, {0, 0, 0xFF}, {0x13, 0x15}},
        {"0x10 with byte 10 = FF, online", true, 0x10, {0, 0, 0xFF}, {0x13, 0x15}},
        {"0x13 with byte 10 = 1 while online", true, 0x13, {0, 0, 1}, {0x13}},
        {"0x13 with byte 10 = 2 while online", true, 0x13, {0, 0, 2}, {}},
        {"version telegram", true, 0x70, {0, 0}, {0x70}},
        {"date while online", true, 0x79, {26, 1, 2, 3}, {}},
        {"unknown code 0xDE", true, 0xDE, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoOnline runs once, at the first online case, so the offline case has to stay first.
        if (c.online && !link.PanelOnline()) GoOnline();
        link.ClearQueue();
        Feed(c.code, c.params);
        EXPECT_EQ(QueuedCodes(), c.queued);
    }
    // The answers to 0x10 carry byte 10 = 0xFF each.
    link.ClearQueue();
    Feed(0x10, {0, 0, 0xFF});
    // Index 9 is byte 10 of each queued answer.
    EXPECT_EQ(link.Queue().At(0)[9], 0xFF);
    EXPECT_EQ(link.Queue().At(1)[9], 0xFF);
}

TEST_F(LinkDispatch, DateWhileOnlineWritesDateHandledAndQueuesNothing) {
    GoOnline();
    Feed(0x79, {26, 2, 3, 4});
    EXPECT_EQ(host.Take(), (Bytes{kDateHandled, kAck}));
    EXPECT_TRUE(link.Queue().Empty());
    // No time telegram has come since connecting, so the time shows --:--; {26, 2, 3, 4} gives
    // 03.02.26.
    EXPECT_EQ(PanelValueText(link.Values(), PanelValue::PanelClock), "--:-- 03.02.26");
}

TEST_F(LinkDispatch, VersionWithByte8ZeroKeepsTheOldText) {
    // Version text is byte 8, a dot and byte 9; a byte 8 of 0 leaves the text alone, yet every
    // version telegram still queues a new request.
    Feed(0x70, {3, 14});
    EXPECT_EQ(link.Values().cpuVersionText, "3.14");
    EXPECT_EQ(rec.initWindows.back().versionLabel, "3.14");
    Feed(0x70, {0, 9});
    EXPECT_EQ(link.Values().cpuVersionText, "3.14");
    EXPECT_EQ(QueuedCodes(), (std::vector<uint8_t>{0x70, 0x70}));
}

TEST_F(LinkDispatch, KeptValues) {
    // The same code brings date and time; the fourth parameter, 1 or 2 here, is what differs, and
    // {5, 3, 24} reads 05.03.24 while {9, 7} reads 09:07.
    Feed(0x39, {5, 3, 24, 1});
    Feed(0x39, {9, 7, 0, 2});
    EXPECT_EQ(link.Values().progDateText, "05.03.24");
    EXPECT_EQ(link.Values().progTimeText, "09:07");
    // 300 is byte 9 plus byte 10, 200 + 100.
    Feed(0x73, {0, 200, 100});
    EXPECT_EQ(link.Values().panelAlarmCount, 300);
    EXPECT_TRUE(rec.Has("value PanelAlarmCount 0"));
    // Text starts at byte 12; '-' and 0x81 are dropped from it, leaving "Ab 9!Z".
    Feed(0xF9, {10, 0, 0, 0, 'A', '-', 'b', ' ', '9', '!', 0x81, 'Z'}, 0x23);
    EXPECT_EQ(link.Values().panelTexts[10], "Ab 9!Z");
    Feed(0xF9, {10, 0, 0, 0, 'x'}, 0x23);
    EXPECT_EQ(link.Values().panelTexts[10], "Ab 9!Zx") << "panel texts only grow";
    Feed(0xF9, {11, 0, 0, 0, 'x'}, 0x23);  // no text 11: ignored
    link.ConnectButton();                  // the connect button empties them
    EXPECT_TRUE(link.Values().panelTexts[10].empty());
}

TEST_F(LinkDispatch, ElementStateAndPrinterOutput) {
    LangTexts().Set(1037, "Feuer");
    // With base 10, group index 3 is shown as 12 (3 + 10 − 1).
    inst.groupBase = 10;
    Feed(0x62, {3, 120, 0x41});
    Feed(0x62, {3, 5, 0x99});
    Feed(0x62, {3, 0, 0x41});
    EXPECT_TRUE(rec.Has("element 012/120 'Feuer'"));
    EXPECT_TRUE(rec.Has("element 012/005 ''"));
    // Element 0 records nothing, hence two entries; state 0x99 has no text and records an empty
    // one.
    EXPECT_EQ(rec.CountPrefix("element"), 2u);

    Feed(0xB1, {0, 0, 0, 'x'}, 0x23);  // no printout running: ignored
    EXPECT_EQ(rec.CountPrefix("printer"), 0u);
    // 0xB0 with 2 starts a printout; the first byte of each 0xB1 line counts down to 1, after
    // which the dashed separator is recorded and no lines are left.
    Feed(0xB0, {2});
    std::vector<uint8_t> line(24, ' ');
    line[0] = 2;
    line[4] = 'G';
    line[5] = 0x1E;  // the panel's own ä
    Feed(0xB1, line, 0x23);
    line[0] = 1;
    Feed(0xB1, line, 0x23);
    // Twenty characters from byte 12 on: G, ä and 18 spaces.
    EXPECT_TRUE(rec.Has("printer '" + std::string("Gä") + std::string(18, ' ') + "'"));
    EXPECT_TRUE(rec.Has("printer '" + std::string(45, '-') + "\n'"));
    EXPECT_EQ(link.Values().printerLinesLeft, 0);
}

TEST_F(LinkDispatch, EventMemoryAnnouncesItsCountAndNumbersItsEvents) {
    struct Events : LinkObserver {
        long count = -1;
        std::string text;
        void EventMemoryStart(long n) override { count = n; }
        void EventMemoryText(const std::string& t, long) override { text += t; }
    } ev;
    link.Subscribe(&ev);
    // Bytes 8 and 9 are the count, high byte first: 0x012C is 300.
    Feed(0xF5, {0x01, 0x2C, 0x01});
    EXPECT_EQ(ev.count, 300);
    std::vector<uint8_t> frag(24, ' ');
    frag[2] = 0x70;
    frag[3] = 0x00;
    frag[4] = 'A';
    Feed(0xF5, frag, 0x23);
    frag[3] = 0x01;
    Feed(0xF5, frag, 0x23);
    // The fragment with byte 11 = 0 opens a line numbered 1; the one with byte 11 = 1 continues it
    // and ends the line, and the counter ends at 2.
    EXPECT_EQ(ev.text, "\n 1\tA" + std::string(19, ' ') + "\tA" + std::string(19, ' ') + "\n");
    EXPECT_EQ(link.Values().eventCounter, 2);
}

// The panel's 8-byte name loses its trailing space; a path matches when its base name equals that
// name in any case and with either slash style, ending in .big, while a .bak file, another name or
// no file warns.
TEST_F(LinkDispatch, FileCheck) {
    struct Case {
        std::string loaded;
        std::string panelName;  // 8 bytes as the panel sends them
        bool warns;
    } cases[] = {
        {"/home/tech/Anlagen/anlage1.big", "ANLAGE1 ", false},
        {"C:\\Anlagen\\ANLAGE1.BIG", "ANLAGE1 ", false},
        {"/home/tech/anlage2.bak", "ANLAGE1 ", true},
        {"/home/tech/anlage1.bak", "ANLAGE1 ", true},
        {"", "ANLAGE1 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        inst.filePath = c.loaded;
        rec.mismatches.clear();
        // Bytes 8 and 9 give the program version 4.2; the name starts at byte 12.
        std::vector<uint8_t> p{4, 2, 0, 0};
        p.insert(p.end(), c.panelName.begin(), c.panelName.end());
        Feed(0xF3, p, 0x23);
        EXPECT_EQ(link.Values().panelFileName, "ANLAGE1");
        EXPECT_EQ(link.Values().progVersionText, "4.2");
        ASSERT_EQ(rec.mismatches.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(rec.mismatches[0].caption, "Dateidifferenz!");
            if (c.loaded.empty()) {
                // With no file loaded the warning text names the file to load.
                EXPECT_NE(rec.mismatches[0].text.find("(ANLAGE1.big), und wiederholen"),
                          std::string::npos);
            } else {
                EXPECT_NE(rec.mismatches[0].details.find(c.loaded), std::string::npos);
                EXPECT_NE(rec.mismatches[0].details.find("ANLAGE1.big"), std::string::npos);
            }
        }
    }
    GoOnline();
    rec.mismatches.clear();
    inst.filePath = "/x/other.big";
    Feed(0xF3, {4, 2, 0, 0, 'A', 'B'}, 0x23);
    EXPECT_TRUE(rec.mismatches.empty()) << "checked only while not online";
}

TEST_F(LinkDispatch, CustomerTextOfAnElementAsksPart2Again) {
    struct Texts : LinkObserver {
        std::string whole;
        void CustomerTextRead(const std::string& a, const std::string& b) override {
            whole = a + b;
        }
    } texts;
    link.Subscribe(&texts);
    // Both halves are asked for at once.
    link.RequestCustomerText(3, 17);
    ASSERT_EQ(QueuedCodes(), (std::vector<uint8_t>{0x77, 0x77}));
    link.ClearQueue();
    std::vector<uint8_t> half(24, ' ');
    half[0] = 3;
    half[1] = 17;
    half[2] = 3;
    half[3] = 1;
    half[4] = 'E';
    // Part 1 of an element's text asks for part 2 once more, with byte 11 = 2.
    Feed(0xF0, half, 0x23);
    ASSERT_EQ(QueuedCodes(), std::vector<uint8_t>{0x77});
    EXPECT_EQ(link.Queue().At(0)[10], 2);
    half[3] = 2;
    half[4] = 0x94;  // OEM ö
    Feed(0xF0, half, 0x23);
    // The two 20-character halves joined, with 0x94 arriving as ö.
    EXPECT_EQ(texts.whole, "E" + std::string(19, ' ') + "ö" + std::string(19, ' '));

    link.ClearQueue();
    link.RequestCustomerText(4, kCustomerTextControl);
    link.ClearQueue();
    half[3] = 1;
    Feed(0xF0, half, 0x23);
    EXPECT_TRUE(link.Queue().Empty()) << "only an element's text asks again";
}

TEST_F(LinkDispatch, SwitchAllAnswerIsAnnouncedWithItsState) {
    struct Answers : LinkObserver {
        std::vector<uint8_t> seen;
        void ControlsSwitchAllAnswer(uint8_t state) override { seen.push_back(state); }
    } answers;
    link.Subscribe(&answers);
    // States 0x01, 0xFE and 0x02 in byte 10 are announced; 0x07 is dropped.
    Feed(0xFD, {0, 0, 0x01});
    Feed(0xFD, {0, 0, 0xFE});
    Feed(0xFD, {0, 0, 0x02});
    Feed(0xFD, {0, 0, 0x07});
    EXPECT_EQ(answers.seen, (std::vector<uint8_t>{0x01, 0xFE, 0x02}));
}

TEST_F(LinkDispatch, ServiceTelegramsGoToTheServiceSinkOnlyWhenWanted) {
    struct Sink : ServiceTelegramSink {
        std::vector<std::string> seen;
        void ServiceTelegramArrived(ServiceTelegram kind, std::span<const uint8_t> t) override {
            // ByteAt counts from 1, so byte 7 is the code: 0x6F shows as 111 and 0x14 as 20.
            seen.push_back(std::string(ServiceTelegramName(kind)) + " " +
                           std::to_string(ByteAt(t, 7)));
        }
    } sink;
    link.SetServiceSink(&sink);
    Feed(0x6F, {1, 2, 3});
    Feed(0x14);
    EXPECT_TRUE(sink.seen.empty()) << "neither quiescent values nor a read-out are wanted";
    link.SetQuiescentValuesWanted(true);
    link.SetLineReadoutRunning(true);
    Feed(0x6F, {1, 2, 3});
    Feed(0x14);
    EXPECT_EQ(sink.seen, std::vector<std::string>{"quiescent-value 111"})
        << "line read-out progress needs an online panel";
    GoOnline();
    sink.seen.clear();
    // Once online, each of the six codes is forwarded in arrival order.
    Feed(0x14);
    Feed(0xF7, {}, 0x23);
    Feed(0xF8, {}, 0x23);
    Feed(0xB9);
    Feed(0x2A);
    Feed(0x69);
    EXPECT_EQ(sink.seen, (std::vector<std::string>{"line-readout-progress 20", "display-fill 247",
                                                   "display-text 248", "access-reply 185",
                                                   "line-readout-element 42", "leds 105"}));
    // They are answers for the service windows: the state tree and the messages stay as
    // they are.
    EXPECT_EQ(rec.CountPrefix("add "), 0u);
    EXPECT_EQ(rec.CountPrefix("remove "), 0u);
    EXPECT_TRUE(rec.messages.empty());
}

}  // namespace
}  // namespace merlux::link::test
