// The name table that the traffic lines and the capture dissector share: every command
// builder's telegram carries its builder's name, panel telegrams read as the dispatcher
// takes them, and line bytes split into control bytes and telegrams as the receive routine
// splits them.
#include <gtest/gtest.h>

#include "link/Commands.h"
#include "link/Telegram.h"
#include "link/TelegramNames.h"

namespace merlux::link {
namespace {

// Appends a zero byte and passes the whole telegram to SetChecksum, so callers give every byte but
// the last.
Bytes Telegram(Bytes head) {
    head.push_back(0);
    SetChecksum(head);
    return head;
}

// A 15-byte panel telegram: code, bytes 8 to 10, the rest 0.
Bytes Panel(uint8_t code, uint8_t b8, uint8_t b9, uint8_t b10) {
    // Fourteen bytes are given and one is appended, making 15; counting from 1, the code sits at
    // byte 7 and b8 to b10 at bytes 8 to 10.
    return Telegram({0x0F, 0x10, 0x50, 2, 9, 0, code, b8, b9, b10, 0, 0, 0, 0});
}

// Every builder's telegram is stamped with sequence 7 and viewed as sent by the PC; its name,
// length, checksum and sequence must all read back.
TEST(TelegramNames, EveryBuilderCarriesItsName) {
    const std::pair<const char*, CommandTelegram> rows[] = {
        {"InitRequest", InitRequest()},
        {"InitPhase2A", InitPhase2A()},
        {"InitPhase2B", InitPhase2B()},
        {"InitPhase2C", InitPhase2C()},
        {"InitPhase3A", InitPhase3A()},
        {"InitPhase3B", InitPhase3B()},
        {"InitPhase3C", InitPhase3C()},
        {"InitComplete", InitComplete()},
        {"VersionRequest", VersionRequest()},
        {"VersionRequestCyclic", VersionRequestCyclic()},
        {"VersionRequestFront", VersionRequestFront()},
        {"Command38", Command38()},
        {"ProgrammingDateRequest", ProgrammingDateRequest()},
        {"TimeRequest", TimeRequest()},
        {"DateRequest", DateRequest()},
        {"SetTime", SetTime(10, 5)},
        {"SetDate", SetDate(26, 12, 31, 6)},
        {"AlarmCounter", AlarmCounter(0, false)},
        {"EventMemoryRead", EventMemoryRead()},
        {"Command10", Command10()},
        {"Command13", Command13(true)},  // byte 10 = 1 like InitPhase3A, another source
        {"Command13", Command13(false)},
        {"Command15", Command15(true)},
        {"QuiescentValue", QuiescentValue(true, 3, 4)},
        {"CustomerTextRequest", CustomerTextRequest(1, 3, 4)},
        {"CustomerTextWrite", CustomerTextWrite(2, 3, 4, "abc")},
        {"LineReadout", LineReadout(12, 4)},
        {"ActivateOutput", ActivateOutput(true, ObjectKind::AlarmDevice, 2)},
        {"SwitchOutput", SwitchOutput(false, ObjectKind::Control, 2)},  // 0xB2 in 15 bytes
        {"BuzzerOff", BuzzerOff()},
        {"KeyPress", KeyPress(43)},
        {"AccessUnlock", AccessUnlock()},
        {"AccessLock", AccessLock()},
        {"GroupSwitch", GroupSwitch(12, false)},
        {"ElementSwitch", ElementSwitch(12, 3, true)},
        {"GroupInspection", GroupInspection(12, true)},
        {"ElementInspection", ElementInspection(12, 3, false)},
        {"TestAlarm", TestAlarm(12, 3)},
        {"ElementStateRequest", ElementStateRequest(12, 3)},
        {"SwitchAll", SwitchAll(ObjectKind::Control, false)},
    };
    for (const auto& [name, command] : rows) {
        // The same sequence number for every row lets one expected value check that Stamp placed
        // it where ViewTelegram reads it.
        const Bytes t = Stamp(command, 7);
        const TelegramView v = ViewTelegram(Sender::Pc, t);
        EXPECT_EQ(v.name, name) << HexList(t);
        EXPECT_TRUE(v.lengthGood && v.checksumGood) << name;
        EXPECT_EQ(v.sequence, 7) << name;
    }
    // The same code from the panel means something else.
    EXPECT_EQ(TelegramNameOf(Sender::Panel, Stamp(GroupSwitch(12, false), 1)), "Abschaltung");
}

TEST(TelegramNames, PanelTelegramsByWhatTheyReport) {
    struct Case {
        const char* what;
        Bytes telegram;
        std::string name;
        std::optional<int> group, element, number, state;
        std::string stateName;
    };
    // A short name for nullopt keeps the table rows on one line each.
    const std::nullopt_t no = std::nullopt;
    const Case cases[] = {
        {"fire", Panel(0x80, 12, 5, 0x01), "Feuer", 12, 5, no, 1, "kommt"},
        {"fire reset", Panel(0x86, 12, 5, 0xFF), "Feuer", 12, 5, no, 0xFF, "geht"},
        {"group off", Panel(0xB2, 2, 0, 0xFE), "Abschaltung", 2, no, no, 0xFE, "ab"},
        {"element on", Panel(0xB2, 2, 7, 0x02), "Abschaltung", 2, 7, no, 2, "ein"},
        {"control off: byte 8 no group", Panel(0xB2, 4, 0xFE, 0xFE), "Abschaltung", no, no, 4, 0xFE,
         "ab"},
        {"activation of an alarm device", Panel(0x83, 3, 0xFD, 0x01), "Auslösung", no, no, 3, 1,
         "kommt"},
        {"group state", Panel(0x63, 9, 0, 0x11), "Group state", 9, no, no, 0x11, "Inspektion"},
        {"unnamed state", Panel(0x80, 1, 1, 0x42), "Feuer", 1, 1, no, 0x42, ""},
        {"display text", Panel(0xF8, 1, 2, 3), "Display text", no, no, no, no, ""},
        {"unknown code", Panel(0x5A, 1, 2, 3), "", no, no, no, no, ""},
    };
    // Every case is built by Panel with a good checksum, so it must view as good; the case's label
    // names the failing row.
    for (const Case& c : cases) {
        const TelegramView v = ViewTelegram(Sender::Panel, c.telegram);
        EXPECT_EQ(v.name, c.name) << c.what;
        EXPECT_EQ(v.groupIndex, c.group) << c.what;
        EXPECT_EQ(v.element, c.element) << c.what;
        EXPECT_EQ(v.objectNumber, c.number) << c.what;
        EXPECT_EQ(v.state, c.state) << c.what;
        EXPECT_EQ(v.stateName, c.stateName) << c.what;
        EXPECT_TRUE(v.checksumGood) << c.what;
    }
}

TEST(TelegramNames, FrameFaultsAndTheAcknowledgementTelegram) {
    Bytes fire = Panel(0x80, 12, 5, 0x01);
    // The acknowledgement built for the fire telegram, viewed as sent by the PC, carries the
    // shared acknowledgement name and no code.
    const TelegramView ack = ViewTelegram(Sender::Pc, AckTelegramFor(fire));
    EXPECT_EQ(ack.name, kAckTelegramName);
    EXPECT_FALSE(ack.code);
    EXPECT_TRUE(ack.checksumGood);

    // Flipping bits in the last byte breaks only the checksum; the length still fits and the code
    // is still named.
    fire.back() ^= 0x5A;
    const TelegramView bad = ViewTelegram(Sender::Panel, fire);
    EXPECT_TRUE(bad.lengthGood);
    EXPECT_FALSE(bad.checksumGood);
    EXPECT_EQ(bad.name, "Feuer") << "a wrong checksum still names the code";

    // Nine bytes end before byte 10, so the view reports a bad length and a bad checksum and reads
    // no object.
    const Bytes cut(fire.begin(), fire.begin() + 9);
    const TelegramView shortView = ViewTelegram(Sender::Panel, cut);
    EXPECT_FALSE(shortView.lengthGood);
    EXPECT_FALSE(shortView.checksumGood);
    EXPECT_FALSE(shortView.groupIndex) << "no object read from a telegram cut before byte 10";
}

// The same byte has different names depending on who sends it; a null pointer means that sender
// has no name for it.
TEST(TelegramNames, ControlBytesByWhoSendsThem) {
    EXPECT_STREQ(ControlByteNameOf(Sender::Panel, kPoll), "Poll");
    EXPECT_STREQ(ControlByteNameOf(Sender::Pc, kPoll), "Nothing to send");
    EXPECT_STREQ(ControlByteNameOf(Sender::Pc, kDateHandled), "Date handled");
    EXPECT_EQ(ControlByteNameOf(Sender::Panel, kDateHandled), nullptr);
    EXPECT_EQ(ControlByteNameOf(Sender::Panel, 0x55), nullptr);
}

TEST(TelegramNames, LineBytesSplitAsTheReceiveRoutineReadsThem) {
    using P = LineSplitter::Piece;
    const Bytes fire = Panel(0x80, 12, 5, 0x01);
    LineSplitter s;
    // Times are in microseconds: 10'000 is the 10 ms between reads, and the timeout in
    // milliseconds is multiplied by 1000.
    int64_t t = 1'000'000;
    // A poll, then a telegram in two reads 10 ms apart: one telegram, when its end comes.
    Bytes first = {kPoll};
    first.insert(first.end(), fire.begin(), fire.begin() + 6);
    // The poll comes out at once as a control piece, while the six telegram bytes after it are
    // held back until the rest arrives.
    auto pieces = s.Feed(first, t);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].kind, P::Control);
    pieces = s.Feed(Bytes(fire.begin() + 6, fire.end()), t += 10'000);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].kind, P::Telegram);
    EXPECT_EQ(pieces[0].bytes, fire);

    // A telegram cut short: the next read after more than the inter-byte time-out finds it
    // incomplete and is itself read from the start again (a poll here).
    s.Feed(Bytes(fire.begin(), fire.begin() + 5), t += 10'000);
    // One microsecond past the inter-byte timeout, the five held bytes come out as Incomplete
    // before the new read is split on its own.
    pieces = s.Feed(Bytes{kPoll}, t += int64_t(InterByteTimeoutMs() + 1) * 1000);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].kind, P::Incomplete);
    EXPECT_EQ(pieces[0].bytes.size(), 5u);
    EXPECT_EQ(pieces[1].kind, P::Control);

    // Bytes that look like control bytes inside a telegram are its bytes.
    const Bytes withPolls = Panel(0x80, kPoll, kWantLine, kGrant);
    // Coming 1 ms after the previous read, the telegram is read from its start, so the
    // control-like values at bytes 8 to 10 stay inside it.
    pieces = s.Feed(withPolls, t += 1000);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].bytes, withPolls);
}

}  // namespace
}  // namespace merlux::link
