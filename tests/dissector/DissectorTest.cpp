// The capture dissector in tshark: a session with the simulated panel, captured by
// merlux-cli monitor, reads in tshark as the program's own decoder reads the same records;
// hostile records are marked as expert info and never stop the script; merlux-cli
// dissector --install puts it where tshark loads it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/Files.h"
#include "link/CaptureFile.h"
#include "link/Telegram.h"
#include "link/TelegramNames.h"
#include "model/ProgrammingFile.h"
#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace merlux::link;
using merlux::testing::Child;
using merlux::testing::ProcessResult;

// The dissector script is loaded straight from the build tree, so every test here checks the
// freshly built file and not an installed copy.
const std::string kBin = std::string(MERLUX_BINARY_DIR) + "/bin/";
const std::string kLua = kBin + "wireshark/merlux.lua";

struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& name)
        : dir(fs::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        // Removing first clears anything left by an earlier run with the same pid, so each test
        // starts from an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The folder and everything written into it, captures and the installed plug-in included, are
    // deleted when the Scratch goes out of scope, even after a failed ASSERT.
    ~Scratch() { fs::remove_all(dir); }
};

// tshark with the built dissector and a home of its own (no personal plug-ins or settings).
ProcessResult Tshark(const fs::path& home, std::vector<std::string> args) {
    // env sets HOME for tshark alone, -n turns off name resolution, and -X lua_script loads the
    // built dissector in addition to anything tshark finds in that home.
    std::vector<std::string> argv = {"/usr/bin/env", "HOME=" + home.string(), "tshark", "-n",
                                     "-X",           "lua_script:" + kLua};
    argv.insert(argv.end(), args.begin(), args.end());
    return merlux::testing::Run(argv);
}

// -T fields, one row a frame: the frame number, then each field's values joined by ",".
std::map<int, std::vector<std::string>> Fields(const fs::path& home, const fs::path& capture,
                                               const std::vector<std::string>& fields,
                                               std::string* all = nullptr) {
    std::vector<std::string> args = {"-r", capture.string(), "-T", "fields",
                                     "-E", "occurrence=a",   "-E", "aggregator=,",
                                     "-e", "frame.number"};
    for (const std::string& f : fields) {
        args.push_back("-e");
        args.push_back(f);
    }
    // Every call checks tshark's exit code, so a capture tshark cannot read fails here instead of
    // returning an empty map that looks like a mismatch.
    const ProcessResult r = Tshark(home, args);
    EXPECT_EQ(r.exitCode, 0) << r.Output();
    if (all) *all = r.Output();
    std::map<int, std::vector<std::string>> rows;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        // getline drops an empty last cell when a line ends in a tab, so the row is padded to one
        // cell per field plus the frame number, keeping indices fixed.
        cells.resize(fields.size() + 1);
        const int frame = std::stoi(cells[0]);
        cells.erase(cells.begin());
        // tshark 4.0 prints booleans as 1 and 0, later ones as True and False.
        for (std::string& c : cells) {
            for (auto [from, to] : {std::pair{"True", "1"}, std::pair{"False", "0"}}) {
                // Every occurrence is replaced, because aggregated fields such as "True,False"
                // hold several booleans in one cell.
                for (size_t at; (at = c.find(from)) != std::string::npos;)
                    c.replace(at, strlen(from), to);
            }
        }
        rows[frame] = cells;
    }
    return rows;
}

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
    return out;
}

// The same fields as the program's decoder gives them: telegram records whole, line bytes
// through one splitter a direction, each telegram in the record where its last byte is.
std::map<int, std::vector<std::string>> Expected(const std::vector<CaptureRecord>& records,
                                                 long groupBase) {
    std::map<int, std::vector<std::string>> rows;
    // One splitter per direction, indexed by the direction's integer value, so bytes from the PC
    // never complete a telegram begun by the panel; this needs the two CaptureDirection values to
    // be 0 and 1.
    LineSplitter splitters[2];
    int frame = 0;
    for (const CaptureRecord& r : records) {
        ++frame;
        const Sender from = r.direction == CaptureDirection::FromPanel ? Sender::Panel : Sender::Pc;
        std::vector<std::string> codes, groups, elements, checks, controls;
        auto telegram = [&](const Bytes& t) {
            const TelegramView v = ViewTelegram(from, t);
            if (!v.name.empty()) codes.push_back(v.name);
            // A missing or zero group index adds no group; otherwise the stored index is shifted
            // by the base, e.g. index 12 with base 10 gives 21.
            if (v.groupIndex && *v.groupIndex)
                groups.push_back(std::to_string(*v.groupIndex + groupBase - 1));
            if (v.element) elements.push_back(std::to_string(*v.element));
            // A checksum flag is pushed for every telegram, named or not, so the checksum column
            // can have more entries than the code column.
            checks.push_back(v.checksumGood ? "1" : "0");
        };
        if (r.kind == CaptureKind::Telegram) {
            telegram(r.bytes);
        } else {
            for (const auto& p :
                 splitters[static_cast<int>(r.direction)].Feed(r.bytes, r.microseconds)) {
                if (p.kind == LineSplitter::Piece::Telegram) telegram(p.bytes);
                if (p.kind == LineSplitter::Piece::Control) {
                    // Control bytes without a name are left out, matching a dissector that shows
                    // no merlux.control value for them.
                    if (const char* name = ControlByteNameOf(from, p.bytes[0]))
                        controls.push_back(name);
                }
            }
        }
        // The five columns follow the order of the field list passed to tshark in the test.
        rows[frame] = {Joined(codes), Joined(groups), Joined(elements), Joined(checks),
                       Joined(controls)};
    }
    return rows;
}

TEST(Dissector, ReadsASessionAsTheProgramDoes) {
    // A write to a child whose pipe is already closed then fails with an error instead of ending
    // the whole test binary with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    Scratch s("merlux-dissector");
    // The panel reports the file name it was programmed with; the copy carries that name.
    const fs::path file = s.dir / "anlage1.big";
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file);
    const fs::path capture = s.dir / "site.pcapng";

    Child panel({kBin + "merlux-panelsim", "--file", file.string()});
    const auto device = panel.ReadLine();
    // The simulated panel prints its device path as its first line; anything else means it did not
    // start, and the session below could not connect.
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");
    Child monitor({kBin + "merlux-cli", "monitor", "--port", *device, "--file", file.string(),
                   "--capture", capture.string()});
    // Each WaitFor blocks until the monitor has reported that step, so the panel's next command
    // only goes out once the link is in the expected state.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << monitor.Seen();
    panel.Send("fire 12 5");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"FE012/005")")) << monitor.Seen();
    monitor.Send("GroupSwitch 7 off");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"AM007")")) << monitor.Seen();
    // The next telegram goes out with a wrong checksum, is rejected and comes again.
    panel.Send("fault bad-checksum 1");
    panel.Send("fire 3 1");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"FE003/001")")) << monitor.Seen();
    monitor.Send("Disconnect");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << monitor.Seen();
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);

    const auto bytes = merlux::ReadWholeFile(capture);
    ASSERT_TRUE(bytes);
    const CaptureReadResult read = ReadCapture(*bytes);
    // Any read error, truncation or skipped record would make Expected describe only part of the
    // session, so the comparison stops here instead.
    ASSERT_TRUE(read.error.empty() && !read.truncated && read.skipped == 0) << read.error;
    const auto model = merlux::OpenProgrammingFile(file);
    ASSERT_TRUE(model.Ok());
    // The group base comes from the programming file's header; Expected applies it the same way
    // the dissector is expected to.
    const long base = model.installation->header.groupBase;
    const auto expected = Expected(read.records, base);

    const std::vector<std::string> fields = {"merlux.code", "merlux.group", "merlux.element",
                                             "merlux.checksum.ok", "merlux.control"};
    std::string output;
    const auto shown = Fields(s.dir, capture, fields, &output);
    // tshark prints one row per frame, so the row count must equal the number of records in the
    // capture.
    ASSERT_EQ(shown.size(), expected.size()) << output;
    for (const auto& [frame, want] : expected) {
        ASSERT_TRUE(shown.count(frame)) << frame;
        EXPECT_EQ(shown.at(frame), want) << "frame " << frame;
    }
    // Any "Lua" in the combined output fails the test, which catches script errors and load
    // warnings that do not change the exit code.
    EXPECT_EQ(output.find("Lua"), std::string::npos) << output;
    // Wireshark's own direction (the packets' flags) agrees with the record's.
    for (const auto& [frame, row] :
         Fields(s.dir, capture, {"merlux.dir", "frame.packet_flags_direction"})) {
        // Base 0 lets stoul read either a decimal or a 0x-prefixed flag value; a merlux.dir of 0
        // must carry the pcapng inbound flag 1, and any other value the outbound flag 2.
        EXPECT_EQ(std::stoul(row[1], nullptr, 0), row[0] == "0" ? 1u : 2u) << "frame " << frame;
    }

    // What the session did is there by name: the handshake, the fire, the switch and its
    // answer, and the telegram with the wrong checksum, flagged.
    std::string codes;
    int badTelegrams = 0;
    for (const auto& [frame, row] : expected) {
        // Codes of all records are joined with commas so each expected name can be found by a
        // plain substring search.
        codes += row[0] + ",";
        // This counts records, not telegrams: a record is bad if any telegram in its checksum
        // column has a 0.
        if (row[3].find('0') != std::string::npos) ++badTelegrams;
    }
    for (const char* name : {"InitRequest", "Init confirmation", "Feuer", "GroupSwitch",
                             "Abschaltung", kAckTelegramName}) {
        EXPECT_NE(codes.find(name), std::string::npos) << name;
    }
    EXPECT_EQ(badTelegrams, 1) << "the one telegram the panel sent with a wrong checksum";
    const auto fires =
        Tshark(s.dir, {"-r", capture.string(), "-Y", "merlux.code == \"Feuer\"", "-T", "fields",
                       "-e", "merlux.group", "-e", "merlux.element"});
    // With two -e fields tshark separates them by a tab, so this finds a Feuer telegram shown with
    // group 12 and element 5.
    EXPECT_NE(fires.out.find("12\t5\n"), std::string::npos) << fires.out;
    const auto bad = Tshark(s.dir, {"-r", capture.string(), "-Y", "merlux.checksum.ok == 0", "-T",
                                    "fields", "-e", "_ws.expert.message"});
    // Only the records filtered as having a bad checksum are printed, so the message has to come
    // from one of them.
    EXPECT_NE(bad.out.find("Wrong checksum"), std::string::npos) << bad.out;
}

// pcapng put together by hand, for the records a writer of ours would never write.
class Pcapng {
  public:
    // The section header block: byte-order magic, major and minor version packed into one word,
    // and a 64-bit section length of all ones, which pcapng reads as unspecified.
    Pcapng() {
        std::string shb;
        // U32 writes little-endian, so the magic tells readers the whole section is little-endian.
        U32(shb, 0x1A2B3C4D);
        U32(shb, 1);  // version 1.0
        U32(shb, 0xFFFFFFFF);
        U32(shb, 0xFFFFFFFF);
        Block(0x0A0D0D0A, shb);
    }
    // An interface; `description` may name the group base.
    void Interface(uint16_t linkType, const std::string& description) {
        std::string idb;
        // The link type fills the low 16 bits and the reserved half-word stays zero; the next word
        // is a snap length of 0, meaning no limit.
        U32(idb, linkType);
        U32(idb, 0);
        // Option 3 is the interface description; the dissector is expected to read the group base
        // from it, and an empty value gives none.
        Option(idb, 3, description);
        // Option 9 with value 6 sets timestamps to microseconds, the unit micros_ counts in.
        Option(idb, 9, std::string(1, '\x06'));
        // Option 0 with no value ends the option list.
        Option(idb, 0, "");
        Block(1, idb);
    }
    void Packet(uint32_t interface, const Bytes& data) {
        // Each packet is stamped 1000 µs after the one before, unless Pause adds more time in
        // between.
        micros_ += 1000;
        std::string epb;
        U32(epb, interface);
        // The enhanced packet block stores the 64-bit timestamp as its high word followed by its
        // low word.
        U32(epb, static_cast<uint32_t>(micros_ >> 32));
        U32(epb, static_cast<uint32_t>(micros_));
        // Captured and original length are the same, since no packet is cut short.
        U32(epb, static_cast<uint32_t>(data.size()));
        U32(epb, static_cast<uint32_t>(data.size()));
        epb.append(data.begin(), data.end());
        Block(6, epb);
    }
    void Pause(int64_t micros) { micros_ += micros; }
    const std::string& Data() const { return out_; }

  private:
    static void U32(std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    }
    static void Pad(std::string& s) {
        while (s.size() % 4) s.push_back('\0');
    }
    static void Option(std::string& s, uint16_t code, const std::string& v) {
        // The option header holds the code in the low 16 bits and the unpadded value length in the
        // high 16; the value is then padded to a multiple of four.
        U32(s, code | uint32_t(v.size()) << 16);
        s += v;
        Pad(s);
    }
    // The body is padded before its size is taken, so both length fields agree with the bytes
    // written; a 13-byte body becomes 16, giving a block length of 28 (type and the two lengths
    // add 12).
    void Block(uint32_t type, std::string body) {
        Pad(body);
        U32(out_, type);
        U32(out_, static_cast<uint32_t>(body.size() + 12));
        out_ += body;
        U32(out_, static_cast<uint32_t>(body.size() + 12));
    }
    std::string out_;
    uint64_t micros_ = 1'700'000'000'000'000;
};

// Every record starts with a direction byte and a kind byte, then its payload; tests build broken
// records by choosing these freely.
Bytes Record(uint8_t direction, uint8_t kind, const Bytes& bytes) {
    Bytes r = {direction, kind};
    r.insert(r.end(), bytes.begin(), bytes.end());
    return r;
}

TEST(Dissector, MarksBadRecordsAndGoesOn) {
    Scratch s("merlux-dissector-bad");
    Bytes fire = {0x0F, 0x10, 0x50, 2, 5, 0, 0x80, 12, 5, 1, 0, 0, 0, 0, 0};
    // SetChecksum has to run last, after every byte the checksum covers is final.
    SetChecksum(fire);
    Bytes badSum = fire;
    // Flipping bits in the last byte, where the checksum sits, leaves the code readable (the row
    // still expects "Feuer") but fails the check.
    badSum.back() ^= 0x5A;
    Bytes badLength = fire;
    // Byte 0 is the length byte: 0x23 is 35 while the telegram keeps its 15 bytes, which the
    // expected message spells out.
    badLength[0] = 0x23;

    Pcapng p;
    // Interface 0 carries the group base in its description, so group index 12 is shown as 12 +
    // 101 - 1 = 112.
    p.Interface(147, "Volmar panel link; group base 101");
    // Packets on this second interface have another link type and must still get an expert message
    // rather than a Lua error.
    p.Interface(148, "another program's link");
    Bytes unknown = {0x0F, 0x10, 0x50, 2, 5, 0, 0x5A, 0, 0, 0, 0, 0, 0, 0, 0};
    SetChecksum(unknown);
    struct Row {
        Bytes data;
        uint32_t interface;
        const char* expert;  // "" for none
        const char* code;
        const char* control;
    };
    // Kind 1 records hold one whole telegram, kind 0 records raw line bytes; the last four rows
    // send a telegram's first 6 bytes, drop them with a Poll after a pause, then send a complete
    // telegram split 3 plus 12 across two records.
    const Row rows[] = {
        {Record(0, 1, fire), 0, "", "Feuer", ""},
        {{0}, 0, "Record shorter than its direction and kind", "", ""},
        {Record(0, 7, fire), 0, "Unknown record kind", "", ""},
        {Record(9, 0, {0x08}), 0, "Unknown direction", "", ""},
        {Record(0, 1, badLength), 0, "Length byte 35, but the telegram has 15 bytes", "Feuer", ""},
        {Record(0, 1, badSum), 0, "Wrong checksum", "Feuer", ""},
        {Record(0, 1, Bytes(fire.begin(), fire.begin() + 4)), 0, "Length byte 15, but", "", ""},
        {Record(0, 1, unknown), 0, "Telegram code 0x5A from the panel is not in the table", "", ""},
        {Record(1, 0, {0x08, 0x55}), 0, "Byte outside a telegram", "", "Nothing to send"},
        {Bytes(14, 0xFF), 1, "User encapsulation not handled", "", ""},
        {Record(0, 0, Bytes(fire.begin(), fire.begin() + 6)), 0,
         "Telegram continues in a later record", "", ""},
        {Record(0, 0, {0x08}), 0, "Telegram incomplete", "", "Poll"},  // after a pause
        {Record(0, 0, Bytes(fire.begin(), fire.begin() + 3)), 0, "continues", "", ""},
        {Record(0, 0, Bytes(fire.begin() + 3, fire.end())), 0, "", "Feuer", ""},  // completed
    };
    int frame = 0;
    for (const Row& r : rows) {
        // The pause comes before the 12th packet, so a second passes after the 11th record's
        // unfinished telegram, and the 12th marks it incomplete.
        if (++frame == 12) p.Pause(1'000'000);
        p.Packet(r.interface, r.data);
    }
    const fs::path capture = s.dir / "bad.pcapng";
    // WriteFileAtomically returns an empty string on success and an error text otherwise.
    ASSERT_TRUE(merlux::WriteFileAtomically(capture, p.Data()).empty());

    std::string output;
    const auto shown =
        Fields(s.dir, capture,
               {"_ws.expert.message", "merlux.code", "merlux.control", "merlux.group"}, &output);
    // Every packet, broken ones included, must still produce a row.
    ASSERT_EQ(shown.size(), std::size(rows)) << output;
    frame = 0;
    for (const Row& r : rows) {
        const auto& cells = shown.at(++frame);
        // A non-empty expected message only needs to be contained in the cell; an empty one
        // requires no expert message at all, so good records may not be flagged.
        if (*r.expert) {
            EXPECT_NE(cells[0].find(r.expert), std::string::npos) << frame << ": " << cells[0];
        } else {
            EXPECT_EQ(cells[0], "") << "frame " << frame;
        }
        EXPECT_EQ(cells[1], r.code) << "frame " << frame;
        EXPECT_EQ(cells[2], r.control) << "frame " << frame;
    }
    EXPECT_EQ(shown.at(1)[3], "112") << "group index 12 with the capture's group base 101";
    EXPECT_EQ(shown.at(14)[3], "112") << "a telegram over two records, shown whole";

    // The detailed view of every record: no script error anywhere.
    const auto detail = Tshark(s.dir, {"-r", capture.string(), "-V"});
    EXPECT_EQ(detail.exitCode, 0);
    EXPECT_EQ(detail.Output().find("Lua Error"), std::string::npos) << detail.Output();
    EXPECT_EQ(detail.Output().find("Lua: Error"), std::string::npos) << detail.Output();

    // Without a group base in the capture, groups stay stored indices.
    Pcapng plain;
    // An empty description gives no group base, so the stored index 12 is shown unchanged.
    plain.Interface(147, "");
    plain.Packet(0, Record(0, 1, fire));
    ASSERT_TRUE(merlux::WriteFileAtomically(capture, plain.Data()).empty());
    EXPECT_EQ(Fields(s.dir, capture, {"merlux.group"}).at(1)[0], "12");
}

TEST(Dissector, InstallPutsItWhereTsharkLoadsIt) {
    Scratch s("merlux-dissector-home");
    // HOME points at the scratch folder, so the install lands there and never in the real user's
    // plug-in folder.
    const auto install = [&](std::vector<std::string> args) {
        std::vector<std::string> argv = {"/usr/bin/env", "HOME=" + s.dir.string(),
                                         kBin + "merlux-cli", "dissector"};
        argv.insert(argv.end(), args.begin(), args.end());
        return merlux::testing::Run(argv);
    };
    const ProcessResult r = install({"--install"});
    ASSERT_EQ(r.exitCode, 0) << r.Output();
    const fs::path file = s.dir / ".local/lib/wireshark/plugins/merlux.lua";
    EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
    // The installed file must be byte-for-byte the built script.
    EXPECT_EQ(merlux::ReadWholeFile(file), merlux::ReadWholeFile(kLua));
    // Again over the first copy: still one file, and tshark loads it by itself.
    ASSERT_EQ(install({"--install"}).exitCode, 0);
    // No -X here, so the protocol can only be listed if tshark found the copy in the personal
    // plug-ins folder under HOME.
    const ProcessResult protocols = merlux::testing::Run(
        {"/usr/bin/env", "HOME=" + s.dir.string(), "tshark", "-G", "protocols"});
    EXPECT_NE(protocols.out.find("Merlux panel link\tMERLUX\tmerlux\n"), std::string::npos);
    // Loaded twice (personal folder and -X): the second copy stands aside without an error.
    Pcapng one;
    one.Interface(147, "");
    one.Packet(0, Record(0, 0, {0x08}));
    const fs::path capture = s.dir / "one.pcapng";
    ASSERT_TRUE(merlux::WriteFileAtomically(capture, one.Data()).empty());
    // Tshark adds -X on top of the installed copy, so the script is loaded twice in one run.
    const ProcessResult both = Tshark(s.dir, {"-r", capture.string()});
    EXPECT_EQ(both.exitCode, 0);
    EXPECT_NE(both.out.find("Poll"), std::string::npos) << both.Output();
    EXPECT_EQ(both.Output().find("Lua"), std::string::npos) << both.Output();

    // Missing --install and an unknown option exit with 1; a folder that cannot be created exits
    // with 2.
    EXPECT_EQ(install({}).exitCode, 1);
    EXPECT_EQ(install({"--install", "--bogus"}).exitCode, 1);
    EXPECT_EQ(install({"--install", "--dir", "/proc/no/such/folder"}).exitCode, 2);
}

}  // namespace
