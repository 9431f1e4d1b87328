// merlux-cli monitor against merlux-panelsim over a real pseudo-terminal: the monitor
// reaches online, shows a fire and its removal, and a GroupSwitch comes back answered.
// Synchronised on output lines only, with generous time-outs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using merlux::testing::Child;

TEST(LinkPty, MonitorAgainstTheSimulatedPanel) {
    // Ignoring SIGPIPE keeps the test process alive if a write to a child's pipe finds that child
    // already gone; the write then fails with an error instead of killing the whole test binary.
    signal(SIGPIPE, SIG_IGN);
    // The process id in the directory name keeps two runs of this binary at the same time from
    // sharing, or removing, each other's files.
    const fs::path dir = fs::temp_directory_path() / ("merlux-pty-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The panel reports the file name it was programmed with; the copy carries that name.
    const fs::path file = dir / "anlage1.big";
    // overwrite_existing lets a rerun copy again after an earlier run stopped at a failed
    // assertion before remove_all, instead of throwing filesystem_error on the leftover file.
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file,
                  fs::copy_options::overwrite_existing);
    const std::string bin = std::string(MERLUX_BINARY_DIR) + "/bin/";

    // The simulator's first output line must be the device path of its pseudo-terminal; the
    // monitor needs that path as --port, so it is read before the monitor starts.
    Child panel({bin + "merlux-panelsim", "--file", file.string()});
    const auto device = panel.ReadLine();
    // A missing line (the simulator ended or printed nothing) or one not starting with /dev/ stops
    // the test here; value_or puts "(nothing)" into the failure message for the missing case.
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");

    // --traffic makes the monitor print tx and rx lines for telegrams, which the next three waits
    // depend on; the capture test checks that no rx line appears without it.
    Child monitor(
        {bin + "merlux-cli", "monitor", "--port", *device, "--file", file.string(), "--traffic"});
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"open"})")) << monitor.Seen();
    // The first telegram written is the initialisation request with sequence number 1.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"tx","hex":"0F-50-0F-01-01-00-11-)")) << monitor.Seen();
    // Only the leading bytes of the panel's reply are fixed, so any reply beginning with them
    // satisfies the wait whatever its remaining hex.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"rx","hex":"0F-10-50-)")) << monitor.Seen();
    // Each telegram line names its telegram as the capture dissector does.
    EXPECT_NE(monitor.Seen().find(R"(,"name":"InitRequest"})"), std::string::npos);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << monitor.Seen();
    // The copy is named like the file the panel was programmed with, so by the time the link is
    // online no file-difference text ("Dateidifferenz") may have appeared.
    EXPECT_EQ(monitor.Seen().find("Dateidifferenz"), std::string::npos) << monitor.Seen();

    // The simulator takes commands on its input; a fire at group 12, element 5 must show as an
    // entry keyed FE012/005, with both numbers padded to three digits, and the text 012/005.
    panel.Send("fire 12 5");
    ASSERT_TRUE(monitor.WaitFor(
        R"({"t":"entry","op":"add","category":"FeuerE","key":"FE012/005","text":"012/005"})"))
        << monitor.Seen();
    // The pattern ends after the category, so the caption's text is left open; only that FeuerE's
    // caption was updated after the entry is checked.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"caption","category":"FeuerE")")) << monitor.Seen();
    panel.Send("fire-reset 12 5");
    ASSERT_TRUE(
        monitor.WaitFor(R"({"t":"entry","op":"remove","category":"FeuerE","key":"FE012/005")"))
        << monitor.Seen();

    // The monitor reads commands on its own input too; switching group 12 off must come back as
    // the group node MG12 turning blue and a new Abschaltungen entry AM012.
    monitor.Send("GroupSwitch 12 off");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"colour","tree":"groups","node":"MG12","colour":"blue"})"))
        << monitor.Seen();
    ASSERT_TRUE(
        monitor.WaitFor(R"({"t":"entry","op":"add","category":"Abschaltungen","key":"AM012")"))
        << monitor.Seen();

    // Each malformed or unknown command must produce an error line; the loop asserts one per
    // command, and a failure names the command that got no error.
    for (const char* bad : {"GroupSwitch 999 off", "ElementSwitch 12", "KeyPress ZZ",
                            "CustomerTextWrite group 4 \"unterminated", "Reboot"}) {
        monitor.Send(bad);
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"error")")) << bad << "\n" << monitor.Seen();
    }

    // Closing the monitor's input is the disconnect here; it must then report closed and exit with
    // 0.
    monitor.CloseInput();  // the end of stdin disconnects
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << monitor.Seen();
    EXPECT_EQ(monitor.Wait(), 0);
    // The simulator is told to quit only after the monitor has closed its side of the line, and
    // must exit with 0 too.
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
    // Reached only when every assertion passed; after a failure the directory stays behind, which
    // the overwrite option above copes with on the next run.
    fs::remove_all(dir);
}

// Disconnect ends the monitor by itself, before the panel is even online, while its input
// stays open; its answers to the commands it reads are German like its other texts.
TEST(LinkPty, MonitorEndsAtDisconnectWithItsInputOpen) {
    signal(SIGPIPE, SIG_IGN);
    const std::string bin = std::string(MERLUX_BINARY_DIR) + "/bin/";
    const std::string example = std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big";
    // The example file is used in place rather than copied; nothing in this test depends on the
    // file name the panel reports.
    Child panel({bin + "merlux-panelsim", "--file", example});
    const auto device = panel.ReadLine();
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");
    Child monitor({bin + "merlux-cli", "monitor", "--port", *device, "--file", example});
    // Sent at once, before the link is online; the whole German error line, including the command
    // after the colon, must match exactly.
    monitor.Send("Reboot");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"error","text":"Unbekannter Befehl: Reboot"})"))
        << monitor.Seen();
    // The input stays open, so Wait returning 0 shows the monitor ended by itself on Disconnect
    // rather than on the end of its input.
    monitor.Send("Disconnect");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << monitor.Seen();
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
}

// The operating panel, quiescent values and a read-out through the monitor: the same
// service objects as the windows, printed as display, leds, access, quiescent and readout.
TEST(LinkPty, MonitorPlaysTheOperatingPanel) {
    signal(SIGPIPE, SIG_IGN);
    const std::string example = std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big";
    const std::string bin = std::string(MERLUX_BINARY_DIR) + "/bin/";
    Child panel({bin + "merlux-panelsim", "--file", example});
    const auto device = panel.ReadLine();
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");
    Child monitor({bin + "merlux-cli", "monitor", "--port", *device, "--file", example});
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << monitor.Seen();
    // The list of lit LEDs is matched whole and closed with its bracket, so exactly LEDs 8 and 9
    // must be lit.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"leds","lit":[8,9]})")) << monitor.Seen();
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Volmar 3000)")) << monitor.Seen();
    // Lines().back() is the newest line, taken as the display line just waited for; its
    // double-size flags must start with true for the title row and false for the next.
    EXPECT_NE(monitor.Lines().back().find(R"("double":[true,false,)"), std::string::npos)
        << "the title row in double size";

    monitor.Send("KeyPress 43");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Hauptmenü)")) << monitor.Seen();
    monitor.Send("AccessUnlock");
    // Unlocking is reported twice: first with the latch still false, then with the latch set and a
    // status line granting level 2 access.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"access","state":"unlocked","latch":false)"))
        << monitor.Seen();
    ASSERT_TRUE(monitor.WaitFor(
        R"({"t":"access","state":"unlocked","latch":true,"statusLine":"Zugang Ebene 2 frei )"))
        << monitor.Seen();
    // Keys go to the head of the queue: the next one waits for the page of the last.
    monitor.Send("KeyPress 32");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Monitoring)")) << monitor.Seen();
    monitor.Send("KeyPress 33");
    // KeyPress 33 on the Monitoring page must end on a page flagged as an error page; only that
    // flag at the end of the line is matched.
    ASSERT_TRUE(monitor.WaitFor(R"("errorPage":true})")) << monitor.Seen();

    panel.Send("fire 5 3");
    // The fire at group 5, element 3 must light LEDs 1 to 4 and 7 in addition to the 8 and 9 lit
    // before.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"leds","lit":[1,2,3,4,7,8,9]})")) << monitor.Seen();

    // Only the first quiescent value for group 5, element 3 is awaited, its number left open; stop
    // is sent without waiting for any answer.
    monitor.Send("QuiescentValue 5 3 start");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"quiescent","group":5,"element":3,"value":)"))
        << monitor.Seen();
    monitor.Send("QuiescentValue 5 3 stop");

    monitor.Send("LineReadout 1 1");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"start")")) << monitor.Seen();
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"element","identifier":")"))
        << monitor.Seen();
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"end","found":)")) << monitor.Seen();

    monitor.CloseInput();
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << monitor.Seen();
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
}

// Each row gives the arguments and the exit code the CLI must end with: 2 for an input or capture
// path it cannot use, 1 for a replay without --file.
TEST(LinkPty, ReplayRefusesWhatIsNoCapture) {
    const std::string cli = std::string(MERLUX_BINARY_DIR) + "/bin/merlux-cli";
    const std::string example = std::string(MERLUX_SOURCE_DIR) + "/examples/volmar3000.big";
    const struct {
        std::vector<std::string> args;
        int exit;
    } rows[] = {
        {{"replay", example, "--file", example}, 2},  // a programming file, no capture
        {{"replay", "/nonexistent.pcapng", "--file", example}, 2},
        {{"replay", example}, 1},  // no --file
        {{"monitor", "--port", "/dev/null", "--file", example, "--capture", "/nonexistent/x"}, 2},
    };
    for (const auto& row : rows) {
        std::vector<std::string> argv = {cli};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        Child c(argv);
        // The input is closed at once so that no command, the monitor row included, can wait on
        // it.
        c.CloseInput();
        // The output is read to its end before Wait, so the child never blocks writing to a full
        // pipe while the test waits for it to exit.
        while (c.ReadLine()) {
        }
        // The first two arguments identify the failing row in the message.
        EXPECT_EQ(c.Wait(), row.exit) << row.args[0] << " " << row.args[1];
    }
}

// The state-tree entries a monitor's output ends with: every "add" not removed again.
std::set<std::string> FinalEntries(const std::vector<std::string>& lines) {
    std::set<std::string> entries;
    for (const std::string& l : lines) {
        // With no callback and exceptions off, parse returns a discarded value for a line that is
        // not JSON instead of throwing, so such lines are skipped.
        const auto j = nlohmann::json::parse(l, nullptr, false);
        if (j.is_discarded() || j.value("t", "") != "entry") continue;
        // An entry is identified by category, key and text together; a removal erases something
        // only when its line carries the same three.
        const std::string e = j["category"].get<std::string>() + " " + j["key"].get<std::string>() +
                              " " + j["text"].get<std::string>();
        // Any op other than "add" counts as a removal; for example, adding FE003/001 and then
        // removing it leaves nothing of it in the set.
        if (j["op"] == "add") {
            entries.insert(e);
        } else {
            entries.erase(e);
        }
    }
    return entries;
}

TEST(LinkPty, CapturedSessionReplaysToTheSameState) {
    signal(SIGPIPE, SIG_IGN);
    const fs::path dir = fs::temp_directory_path() / ("merlux-cap-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "anlage1.big";
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file,
                  fs::copy_options::overwrite_existing);
    const fs::path capture = dir / "site.pcapng";
    const std::string bin = std::string(MERLUX_BINARY_DIR) + "/bin/";

    Child panel({bin + "merlux-panelsim", "--file", file.string()});
    const auto device = panel.ReadLine();
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");
    // --capture writes the session's line traffic to site.pcapng; without --traffic the monitor
    // still prints no telegram lines of its own.
    Child monitor({bin + "merlux-cli", "monitor", "--port", *device, "--file", file.string(),
                   "--capture", capture.string()});
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << monitor.Seen();
    panel.Send("fire 12 5");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"FE012/005")")) << monitor.Seen();
    panel.Send("disable group 2");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"AM002")")) << monitor.Seen();
    panel.Send("fire 3 1");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"FE003/001")")) << monitor.Seen();
    panel.Send("fire-reset 3 1");
    ASSERT_TRUE(monitor.WaitFor(R"("op":"remove","category":"FeuerE","key":"FE003/001")"))
        << monitor.Seen();
    monitor.Send("GroupSwitch 12 off");
    ASSERT_TRUE(monitor.WaitFor(R"("key":"AM012")")) << monitor.Seen();
    // No telegram lines without --traffic, although the capture holds them.
    EXPECT_EQ(monitor.Seen().find(R"({"t":"rx")"), std::string::npos);
    monitor.Send("Disconnect");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << monitor.Seen();
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
    const std::set<std::string> session = FinalEntries(monitor.Lines());
    // Three entries remain: the fire at 12/5, the disabled group 2 and group 12 switched off; the
    // fire at 3/1 was added and removed again.
    ASSERT_EQ(session.size(), 3u) << monitor.Seen();

    // The replay reads the capture with the same programming file; with --json all its output
    // lines are joined and parsed below as one document.
    Child replay(
        {bin + "merlux-cli", "replay", capture.string(), "--file", file.string(), "--json"});
    std::string out;
    while (auto line = replay.ReadLine()) out += *line + "\n";
    EXPECT_EQ(replay.Wait(), 0) << out;
    // This parse throws on output that is not JSON, which fails the test rather than skipping it.
    const auto j = nlohmann::json::parse(out);
    EXPECT_TRUE(j["lineBytes"].get<bool>());
    // The file name the panel reported, read back from the capture, is the copy's name in capitals
    // without its extension.
    EXPECT_EQ(j["values"]["PanelFileName"], "ANLAGE1");
    std::set<std::string> replayed;
    // Each state item holds one category and its entries; they are flattened into the same
    // "category key text" strings as FinalEntries builds, so the two sets compare directly.
    for (const auto& c : j["state"]) {
        for (const auto& e : c["entries"]) {
            replayed.insert(c["category"].get<std::string>() + " " + e["key"].get<std::string>() +
                            " " + e["text"].get<std::string>());
        }
    }
    EXPECT_EQ(replayed, session);
    // The event log of the replay holds the fires as the session's did.
    EXPECT_NE(out.find("012/005"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
