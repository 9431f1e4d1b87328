// The link engine: frame and checksum, poll/grant/acknowledge, the receive routine, the
// queue, the sequence counter, the watchdog and the connect and disconnect paths.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "Recorder.h"
#include "base/LangText.h"
#include "link/PanelLink.h"
#include "tests/support/LangTextsGuard.h"

namespace merlux::link::test {
namespace {

// Fixture: one PanelLink wired to a FakeHost and a fixed installation, with a Recorder subscribed
// to its notifications; the LangTextsTest base provides the LangTexts() table the tests fill with
// message texts.
class LinkEngine : public merlux::testing::LangTextsTest {
  protected:
    // Members are built in declaration order, so inst and host exist before link takes them;
    // Subscribe runs in the body, once every member, rec included, exists.
    LinkEngine() : link(host, inst) {
        // A non-empty file path is needed: ConnectWithoutFileIsRefused shows ConnectButton answers
        // NoFile when it is cleared.
        inst.filePath = "/data/ANLAGE1.BIG";
        link.Subscribe(&rec);
    }
    // Connects and drops what connecting wrote and queued.
    void ConnectEmpty() {
        // An ASSERT in a void helper returns only from this helper, so the calling test goes on
        // after a failed connect.
        ASSERT_EQ(link.ConnectButton(), ConnectOutcome::Connected);
        while (!link.Queue().Empty()) Transfer();
        // Discards the poll answer and the ten written telegrams, so each test's first Take sees
        // only its own writes.
        host.Take();
    }
    // One PC telegram through the line: the panel grants, then acknowledges.
    void Transfer() {
        // kGrant makes the link write the queue head; the head stays queued until kAck removes it.
        link.ByteReceived(kGrant);
        link.ByteReceived(kAck);
    }
    // Hands a whole received telegram to the link, which answers with kAck or kNak into
    // host.written.
    void Feed(const Bytes& b) { link.BytesReceived(b); }
    // Expected write of a single control byte, for comparing against host.Take().
    Bytes Written(uint8_t b) { return Bytes{b}; }

    FixedInstallation inst;
    FakeHost host;
    PanelLink link;
    Recorder rec;
};

// Checksum is the low byte of the sum of every byte before it: 0x0F+0x50+0x60+0x02+0x2A+0x00+0x70
// = 0x15B, so 0x5B.
TEST(LinkFrame, ChecksumExamples) {
    const Bytes t{0x0F, 0x50, 0x60, 0x02, 0x2A, 0x00, 0x70, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Checksum(t), 0x5B);
    // Panel telegram to the PC (0x10) from the panel (0x50), sequence 0x2A.
    const Bytes panel = PanelTelegram(0x0F, 0x10, 0x70, {}, 0x2A, 0x50);
    // The acknowledgement telegram is 7 bytes: destination and source swapped, class 0, the same
    // sequence, and checksum 0x07+0x50+0x10+0x2A = 0x91.
    EXPECT_EQ(AckTelegramFor(panel), (Bytes{0x07, 0x50, 0x10, 0x00, 0x2A, 0x00, 0x91}));
    // The monitor line is the time, the "->>>-" marker, then each byte as two hex digits and a
    // dash, ended by a line feed.
    EXPECT_EQ(MonitorLine("14:03:07", AckTelegramFor(panel)),
              "14:03:07->>>-07-50-10-00-2A-00-91-\n");
    // A 35-byte telegram's monitor line: 8 + 5 + 35 * 3 characters and the line feed.
    EXPECT_EQ(MonitorLine("14:03:07", Bytes(35, 0)).size(), 8u + 5 + 35 * 3 + 1);
}

// Telegrams whose last data byte is not zero and whose sums wrap, with the checksums
// worked out by hand: a sum that leaves out a byte, or a position, shows here.
TEST(LinkFrame, EveryByteBeforeTheChecksumCounts) {
    Bytes last34(35, 0xFF);
    last34[0] = 0x23;
    last34[33] = 0xFE;
    // Each row holds a telegram whose last byte is already right, and a label for failure
    // messages.
    const struct {
        Bytes telegram;  // the checksum byte as the panel expects it
        const char* what;
    } rows[] = {
        {{0x07, 0x50, 0x10, 0x02, 0x2A, 0xC3, 0x56}, "7 bytes, sum 0x156"},
        {{0x0F, 0x50, 0x60, 0x02, 0x2A, 0x00, 0x70, 0, 0, 0, 0, 0, 0, 0xFE, 0x59},
         "15 bytes, 0xFE last, sum 0x259"},
        {[&] {
             Bytes b = last34;
             // Bytes 0 to 33 sum to 0x23 + 32 × 0xFF + 0xFE = 0x2101, so the checksum byte is
             // 0x01.
             b[34] = 0x01;
             return b;
         }(),
         "35 bytes, sum 0x2101: wraps 33 times"},
    };
    for (const auto& r : rows) {
        const Bytes& t = r.telegram;
        // Computed from the bytes before the checksum, it must equal the stored last byte.
        EXPECT_EQ(Checksum(t), t.back()) << r.what;
        EXPECT_TRUE(ChecksumGood(t)) << r.what;
        // Zeroing the checksum and calling SetChecksum must give back the exact telegram.
        Bytes set = t;
        set.back() = 0;
        SetChecksum(set);
        EXPECT_EQ(set, t) << r.what;
        // One byte changed anywhere before the checksum, the length byte included, and the
        // telegram is bad.
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            Bytes changed = t;
            // Flipping the low bit moves the sum by one, which no 8-bit wrap cancels, so every
            // position, byte 0 (the length) included, must be in the sum.
            changed[i] ^= 0x01;
            EXPECT_FALSE(ChecksumGood(changed)) << r.what << ", byte " << i + 1;
        }
    }
}

TEST_F(LinkEngine, ATelegramWrongOnlyInItsLastDataByteIsRejected) {
    ConnectEmpty();
    // The version telegram "4.2", byte 14 = 0x07, checksum worked out by hand.
    const Bytes good{0x0F, 0x50, 0x50, 0x02, 0x2A, 0x00, 0x70, 0x04,
                     0x02, 0x00, 0x00, 0x00, 0x00, 0x07, 0x58};
    Bytes bad = good;
    // The good telegram sums to 0x158; changing 0x07 to 0x08 makes it 0x159 while the stored
    // checksum stays 0x58.
    bad[13] = 0x08;
    // A bad telegram is answered with the single byte kNak and counted.
    Feed(bad);
    EXPECT_EQ(host.Take(), Written(kNak));
    EXPECT_EQ(link.BadTelegramCount(), 1);
    // Not dispatched: the version text stays empty.
    EXPECT_TRUE(link.Values().cpuVersionText.empty());
    // The unchanged telegram is then accepted; its 0x04 and 0x02 in bytes 8 and 9 match the text
    // "4.2".
    Feed(good);
    EXPECT_EQ(host.Take(), Written(kAck));
    EXPECT_EQ(link.Values().cpuVersionText, "4.2");
}

TEST_F(LinkEngine, ConnectOpensWritesOnePollAnswerAndQueuesTheStartTelegramsTwice) {
    ASSERT_EQ(link.ConnectButton(), ConnectOutcome::Connected);
    // Connecting writes one kPoll byte as its poll answer, and nothing else yet.
    EXPECT_EQ(host.Take(), Written(kPoll));
    EXPECT_TRUE(host.Armed(LinkTimer::Watchdog));
    // The watchdog runs 12000 ms, the "12 s without a control byte" of
    // WatchdogKeepsALiveLinkAndStallsASilentOne.
    EXPECT_EQ(host.armed[LinkTimer::Watchdog], 12000);
    // Five start telegrams queued twice: the codes at byte 6 repeat with period 5, and byte 4
    // carries sequences 1 to 10 in queue order.
    ASSERT_EQ(link.Queue().QueueCount(), 10u);
    const uint8_t codes[] = {0x11, 0x70, 0x38, 0x39, 0x78};
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(link.Queue().At(i)[6], codes[i % 5]) << i;
        EXPECT_EQ(link.Queue().At(i)[4], i + 1) << "sequence of telegram " << i;
    }
    EXPECT_EQ(link.State(), LinkState::Open);
    EXPECT_TRUE(link.LinkAlive());
    // The init window opens with its first step marked current.
    ASSERT_FALSE(rec.initWindows.empty());
    EXPECT_TRUE(rec.initWindows.back().open);
    EXPECT_EQ(rec.initWindows.back().steps[0], StepMark::Current);
}

TEST_F(LinkEngine, PollAnswers) {
    ConnectEmpty();
    // Queue empty: nothing to send.
    link.ByteReceived(kPoll);
    // Nothing queued: the poll is answered with kPoll, leaving the line to the panel.
    EXPECT_EQ(host.Take(), Written(kPoll));
    // Telegrams waiting and PollYield clear: ask for the line.
    link.Send(TimeRequest());
    // Send leaves PollYield false, so the next poll asks for the line.
    EXPECT_FALSE(link.PollYield());
    link.ByteReceived(kPoll);
    EXPECT_EQ(host.Take(), Written(kWantLine));
    // The grant writes the head, which stays queued until the panel's 0x01.
    link.ByteReceived(kGrant);
    // The written bytes equal the head, still queued; the grant also sets PollYield.
    EXPECT_EQ(host.Take(), link.Queue().At(0));
    EXPECT_TRUE(link.PollYield());
    // Queued during the transfer, so one telegram remains after the acknowledge.
    link.Send(DateRequest());
    link.ByteReceived(kAck);
    EXPECT_EQ(link.Queue().QueueCount(), 1u);
    // First poll after a transfer lets the line pass even with telegrams waiting ...
    link.ByteReceived(kPoll);
    // With PollYield set, this poll is answered with kPoll and PollYield clears, so the panel gets
    // the line once between two PC transfers.
    EXPECT_EQ(host.Take(), Written(kPoll));
    EXPECT_FALSE(link.PollYield());
    // ... the next one asks for it.
    link.ByteReceived(kPoll);
    EXPECT_EQ(host.Take(), Written(kWantLine));
    // The panel wants to send: grant it and yield the next poll.
    link.ByteReceived(kWantLine);
    EXPECT_EQ(host.Take(), Written(kGrant));
    EXPECT_TRUE(link.PollYield());
}

TEST_F(LinkEngine, GrantAndAckOnEmptyQueueDoNothing) {
    ConnectEmpty();
    // With nothing queued, a grant writes nothing and an acknowledge removes nothing.
    link.ByteReceived(kGrant);
    link.ByteReceived(kAck);
    EXPECT_TRUE(host.Take().empty());
    EXPECT_TRUE(link.Queue().Empty());
}

TEST_F(LinkEngine, RejectionAsksAgainAndResendsTheSameHead) {
    ConnectEmpty();
    link.Send(TimeRequest());
    const Bytes head = link.Queue().At(0);
    // Each kNak is answered with kWantLine and the head stays queued, so every following grant
    // writes the identical bytes, sequence included.
    for (int round = 0; round < 3; ++round) {
        link.ByteReceived(kGrant);
        EXPECT_EQ(host.Take(), head);
        link.ByteReceived(kNak);
        EXPECT_EQ(host.Take(), Written(kWantLine));
    }
    EXPECT_EQ(link.Queue().QueueCount(), 1u);
    link.ByteReceived(kGrant);
    link.ByteReceived(kAck);
    EXPECT_TRUE(link.Queue().Empty());
    link.ByteReceived(kNak);  // nothing queued: no request for the line
    // Take collects the head written by the grant above; that nothing follows it shows the kNak on
    // an empty queue wrote nothing.
    EXPECT_EQ(host.Take(), head);
}

TEST_F(LinkEngine, HeadTelegramQueuedWhileAwaitingAckSurvivesTheAck) {
    ConnectEmpty();
    link.Send(TimeRequest());
    link.ByteReceived(kGrant);
    const Bytes written = host.Take();
    // BuzzerOff goes to the front of the queue, so the head is no longer the telegram already
    // written.
    link.Send(BuzzerOff());  // to the head, before the panel's 0x01 for the written one
    ASSERT_EQ(link.Queue().At(0)[6], 0xB0);
    // The acknowledge must remove the written telegram wherever it now stands; removing the head
    // would lose the BuzzerOff telegram and leave the written one queued.
    link.ByteReceived(kAck);
    ASSERT_EQ(link.Queue().QueueCount(), 1u);
    EXPECT_EQ(link.Queue().At(0)[6], 0xB0) << "the 0x01 removed the newcomer";
    EXPECT_NE(link.Queue().At(0), written);
}

TEST_F(LinkEngine, AckTelegramOnlyForConfirmed15ByteTelegrams) {
    ConnectEmpty();
    struct Case {
        Bytes telegram;
        bool ackTelegram;
    } cases[] = {
        {PanelTelegram(0x0F, 0x10, 0x90, {}, 0x33, 0x50), true},
        {PanelTelegram(0x0F, 0x50, 0x90, {}, 0x33, 0x10), false},
        {PanelTelegram(0x23, 0x10, 0x90, {}, 0x33, 0x50), false},
        {PanelTelegram(0x07, 0x10, 0x00, {}, 0x33, 0x50), false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case queued, so each count starts at zero.
        link.ClearQueue();
        Feed(c.telegram);
        // Every good telegram gets the kAck byte; only the 15-byte one to the PC (0x10) also
        // queues an acknowledgement telegram, and destination 0x50 or lengths 0x23 and 0x07 get
        // none.
        EXPECT_EQ(host.Take(), Written(kAck)) << HexList(c.telegram);
        ASSERT_EQ(link.Queue().QueueCount(), c.ackTelegram ? 1u : 0u) << HexList(c.telegram);
        if (c.ackTelegram) {
            // Sequence 0x33 is copied from the panel telegram; the checksum is 7 + 0x50 + 0x10 +
            // 0x33 = 0x9A, the other bytes being zero.
            EXPECT_EQ(link.Queue().At(0), (Bytes{0x07, 0x50, 0x10, 0x00, 0x33, 0x00,
                                                 static_cast<uint8_t>(7 + 0x50 + 0x10 + 0x33)}));
        }
    }
    // The ten start telegrams took sequences 1 to 10; the acknowledgement telegrams left the
    // counter at 11.
    EXPECT_EQ(link.TxSequence(), 11) << "acknowledgement telegrams take no sequence number";
}

TEST_F(LinkEngine, BadAndIncompleteTelegramsAreRejectedAndNotDispatched) {
    ConnectEmpty();
    // A 35-byte telegram whose checksum is inverted.
    Bytes bad = PanelTelegram(0x23, 0x10, 0x70, {4, 2});
    bad.back() ^= 0xFF;
    Feed(bad);
    EXPECT_EQ(host.Take(), Written(kNak));
    EXPECT_EQ(link.BadTelegramCount(), 1);
    EXPECT_TRUE(link.Values().cpuVersionText.empty());
    EXPECT_TRUE(link.Queue().Empty()) << "a bad version telegram must not be answered";

    // Bytes stop arriving: the inter-byte time-out rejects the telegram.
    const Bytes good = PanelTelegram(0x0F, 0x50, 0x70, {4, 2});
    // The first 9 of 15 bytes: the receiver waits for the rest and arms the inter-byte timer,
    // writing nothing yet.
    Feed(Bytes(good.begin(), good.begin() + 9));
    EXPECT_EQ(link.ReceiveState(), RxState::AwaitTelegramRest);
    EXPECT_EQ(host.armed[LinkTimer::InterByte], kInterByteTimeoutMs);
    EXPECT_TRUE(host.Take().empty());
    // The timer firing counts a second bad telegram, answers kNak, drops the partial bytes and
    // waits for a control byte again.
    link.TimerFired(LinkTimer::InterByte);
    EXPECT_EQ(host.Take(), Written(kNak));
    EXPECT_EQ(link.BadTelegramCount(), 2);
    EXPECT_EQ(link.ReceiveState(), RxState::AwaitControlByte);
    EXPECT_TRUE(link.RxBytes().empty());

    // A good one resets the count and is dispatched.
    Feed(good);
    EXPECT_EQ(host.Take(), Written(kAck));
    // One good telegram resets the count of bad ones in a row and stops the inter-byte timer.
    EXPECT_EQ(link.BadTelegramCount(), 0);
    EXPECT_EQ(link.Values().cpuVersionText, "4.2");
    EXPECT_FALSE(host.Armed(LinkTimer::InterByte));
}

TEST_F(LinkEngine, The129thBadTelegramInARowDropsTheHead) {
    ConnectEmpty();
    link.Send(TimeRequest());
    link.Send(DateRequest());
    Bytes bad = PanelTelegram(0x0F, 0x50, 0x90);
    bad.back() ^= 0x55;
    // 128 bad telegrams in a row only count up; the queue and the link error count are untouched.
    for (int i = 0; i < 128; ++i) Feed(bad);
    EXPECT_EQ(link.BadTelegramCount(), 128);
    EXPECT_EQ(link.Queue().QueueCount(), 2u);
    EXPECT_EQ(link.LinkErrorCount(), 0);
    // The 129th resets the bad count, counts one link error and drops the head, the TimeRequest,
    // leaving the DateRequest with code 0x79.
    Feed(bad);
    EXPECT_EQ(link.BadTelegramCount(), 0);
    EXPECT_EQ(link.LinkErrorCount(), 1);
    ASSERT_EQ(link.Queue().QueueCount(), 1u);
    EXPECT_EQ(link.Queue().At(0)[6], 0x79);
}

TEST_F(LinkEngine, SequenceRunsOneTo255AndWrapsToOne) {
    ConnectEmpty();
    // Starting at 1, telegram i carries sequence i up to 255.
    link.SetTxSequence(1);
    for (int i = 1; i <= 256; ++i) {
        link.Send(TimeRequest());
        link.ByteReceived(kGrant);
        const Bytes t = host.Take();
        link.ByteReceived(kAck);
        if (i == 255) {
            EXPECT_EQ(t[4], 255);
        }
        // After 255 the counter skips 0, so the 256th telegram carries 1.
        if (i == 256) {
            EXPECT_EQ(t[4], 1);
        }
        ASSERT_NE(t[4], 0) << "telegram " << i;
    }
}

TEST(LinkQueue, EndHeadPurgeAndLimit) {
    SendQueue q;
    // A telegram of length len, with len in byte 0 and tag in bytes 1 and 6.
    auto t = [](uint8_t len, uint8_t tag) {
        Bytes b(len, 0);
        b[0] = len;
        b[6 % len] = tag;
        b[1] = tag;
        return b;
    };
    q.QueueTelegram(t(15, 1));
    q.QueueTelegram(t(7, 2));
    q.QueueTelegram(t(15, 3));
    // Front insertion puts tag 4 ahead of tags 1, 2 and 3.
    q.QueueTelegramFront(t(15, 4));
    ASSERT_EQ(q.QueueCount(), 4u);
    EXPECT_EQ(q.At(0)[1], 4);
    EXPECT_EQ(q.At(1)[1], 1);
    EXPECT_EQ(q.At(3)[1], 3);
    // Only the 7-byte telegram, tag 2, goes; the others keep their order.
    q.PurgeAckTelegrams();
    ASSERT_EQ(q.QueueCount(), 3u);
    EXPECT_EQ(q.At(0)[1], 4);
    EXPECT_EQ(q.At(1)[1], 1);
    EXPECT_EQ(q.At(2)[1], 3);
    q.RemoveHead();
    EXPECT_EQ(q.At(0)[1], 1);
    q.ClearQueue();
    // RemoveHead on an empty queue leaves it empty.
    q.RemoveHead();
    EXPECT_TRUE(q.Empty());
    // The queue holds 600 telegrams; past that both QueueTelegram and QueueTelegramFront return
    // false and change nothing.
    for (int i = 0; i < 600; ++i) EXPECT_TRUE(q.QueueTelegram(t(15, 9)));
    EXPECT_FALSE(q.QueueTelegram(t(15, 10)));
    EXPECT_FALSE(q.QueueTelegramFront(t(15, 11)));
    EXPECT_EQ(q.QueueCount(), 600u);
    EXPECT_EQ(q.At(0)[1], 9);
    EXPECT_EQ(q.At(599)[1], 9);
}

TEST(LinkQueue, AckOfAPurgedTelegramRemovesNothing) {
    SendQueue q;
    Bytes ack(7, 0);
    ack[0] = 7;
    Bytes other(15, 0);
    other[0] = 15;
    q.QueueTelegram(ack);
    q.QueueTelegram(other);
    // The 7-byte head is written and awaits its acknowledgement.
    q.WriteHead();
    // Purging removes the written telegram itself.
    q.PurgeAckTelegrams();
    // The acknowledge must find its telegram gone and remove nothing, not the 15-byte one that was
    // never written.
    q.AcknowledgeWritten();
    EXPECT_EQ(q.QueueCount(), 1u) << "the unsent telegram was taken for the purged one";
}

TEST_F(LinkEngine, VersionTelegramOnABusyLinkPurgesAckTelegramsFirst) {
    ConnectEmpty();
    for (int i = 0; i < 12; ++i) {
        link.Send(TimeRequest());
        Feed(Panel15(0x90));  // each leaves a 7-byte acknowledgement telegram queued
    }
    // Twelve time requests interleaved with twelve acknowledgement telegrams.
    ASSERT_EQ(link.Queue().QueueCount(), 24u);
    // A version telegram arriving while 24 wait purges the 12 acknowledgement telegrams and puts
    // its answer (code 0x70) at the head: 12 + 1 = 13.
    Feed(PanelTelegram(0x0F, 0x50, 0x70, {3, 1}));
    ASSERT_EQ(link.Queue().QueueCount(), 13u);
    EXPECT_EQ(link.Queue().At(0)[6], 0x70);
    // The time requests (code 0x78) keep their order, so their sequence numbers rise by one from
    // index 1.
    for (size_t i = 1; i < 13; ++i) {
        EXPECT_EQ(link.Queue().At(i)[6], 0x78);
        EXPECT_EQ(link.Queue().At(i)[4], link.Queue().At(1)[4] + i - 1) << "order kept";
    }
}

TEST_F(LinkEngine, WatchdogKeepsALiveLinkAndStallsASilentOne) {
    ConnectEmpty();
    // Texts of the stall message, joined with a line feed.
    LangTexts().Set(1172, "Keine Verbindung");
    LangTexts().Set(1173, "zur Zentrale");
    link.ByteReceived(kPoll);
    // A control byte came since connecting, so the fire keeps the link alive and copies the
    // activity count into the last count.
    link.TimerFired(LinkTimer::Watchdog);
    EXPECT_TRUE(link.LinkAlive());
    EXPECT_EQ(link.LastActivityCount(), link.LinkActivityCount());
    link.TimerFired(LinkTimer::Watchdog);  // 12 s without a control byte
    // No control byte since the previous fire: the link stalls and the watchdog stays stopped.
    EXPECT_FALSE(link.LinkAlive());
    EXPECT_EQ(link.State(), LinkState::Stalled);
    EXPECT_FALSE(host.Armed(LinkTimer::Watchdog));
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_EQ(rec.messages.back(), "Keine Verbindung\nzur Zentrale");
    EXPECT_TRUE(host.portOpen) << "the port stays open";
    // A stalled link reads no telegram and answers none, but still answers polls.
    host.Take();
    // A good telegram is neither dispatched nor acknowledged while stalled; the Take before it
    // means only this poll's answer is compared.
    Feed(PanelTelegram(0x0F, 0x50, 0x70, {7, 7}));
    EXPECT_TRUE(link.Values().cpuVersionText.empty());
    link.ByteReceived(kPoll);
    EXPECT_EQ(host.Take(), Written(kPoll));
    // The connect button now runs the disconnect path.
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::Disconnecting);
}

TEST_F(LinkEngine, TrafficIsConfirmedByTheWatchdogUntilTheLinkStalls) {
    ConnectEmpty();
    // Connected, but not confirmed until a watchdog fire sees activity.
    EXPECT_FALSE(link.TrafficConfirmed());
    link.ByteReceived(kPoll);
    link.TimerFired(LinkTimer::Watchdog);
    EXPECT_TRUE(link.TrafficConfirmed());
    EXPECT_TRUE(rec.Has("traffic"));
    link.TimerFired(LinkTimer::Watchdog);
    EXPECT_FALSE(link.TrafficConfirmed()) << "stalled";
    // Disconnect and close, then connect again on the same link.
    link.ConnectButton();
    link.TimerFired(LinkTimer::Disconnect);
    ConnectEmpty();
    EXPECT_FALSE(link.TrafficConfirmed()) << "a new connection waits for the watchdog again";
}

TEST_F(LinkEngine, WatchdogCountersWrapAt256) {
    ConnectEmpty();
    // 300 polls take the activity counter past its wrap; after the fire both counts read 1 and the
    // link is still alive.
    for (int i = 0; i < 300; ++i) link.ByteReceived(kPoll);
    link.TimerFired(LinkTimer::Watchdog);
    EXPECT_EQ(link.LinkActivityCount(), 1);
    EXPECT_EQ(link.LastActivityCount(), 1);
    EXPECT_TRUE(link.LinkAlive());
}

TEST_F(LinkEngine, DisconnectSendsALastInitRequestThenClosesAfter500Ms) {
    ConnectEmpty();
    link.Send(TimeRequest());
    // Disconnecting queues one more start telegram (code 0x11) behind the waiting TimeRequest and
    // arms the Disconnect timer instead of closing at once.
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::Disconnecting);
    EXPECT_EQ(link.State(), LinkState::Closing);
    EXPECT_EQ(host.armed[LinkTimer::Disconnect], kDisconnectDelayMs);
    ASSERT_EQ(link.Queue().QueueCount(), 2u);
    EXPECT_EQ(link.Queue().At(1)[6], 0x11);
    // Only when the delay ends is the port closed, the queue emptied, the watchdog stopped and
    // Closed reported to observers.
    link.TimerFired(LinkTimer::Disconnect);
    EXPECT_FALSE(host.portOpen);
    EXPECT_EQ(link.State(), LinkState::Closed);
    EXPECT_FALSE(link.LinkAlive());
    EXPECT_FALSE(link.PanelOnline());
    EXPECT_TRUE(link.Queue().Empty());
    EXPECT_FALSE(host.Armed(LinkTimer::Watchdog));
    EXPECT_EQ(rec.states.back(), LinkState::Closed);
}

TEST_F(LinkEngine, OpenFailureReportsAndRequestsClose) {
    LangTexts().Set(1121, "Schnittstelle kann nicht geöffnet werden");
    host.openFails = true;
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::OpenFailed);
    EXPECT_TRUE(link.ConnectFailed());
    // The host's error text is kept and recorded; the message shown is text 1121.
    EXPECT_EQ(link.LastPortError(), "no such device");
    EXPECT_TRUE(rec.Has("port-open-failed no such device"));
    ASSERT_FALSE(rec.messages.empty());
    EXPECT_EQ(rec.messages.back(), "Schnittstelle kann nicht geöffnet werden");
    // A failed open also arms the Disconnect timer; its firing brings the link to Closed and
    // clears ConnectFailed.
    EXPECT_TRUE(host.Armed(LinkTimer::Disconnect));
    EXPECT_TRUE(host.Take().empty());
    link.TimerFired(LinkTimer::Disconnect);
    EXPECT_EQ(link.State(), LinkState::Closed);
    EXPECT_FALSE(link.ConnectFailed());
}

TEST_F(LinkEngine, ConnectingAgainWhileAFailedOpenIsClosingKeepsTheNewConnection) {
    host.openFails = true;
    // The failed open leaves the Disconnect timer armed.
    link.ConnectButton();
    host.openFails = false;
    // The second connect succeeds and stops the pending Disconnect timer.
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::Connected);
    EXPECT_FALSE(host.Armed(LinkTimer::Disconnect));
    link.TimerFired(LinkTimer::Disconnect);  // a tick already on its way changes nothing
    EXPECT_TRUE(host.portOpen);
    EXPECT_EQ(link.State(), LinkState::Open);
}

// A window that closes itself when the link closes leaves the observers while they are
// being told; the observer behind it must still hear of the close.
TEST_F(LinkEngine, AnObserverLeavingWhileNotifiedDoesNotSilenceTheNext) {
    struct Leaver : LinkObserver {
        PanelLink* link = nullptr;
        void LinkStateChanged(LinkState s) override {
            // Unsubscribes itself from inside the notification about Closed.
            if (s == LinkState::Closed) link->Unsubscribe(this);
        }
    } first;
    struct Listener : LinkObserver {
        std::vector<LinkState> states;
        void LinkStateChanged(LinkState s) override { states.push_back(s); }
    } second;
    // A link of its own, so the fixture's Recorder plays no part and the observers are subscribed
    // in the order first, then second.
    PanelLink own(host, inst);
    first.link = &own;
    own.Subscribe(&first);
    own.Subscribe(&second);
    ASSERT_EQ(own.ConnectButton(), ConnectOutcome::Connected);
    // The second press disconnects; the Disconnect timer's firing sends Closed.
    own.ConnectButton();
    own.TimerFired(LinkTimer::Disconnect);
    ASSERT_FALSE(second.states.empty());
    EXPECT_EQ(second.states.back(), LinkState::Closed);
    // The one that left hears nothing more; the other one still does.
    second.states.clear();
    ASSERT_EQ(own.ConnectButton(), ConnectOutcome::Connected);
    // Only second remains, and it hears exactly one Open on reconnecting.
    EXPECT_EQ(second.states, std::vector<LinkState>{LinkState::Open});
}

TEST(LinkObservers, LeavingAndJoiningDuringANotification) {
    struct Counter : LinkObserver {
        int calls = 0;
        void Activity(int, int) override { ++calls; }
    };
    Counter a, b, c, late;
    Observers list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    // b leaves while a is told, a leaves itself, and late joins: c is still told, late
    // only from the next notification on.
    list.Notify([&](LinkObserver& o) {
        o.Activity(0, 0);
        if (&o == &a) {
            list.Remove(&b);
            list.Remove(&a);
            list.Add(&late);
        }
    });
    // b was removed before its turn and gets no call; c, after it, still gets one; late, added
    // during the pass, waits for the next.
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(late.calls, 0);
    list.Notify([](LinkObserver& o) { o.Activity(0, 0); });
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(c.calls, 2);
    EXPECT_EQ(late.calls, 1);
}

TEST_F(LinkEngine, ConnectWithoutFileIsRefused) {
    LangTexts().Set(82, "Keine Datei geladen");
    inst.filePath.clear();
    // Refused before the port is opened, with text 82 as the only message.
    EXPECT_EQ(link.ConnectButton(), ConnectOutcome::NoFile);
    EXPECT_FALSE(host.portOpen);
    EXPECT_EQ(rec.messages, std::vector<std::string>{"Keine Datei geladen"});
}

}  // namespace
}  // namespace merlux::link::test
