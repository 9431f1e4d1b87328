// Link captures: the pcapng layout, reading what other writers may produce (the other byte
// order, another timestamp resolution, foreign packets) and damaged files, and a session
// with the simulated panel on the virtual wire that, captured and replayed, ends in the
// same live state.
#include <gtest/gtest.h>

#include "link/CaptureFile.h"
#include "link/Replay.h"
#include "tools/panelsim/VirtualLine.h"

namespace merlux::link {
namespace {

std::vector<uint8_t> Written(const std::vector<CaptureRecord>& records) {
    // The writer hands its bytes to the callback in pieces, which are appended in order.
    std::string out;
    CaptureWriter w([&](std::string_view b) { out.append(b); }, "Merlux test");
    for (const CaptureRecord& r : records) w.Write(r);
    return {out.begin(), out.end()};
}

// Line bytes in each direction, a received telegram and an empty telegram, the last covering
// zero-length data.
const std::vector<CaptureRecord> kRecords = {
    {1765600000000001, CaptureDirection::ToPanel, CaptureKind::LineBytes, {0x01}},
    {1765600000012000, CaptureDirection::FromPanel, CaptureKind::LineBytes, {0x09, 0x0F, 0x10}},
    {1765600000013000,
     CaptureDirection::FromPanel,
     CaptureKind::Telegram,
     {7, 0x10, 0x50, 0, 1, 0, 0x68}},
    {1765600000014000, CaptureDirection::ToPanel, CaptureKind::Telegram, {}},
};

bool Same(const CaptureRecord& a, const CaptureRecord& b) {
    return a.microseconds == b.microseconds && a.direction == b.direction && a.kind == b.kind &&
           a.bytes == b.bytes;
}

uint32_t Le32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

TEST(LinkCapture, WrittenAsPcapngAndReadBack) {
    const std::vector<uint8_t> file = Written(kRecords);
    // 0x0A0D0D0A is the pcapng section header type, and 0x1A2B3C4D read little-endian shows the
    // file is little-endian.
    EXPECT_EQ(Le32(file, 0), 0x0A0D0D0Au);
    EXPECT_EQ(Le32(file, 8), 0x1A2B3C4Du);
    // Bytes 4 to 7 give the section header's total length, so adding it reaches the interface
    // description block (type 1).
    const size_t idb = Le32(file, 4);
    EXPECT_EQ(Le32(file, idb), 1u);
    // 147 is the first of the user-defined pcap link types.
    EXPECT_EQ(file[idb + 8] | file[idb + 9] << 8, 147);
    // The first packet: interface 0, the time in two halves, two header bytes, the byte.
    const size_t epb = idb + Le32(file, idb + 4);
    // Type 6 is an enhanced packet block.
    EXPECT_EQ(Le32(file, epb), 6u);
    // The timestamp is stored as the high word, then the low word, and it comes back unchanged in
    // microseconds.
    const uint64_t t = uint64_t(Le32(file, epb + 12)) << 32 | Le32(file, epb + 16);
    EXPECT_EQ(t, 1765600000000001u);
    // The captured length of 3 is the two header bytes plus the one data byte.
    EXPECT_EQ(Le32(file, epb + 20), 3u);
    EXPECT_EQ(file[epb + 28], 1);  // to the panel
    EXPECT_EQ(file[epb + 29], 0);  // line bytes
    EXPECT_EQ(file[epb + 30], 0x01);

    const CaptureReadResult r = ReadCapture(file);
    EXPECT_EQ(r.error, "");
    EXPECT_FALSE(r.truncated);
    ASSERT_EQ(r.records.size(), kRecords.size());
    for (size_t i = 0; i < kRecords.size(); ++i) EXPECT_TRUE(Same(r.records[i], kRecords[i])) << i;
}

// The same capture as another tool may write it: big-endian, nanoseconds, and a packet of
// another link type on a second interface.
std::vector<uint8_t> BigEndianNanoseconds() {
    std::vector<uint8_t> d;
    // Every field is written most significant byte first.
    auto u16 = [&](uint16_t v) { d.insert(d.end(), {uint8_t(v >> 8), uint8_t(v)}); };
    auto u32 = [&](uint32_t v) { u16(uint16_t(v >> 16)), u16(uint16_t(v)); };
    // Section header.
    u32(0x0A0D0D0A), u32(28), u32(0x1A2B3C4D), u16(1), u16(0), u32(0xFFFFFFFF), u32(0xFFFFFFFF),
        u32(28);
    // Interface 0: link type 147, if_tsresol 9 (nanoseconds); interface 1: Ethernet.
    u32(1), u32(32), u16(147), u16(0), u32(0), u16(9), u16(1), d.insert(d.end(), {9, 0, 0, 0}),
        u32(0), u32(32);
    // Interface 1 has link type 1 (Ethernet) and no options.
    u32(1), u32(20), u16(1), u16(0), u32(0), u32(20);
    // A packet on interface 1, then ours: 2 ms after the epoch, from the panel, 0x09.
    u32(6), u32(36), u32(1), u32(0), u32(0), u32(4), u32(4), u32(0xDEADBEEF), u32(36);
    // 2,000,000 ns read as 2000 µs. Header byte 0 means from the panel and kind 0 line bytes, then
    // the 0x09 byte and one padding byte.
    u32(6), u32(36), u32(0), u32(0), u32(2000000), u32(3), u32(3),
        d.insert(d.end(), {0, 0, 0x09, 0}), u32(36);
    return d;
}

TEST(LinkCapture, ReadsOtherWritersAndRefusesWhatIsNone) {
    const CaptureReadResult other = ReadCapture(BigEndianNanoseconds());
    EXPECT_EQ(other.error, "");
    // The one skipped packet is the Ethernet one.
    EXPECT_EQ(other.skipped, 1u);
    ASSERT_EQ(other.records.size(), 1u);
    EXPECT_EQ(other.records[0].microseconds, 2000);
    EXPECT_EQ(other.records[0].direction, CaptureDirection::FromPanel);
    EXPECT_EQ(other.records[0].bytes, Bytes{0x09});

    const std::vector<uint8_t> good = Written(kRecords);
    struct Row {
        const char* fault;
        std::vector<uint8_t> data;
        bool error;
        bool truncated;
        size_t records;
    };
    // Dropping five bytes cuts into the last packet block, so the three records before it are kept
    // and the read is marked truncated without an error.
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    std::vector<uint8_t> badLength = good;
    // Byte 4 is the low byte of the section header's length.
    badLength[4] = 13;  // the section header's length no multiple of four
    std::vector<uint8_t> badTrailer = good;
    // Flipping the last byte changes the final block's trailing length; this is an error, yet the
    // three records read before it stay.
    badTrailer[good.size() - 1] ^= 1;
    std::vector<uint8_t> huge = good;
    // Byte 7 after the interface block's start is the top byte of its length, so the block claims
    // about 2 GB.
    huge[Le32(good, 4) + 7] = 0x7F;  // the interface block claims 2 GB
    const Row rows[] = {
        {"empty", {}, true, false, 0},
        {"no pcapng", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, true, false, 0},
        {"cut inside the last packet: the others count", cut, false, true, 3},
        {"block length not a multiple of four", badLength, true, false, 0},
        {"trailing length differs", badTrailer, true, false, 3},
        {"block longer than any capture", huge, true, false, 0},
    };
    for (const Row& row : rows) {
        const CaptureReadResult r = ReadCapture(row.data);
        EXPECT_EQ(!r.error.empty(), row.error) << row.fault << ": " << r.error;
        EXPECT_EQ(r.truncated, row.truncated) << row.fault;
        EXPECT_EQ(r.records.size(), row.records) << row.fault;
    }
}

TEST(LinkCapture, BufferKeepsTheNewestAndSavesAsPcapng) {
    // A capacity of 3 with four records drops the oldest, so the file holds records 1 to 3.
    CaptureBuffer buffer(3);
    for (const CaptureRecord& r : kRecords) buffer.Add(r);
    ASSERT_EQ(buffer.Records().size(), 3u);
    EXPECT_EQ(buffer.Dropped(), 1u);
    const std::string file = buffer.Pcapng("Merlux test");
    const CaptureReadResult r = ReadCapture(std::vector<uint8_t>(file.begin(), file.end()));
    ASSERT_EQ(r.records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Same(r.records[i], kRecords[i + 1])) << i;
}

// The options of every interface (type 1) and packet (type 6) block of a little-endian
// capture, in file order: block type, option code, value.
struct BlockOption {
    uint32_t block;
    uint16_t code;
    std::vector<uint8_t> value;
};
// Walks the blocks by their total lengths. Options start 16 bytes into an interface block, and in
// a packet block after the 28-byte header plus the data padded to four. Other block types start at
// their end and yield nothing.
std::vector<BlockOption> Options(const std::vector<uint8_t>& file) {
    std::vector<BlockOption> out;
    for (size_t at = 0; at + 12 <= file.size(); at += Le32(file, at + 4)) {
        const uint32_t type = Le32(file, at);
        const size_t end = at + Le32(file, at + 4) - 4;
        size_t o = type == 1   ? at + 16
                   : type == 6 ? at + 28 + ((Le32(file, at + 20) + 3) & ~3u)
                               : end;
        while (o + 4 <= end) {
            const uint16_t code = file[o] | file[o + 1] << 8;
            const uint16_t length = file[o + 2] | file[o + 3] << 8;
            // Option code 0 ends the list; each value is padded to a multiple of four bytes.
            if (code == 0) break;
            out.push_back({type, code, {file.begin() + o + 4, file.begin() + o + 4 + length}});
            o += 4 + ((length + 3u) & ~3u);
        }
    }
    return out;
}

// Every packet says its direction in its epb_flags option too (bits 0 and 1: 1 inbound, 2
// outbound), which is what Wireshark shows as the direction; the interface names the group
// base when the writer knows it.
TEST(LinkCapture, PacketFlagsSayTheDirection) {
    std::string out;
    // The third argument, 101, is the group base the interface description must name.
    CaptureWriter w([&](std::string_view b) { out.append(b); }, "Merlux test", 101);
    for (const CaptureRecord& r : kRecords) w.Write(r);
    std::vector<uint32_t> flags;
    std::string description;
    for (const BlockOption& o : Options({out.begin(), out.end()})) {
        // Code 2 in a packet block is epb_flags, and code 3 in an interface block is
        // if_description.
        if (o.block == 6 && o.code == 2) flags.push_back(Le32(o.value, 0));
        if (o.block == 1 && o.code == 3) description.assign(o.value.begin(), o.value.end());
    }
    ASSERT_EQ(flags.size(), kRecords.size());
    for (size_t i = 0; i < kRecords.size(); ++i) {
        const uint32_t inOut = kRecords[i].direction == CaptureDirection::FromPanel ? 1 : 2;
        EXPECT_EQ(flags[i] & 3, inOut) << "record " << i;
    }
    EXPECT_NE(description.find("; group base 101"), std::string::npos) << description;

    // Without a group base, the description mentions none.
    for (const BlockOption& o : Options(Written(kRecords))) {
        if (o.block == 1 && o.code == 3) {
            EXPECT_EQ(std::string(o.value.begin(), o.value.end()).find("group base"),
                      std::string::npos);
        }
    }
}

// A session on the virtual wire, captured through the engine's tap and its monitor calls.
class CapturedSession : public ::testing::Test {
  protected:
    CapturedSession() : model(merlux::Installation::Empty()) {
        model.path = "/data/anlage1.big";
        model.header.groupBase = 1;
        facts.filePath = "/home/tech/ANLAGE1.BIG";
        line = std::make_unique<panelsim::VirtualLine>(model, facts);
    }

    merlux::Installation model;
    FixedInstallation facts;
    std::unique_ptr<panelsim::VirtualLine> line;
};

// Captures a live session on the virtual wire, replays the file into a fresh link and requires the
// same tree, values and colours.
TEST_F(CapturedSession, ReplayEndsInTheSessionsLiveState) {
    std::string file;
    CaptureWriter fileWriter([&](std::string_view b) { file.append(b); }, "Merlux test");
    const int64_t start = 1765600000000000;
    // Timestamps follow the virtual line's clock from a fixed start, so the capture depends on no
    // wall clock.
    CaptureRecorder recorder(fileWriter, [&] { return start + int64_t(line->NowMs()) * 1000; });
    PanelLink& pc = line->Pc();
    // The tap gets the raw line bytes and the subscription the telegrams, so the capture holds
    // both kinds of record.
    pc.SetWireTap(&recorder);
    pc.Subscribe(&recorder);
    pc.SetMonitorOpen(true);

    ASSERT_EQ(pc.ConnectButton(), ConnectOutcome::Connected);
    ASSERT_TRUE(line->RunUntil([&] { return pc.PanelOnline(); }, 10000));
    for (const char* event : {"fire 12 5", "disable group 2", "fault 4 2 on", "fire 3 1",
                              "fire-reset 3 1", "activation control 1 on"}) {
        ASSERT_EQ(line->PanelCommand(event), "") << event;
        line->Run(400);
    }
    pc.Send(GroupSwitch(GroupIndexFromShown(7, 1), false));
    line->Run(3000);
    ASSERT_TRUE(pc.Live().Tree().Contains("FeuerE", "FE012/005"));

    const CaptureReadResult capture = ReadCapture(std::vector<uint8_t>(file.begin(), file.end()));
    ASSERT_EQ(capture.error, "");
    // The file must hold every record the recorder counted.
    ASSERT_EQ(capture.records.size(), recorder.Records());

    Replayer replayer(facts);
    const ReplayStats stats = replayer.Run(capture.records);
    EXPECT_TRUE(stats.lineBytes);
    EXPECT_GT(stats.telegramsDispatched, 10u);
    const PanelLink& again = replayer.Link();
    EXPECT_TRUE(again.PanelOnline());
    // Categories and their entries are compared in order, key and text alike.
    const auto& want = pc.Live().Tree().Categories();
    const auto& got = again.Live().Tree().Categories();
    ASSERT_EQ(got.size(), want.size());
    size_t entries = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << want[i].key;
        ASSERT_EQ(got[i].entries.size(), want[i].entries.size()) << want[i].key;
        for (size_t k = 0; k < want[i].entries.size(); ++k) {
            EXPECT_EQ(got[i].entries[k].key, want[i].entries[k].key);
            EXPECT_EQ(got[i].entries[k].text, want[i].entries[k].text);
        }
        entries += want[i].entries.size();
    }
    EXPECT_GE(entries, 3u);  // the fire and the two disablements at least
    EXPECT_EQ(again.Values().panelFileName, pc.Values().panelFileName);
    EXPECT_EQ(again.Values().cpuVersionText, pc.Values().cpuVersionText);
    EXPECT_EQ(again.Live().ColourOf(TreeKind::Groups, "MG2"),
              pc.Live().ColourOf(TreeKind::Groups, "MG2"));
}

TEST_F(CapturedSession, LongGapsInTheCaptureCostNothing) {
    // Two pieces of line traffic ten years apart: the watchdog ticks in between are few.
    const int64_t t = 1765600000000000, tenYears = int64_t(10) * 365 * 24 * 3600 * 1000000;
    // The last record lies about 4 × 10^18 µs out, far beyond ten years yet inside int64.
    const std::vector<CaptureRecord> records = {
        {t, CaptureDirection::FromPanel, CaptureKind::LineBytes, {0x09}},
        {t + tenYears, CaptureDirection::FromPanel, CaptureKind::LineBytes, {0x09}},
        {int64_t(4e18), CaptureDirection::FromPanel, CaptureKind::LineBytes, {0x09}},
    };
    Replayer replayer(facts);
    const ReplayStats stats = replayer.Run(records);
    // One byte per record reaches the link.
    EXPECT_EQ(stats.bytesFromPanel, 3u);
    // With no traffic after the last byte, the replayed link ends stalled.
    EXPECT_EQ(replayer.Link().State(), LinkState::Stalled);
}

TEST_F(CapturedSession, TelegramsAloneAreDispatchedInTurn) {
    // What the traffic monitor shows: received telegrams only, no control bytes.
    std::vector<CaptureRecord> records;
    // Turns each received telegram into a record 1000 µs after the one before, without any line
    // bytes.
    struct Collect : LinkObserver {
        std::vector<CaptureRecord>* out;
        int64_t t = 0;
        void TelegramReceived(std::span<const uint8_t> b) override {
            out->push_back({t += 1000, CaptureDirection::FromPanel, CaptureKind::Telegram,
                            Bytes(b.begin(), b.end())});
        }
    } collect;
    collect.out = &records;
    PanelLink& pc = line->Pc();
    pc.Subscribe(&collect);
    pc.SetMonitorOpen(true);
    ASSERT_EQ(pc.ConnectButton(), ConnectOutcome::Connected);
    ASSERT_TRUE(line->RunUntil([&] { return pc.PanelOnline(); }, 10000));
    ASSERT_EQ(line->PanelCommand("fire 12 5"), "");
    line->Run(1000);

    Replayer replayer(facts);
    const ReplayStats stats = replayer.Run(records);
    // The capture has no line bytes, so the telegrams are dispatched directly.
    EXPECT_FALSE(stats.lineBytes);
    EXPECT_TRUE(replayer.Link().Live().Tree().Contains("FeuerE", "FE012/005"));
    // The version text reaches the replayed link through telegrams alone.
    EXPECT_EQ(replayer.Link().Values().cpuVersionText, "4.2");
}

}  // namespace
}  // namespace merlux::link
