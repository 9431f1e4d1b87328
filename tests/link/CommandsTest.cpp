// Every command builder, byte for byte: header, parameters, queue place, and the examples
// the panel documentation gives.
#include <gtest/gtest.h>

#include "FakeHost.h"
#include "link/Commands.h"
#include "link/PanelLink.h"

namespace merlux::link::test {
namespace {

// One expected telegram per builder: the header bytes, the non-zero parameters and the place the
// builder asks for in the send queue; every byte the row does not name must be zero.
struct Row {
    const char* name;
    CommandTelegram command;
    uint8_t length, destination, source, cls, code;
    std::vector<std::pair<int, uint8_t>> params;  // byte number (from 1), value
    QueuePlace place;
};

// Each row is expanded into a full expected telegram and compared with the builder's output
// stamped with sequence 0x42, so a stray byte, a wrong length or a wrong queue place fails under
// the builder's own name.
TEST(LinkCommands, EveryBuilderByteForByte) {
    // Short names so that most rows fit on one line.
    const QueuePlace E = QueuePlace::End, H = QueuePlace::Head, P = QueuePlace::HeadAfterPurge;
    // Lengths are 15 (0x0F) or 35 (0x23), and the length is also the telegram's first byte.
    const Row rows[] = {
        {"InitRequest", InitRequest(), 15, 0x50, 0x0F, 1, 0x11, {}, E},
        {"InitPhase2A", InitPhase2A(), 15, 0x50, 0x10, 1, 0x12, {{8, 1}}, E},
        {"InitPhase2B", InitPhase2B(), 15, 0x50, 0x10, 1, 0x12, {{8, 9}, {9, 2}}, E},
        {"InitPhase2C", InitPhase2C(), 15, 0x50, 0x10, 1, 0x12, {{8, 255}}, E},
        {"InitPhase3A", InitPhase3A(), 15, 0x50, 0x10, 1, 0x13, {{10, 1}}, E},
        {"InitPhase3B", InitPhase3B(), 15, 0x50, 0x10, 1, 0x13, {{9, 0xBE}, {10, 1}}, E},
        {"InitPhase3C", InitPhase3C(), 15, 0x50, 0x10, 1, 0x13, {{10, 255}}, E},
        {"InitComplete", InitComplete(), 15, 0x50, 0x10, 1, 0x10, {{10, 255}}, H},
        {"VersionRequest", VersionRequest(), 15, 0x50, 0x60, 2, 0x70, {}, E},
        {"VersionRequestCyclic",
         VersionRequestCyclic(),
         15,
         0x50,
         0x10,
         2,
         0x70,
         {{8, 9}, {9, 2}},
         P},
        {"VersionRequestFront", VersionRequestFront(), 15, 0x50, 0x10, 2, 0x70, {}, P},
        {"Command38", Command38(), 15, 0x50, 0x60, 2, 0x38, {}, E},
        {"ProgrammingDateRequest", ProgrammingDateRequest(), 15, 0x50, 0x60, 2, 0x39, {}, E},
        {"TimeRequest", TimeRequest(), 15, 0x50, 0x60, 2, 0x78, {{8, 1}}, E},
        {"DateRequest", DateRequest(), 15, 0x50, 0x60, 2, 0x79, {{8, 1}}, E},
        {"SetTime", SetTime(23, 59), 15, 0x50, 0x60, 2, 0xC8, {{8, 23}, {9, 59}}, E},
        {"SetDate",
         SetDate(26, 12, 31, 6),
         15,
         0x50,
         0x60,
         2,
         0xC9,
         {{8, 26}, {9, 12}, {10, 31}, {11, 6}},
         E},
        {"AlarmCounter read", AlarmCounter(0, false), 15, 0x50, 0x10, 2, 0x73, {{11, 1}}, E},
        {"AlarmCounter reset",
         AlarmCounter(7, true),
         15,
         0x50,
         0x10,
         2,
         0x73,
         {{8, 7}, {11, 2}},
         E},
        {"EventMemoryRead", EventMemoryRead(), 15, 0x50, 0x60, 2, 0xF5, {}, E},
        {"Command10", Command10(), 15, 0x50, 0x60, 2, 0x10, {{10, 255}}, E},
        {"Command13 on", Command13(true), 15, 0x50, 0x60, 2, 0x13, {{10, 1}}, E},
        {"Command13 off", Command13(false), 15, 0x50, 0x60, 2, 0x13, {{10, 255}}, E},
        {"Command15 on", Command15(true), 15, 0x50, 0x60, 2, 0x15, {{10, 1}}, E},
        {"Command15 off", Command15(false), 15, 0x50, 0x60, 2, 0x15, {{10, 255}}, E},
        {"QuiescentValue start",
         QuiescentValue(true, 3, 17),
         15,
         0x50,
         0x60,
         2,
         0x6F,
         {{8, 3}, {9, 17}, {10, 1}, {11, 1}},
         E},
        {"QuiescentValue stop",
         QuiescentValue(false, 3, 17),
         15,
         0x50,
         0x60,
         2,
         0x6F,
         {{8, 3}, {9, 17}, {10, 255}, {11, 1}},
         E},
        {"CustomerTextRequest element",
         CustomerTextRequest(2, 4, 9),
         15,
         0x50,
         0x60,
         2,
         0x77,
         {{8, 4}, {9, 9}, {10, 3}, {11, 2}},
         E},
        {"CustomerTextRequest control",
         CustomerTextRequest(1, 12, 254),
         15,
         0x50,
         0x60,
         2,
         0x77,
         {{8, 12}, {9, 254}, {10, 3}, {11, 1}},
         E},
        {"LineReadout", LineReadout(12, 4), 15, 0x0C, 0x60, 2, 0x2A, {{8, 4}}, E},
        {"ActivateOutput",
         ActivateOutput(true, ObjectKind::ControlType6, 5),
         15,
         0x50,
         0x10,
         2,
         0x83,
         {{8, 5}, {9, 0xEF}, {10, 1}},
         E},
        {"ActivateOutput reset",
         ActivateOutput(false, ObjectKind::AlarmDevice, 2),
         15,
         0x50,
         0x10,
         2,
         0x83,
         {{8, 2}, {9, 0xFD}, {10, 255}},
         E},
        {"SwitchOutput",
         SwitchOutput(false, ObjectKind::ControlType10, 8),
         15,
         0x50,
         0x10,
         2,
         0xB2,
         {{8, 8}, {9, 0xEA}, {10, 0xFE}},
         H},
        {"SwitchOutput printer",
         SwitchOutput(true, ObjectKind::Printer, 0),
         15,
         0x50,
         0x10,
         2,
         0xB2,
         {{9, 0xBF}, {10, 2}},
         H},
        {"BuzzerOff", BuzzerOff(), 15, 0x50, 0x10, 2, 0xB0, {{8, 2}, {9, 2}}, H},
        {"KeyPress", KeyPress(89), 15, 0x50, 0x14, 2, 0xB8, {{11, 89}}, H},
        {"AccessUnlock",
         AccessUnlock(),
         15,
         0x50,
         0x14,
         2,
         0xB9,
         {{9, 0xBE}, {10, 5}, {11, 0x14}},
         H},
        {"AccessLock",
         AccessLock(),
         15,
         0x50,
         0x14,
         2,
         0xB9,
         {{9, 0xBE}, {10, 0xFB}, {11, 0x14}},
         H},
        {"GroupSwitch", GroupSwitch(12, true), 35, 0x50, 0x10, 2, 0xB2, {{8, 12}, {10, 2}}, E},
        {"ElementSwitch",
         ElementSwitch(12, 120, false),
         35,
         0x50,
         0x10,
         2,
         0xB2,
         {{8, 12}, {9, 120}, {10, 0xFE}},
         E},
        {"GroupInspection",
         GroupInspection(1, true),
         35,
         0x50,
         0x10,
         2,
         0xB3,
         {{8, 1}, {10, 2}},
         E},
        {"ElementInspection",
         ElementInspection(1, 3, false),
         35,
         0x50,
         0x10,
         2,
         0xB3,
         {{8, 1}, {9, 3}, {10, 0xFE}},
         E},
        {"TestAlarm", TestAlarm(9, 4), 35, 0x50, 0x10, 2, 0x87, {{8, 9}, {9, 4}, {10, 2}}, E},
        {"ElementStateRequest",
         ElementStateRequest(9, 4),
         35,
         0x50,
         0x10,
         2,
         0x62,
         {{8, 9}, {9, 4}},
         E},
        {"SwitchAll controls",
         SwitchAll(ObjectKind::Control, false),
         35,
         0x50,
         0x10,
         2,
         0xFD,
         {{9, 254}, {10, 0xFE}, {12, 255}, {13, 255}},
         E},
        {"SwitchAll alarms",
         SwitchAll(ObjectKind::AlarmDevice, true),
         35,
         0x50,
         0x10,
         2,
         0xFD,
         {{9, 253}, {10, 2}, {12, 255}, {13, 255}},
         E},
    };
    for (const Row& r : rows) {
        // Names the builder in every failure reported for this row.
        SCOPED_TRACE(r.name);
        // Zero-filled to the row's length, so any byte the builder sets but the row leaves out
        // shows up as a difference.
        Bytes expected(r.length, 0);
        expected[0] = r.length;
        expected[1] = r.destination;
        expected[2] = r.source;
        expected[3] = r.cls;
        // The same sequence that Stamp gets below; byte 6 (index 5) stays zero in every row.
        expected[4] = 0x42;
        expected[6] = r.code;
        // Byte numbers count from 1, so SetTime's {8, 23} lands at index 7.
        for (auto [n, v] : r.params) expected[n - 1] = v;
        // Both sides get their checksum from the same routine here; the literal telegrams in
        // DocumentedExamples pin the checksum down on their own.
        SetChecksum(expected);
        // Compared as hex strings so that a failure prints both telegrams readably.
        EXPECT_EQ(HexList(Stamp(r.command, 0x42)), HexList(expected));
        // The queue place travels with the command; End, Head and HeadAfterPurge all occur in the
        // table.
        EXPECT_EQ(r.command.place, r.place);
    }
}

// Whole telegrams as literals, checksum included; each checksum equals the low byte of the sum of
// the bytes before it, e.g. 0F+50+0F+01+07+11 = 0x87.
TEST(LinkCommands, DocumentedExamples) {
    // InitRequest with sequence 7.
    EXPECT_EQ(HexList(Stamp(InitRequest(), 7)), "0F-50-0F-01-07-00-11-00-00-00-00-00-00-00-87");
    // GroupSwitch for group 12, off, sequence 1: 24 zero bytes after byte 10, checksum 0x42.
    const Bytes g = Stamp(GroupSwitch(12, false), 1);
    // 35 is 0x23, the first byte.
    ASSERT_EQ(g.size(), 35u);
    // Group 12 in byte 8, no element in byte 9 and 0xFE for off in byte 10; the on form in the
    // table has 2 there.
    EXPECT_EQ(HexList(std::span(g).first(10)), "23-50-10-02-01-00-B2-0C-00-FE");
    // 35 bytes less the first 10 and the checksum leaves 24.
    EXPECT_EQ(Bytes(g.begin() + 10, g.end() - 1), Bytes(24, 0));
    // 23+50+10+02+01+B2+0C+FE sums to 0x242, whose low byte is 0x42.
    EXPECT_EQ(g.back(), 0x42);
}

// Each half carries 20 characters in bytes 12 to 31, padded with spaces, then three zero bytes
// before the checksum.
TEST(LinkCommands, CustomerTextWriteSplitsIntoTwoSpacePaddedHalves) {
    // 23 characters but 24 bytes in UTF-8; the ü has to come out as one byte for the halves to
    // hold 20 and 3 characters.
    const auto halves = CustomerTextWriteBoth(7, 0, "Brandabschnitt Süd 1234");  // 23 characters
    ASSERT_EQ(halves.size(), 2u);
    const Bytes a = Stamp(halves[0], 1), b = Stamp(halves[1], 2);
    ASSERT_EQ(a.size(), 35u);
    // Code 0xF0, source 0x60, the first argument in byte 8, 3 in byte 10 and the part number, 1 or
    // 2, in byte 11.
    EXPECT_EQ(a[6], 0xF0);
    EXPECT_EQ(a[2], 0x60);
    EXPECT_EQ(a[7], 7);
    EXPECT_EQ(a[9], 3);
    EXPECT_EQ(a[10], 1);
    EXPECT_EQ(b[10], 2);
    // The literal is split because "\x81d" would be read as a single hex escape that swallows the
    // d.
    EXPECT_EQ(std::string(a.begin() + 11, a.begin() + 31),
              "Brandabschnitt S\x81"
              "d 1");
    EXPECT_EQ(std::string(b.begin() + 11, b.begin() + 31), "234" + std::string(17, ' '));
    EXPECT_EQ(Bytes(a.begin() + 31, a.end() - 1), Bytes(3, 0));
    // 25 characters: part 2 holds characters 21 to 25 and 15 spaces.
    const auto h25 = CustomerTextWriteBoth(1, 254, std::string(20, 'A') + "BCDEF");
    const Bytes p2 = Stamp(h25[1], 1);
    EXPECT_EQ(std::string(p2.begin() + 11, p2.begin() + 31), "BCDEF" + std::string(15, ' '));
}

// The examples fit shown group = index + base − 1 (3 + 10 − 1 = 12) and control index = shown −
// base (104 − 100 = 4); with base 1 for groups or 0 for alarms, index and shown number agree.
TEST(LinkCommands, ParameterConventions) {
    EXPECT_EQ(GroupIndexFromShown(12, 1), 12);
    EXPECT_EQ(GroupIndexFromShown(12, 10), 3);
    EXPECT_EQ(ShownGroup(3, 10), 12);
    EXPECT_EQ(ControlIndexFromShown(104, 100), 4);
    EXPECT_EQ(AlarmIndexFromShown(7, 0), 7);
    // Types 2 and 9 share the plain Control kind, 6 and 10 have kinds of their own, and 7 is
    // refused with false.
    ObjectKind k{};
    EXPECT_TRUE(ControlKindForType(2, k));
    EXPECT_EQ(k, ObjectKind::Control);
    EXPECT_TRUE(ControlKindForType(9, k));
    EXPECT_EQ(k, ObjectKind::Control);
    EXPECT_TRUE(ControlKindForType(6, k));
    EXPECT_EQ(k, ObjectKind::ControlType6);
    EXPECT_TRUE(ControlKindForType(10, k));
    EXPECT_EQ(k, ObjectKind::ControlType10);
    EXPECT_FALSE(ControlKindForType(7, k));
}

// Starting at 254 shows the wrap: the four sends are stamped 254, 255, 1 and 2, so 0 is not used
// after 255.
TEST(LinkCommands, SendStampsConsecutiveSequencesAndHonoursQueuePlace) {
    FixedInstallation inst;
    FakeHost host;
    PanelLink link(host, inst);
    link.SetTxSequence(254);
    link.Send(TimeRequest());
    link.Send(DateRequest());
    link.Send(BuzzerOff());
    link.Send(KeyPress(1));
    ASSERT_EQ(link.QueueCount(), 4u);
    // Head commands overtake and end up in reverse order among themselves.
    EXPECT_EQ(link.Queue().At(0)[6], 0xB8);
    EXPECT_EQ(link.Queue().At(1)[6], 0xB0);
    EXPECT_EQ(link.Queue().At(2)[4], 254);
    EXPECT_EQ(link.Queue().At(3)[4], 255);
    EXPECT_EQ(link.Queue().At(1)[4], 1);
    EXPECT_EQ(link.Queue().At(0)[4], 2);
    // Stamping at send time must also leave a valid checksum on every queued telegram.
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(ChecksumGood(link.Queue().At(i)));
}

}  // namespace
}  // namespace merlux::link::test
