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
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using merlux::test::Child;
using merlux::test::Seen;

TEST(LinkPty, MonitorAgainstTheSimulatedPanel) {
    signal(SIGPIPE, SIG_IGN);
    const fs::path dir = fs::temp_directory_path() / ("merlux-pty-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The panel reports the file name it was programmed with; the copy carries that name.
    const fs::path file = dir / "anlage1.big";
    fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file,
                  fs::copy_options::overwrite_existing);
    const std::string bin = std::string(MERLUX_BINARY_DIR) + "/bin/";

    Child panel({bin + "merlux-panelsim", "--file", file.string()});
    const auto device = panel.ReadLine();
    ASSERT_TRUE(device && device->rfind("/dev/", 0) == 0) << device.value_or("(nothing)");

    Child monitor(
        {bin + "merlux-cli", "monitor", "--port", *device, "--file", file.string(), "--traffic"});
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"open"})")) << Seen(monitor);
    // The first telegram written is the initialisation request with sequence number 1.
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"tx","hex":"0F-50-0F-01-01-00-11-)")) << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"rx","hex":"0F-10-50-)")) << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << Seen(monitor);
    EXPECT_EQ(Seen(monitor).find("Dateidifferenz"), std::string::npos) << Seen(monitor);

    panel.Send("fire 12 5");
    ASSERT_TRUE(monitor.WaitFor(
        R"({"t":"entry","op":"add","category":"FeuerE","key":"FE012/005","text":"012/005"})"))
        << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"caption","category":"FeuerE")")) << Seen(monitor);
    panel.Send("fire-reset 12 5");
    ASSERT_TRUE(
        monitor.WaitFor(R"({"t":"entry","op":"remove","category":"FeuerE","key":"FE012/005")"))
        << Seen(monitor);

    monitor.Send("GroupSwitch 12 off");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"colour","tree":"groups","node":"MG12","colour":"blue"})"))
        << Seen(monitor);
    ASSERT_TRUE(
        monitor.WaitFor(R"({"t":"entry","op":"add","category":"Abschaltungen","key":"AM012")"))
        << Seen(monitor);

    for (const char* bad : {"GroupSwitch 999 off", "ElementSwitch 12", "KeyPress ZZ",
                            "CustomerTextWrite group 4 \"unterminated", "Reboot"}) {
        monitor.Send(bad);
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"error")")) << bad << "\n" << Seen(monitor);
    }

    monitor.CloseInput();  // the end of stdin disconnects
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << Seen(monitor);
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
    fs::remove_all(dir);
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
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"leds","lit":[8,9]})")) << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Volmar 3000)")) << Seen(monitor);
    EXPECT_NE(monitor.seen.back().find(R"("double":[true,false,)"), std::string::npos)
        << "the title row in double size";

    monitor.Send("KeyPress 43");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Hauptmenü)")) << Seen(monitor);
    monitor.Send("AccessUnlock");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"access","state":"unlocked","latch":false)"))
        << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(
        R"({"t":"access","state":"unlocked","latch":true,"statusLine":"Zugang Ebene 2 frei )"))
        << Seen(monitor);
    // Keys go to the head of the queue: the next one waits for the page of the last.
    monitor.Send("KeyPress 32");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"display","rows":["Monitoring)")) << Seen(monitor);
    monitor.Send("KeyPress 33");
    ASSERT_TRUE(monitor.WaitFor(R"("errorPage":true})")) << Seen(monitor);

    panel.Send("fire 5 3");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"leds","lit":[1,2,3,4,7,8,9]})")) << Seen(monitor);

    monitor.Send("QuiescentValue 5 3 start");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"quiescent","group":5,"element":3,"value":)"))
        << Seen(monitor);
    monitor.Send("QuiescentValue 5 3 stop");

    monitor.Send("LineReadout 1 1");
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"start")")) << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"element","identifier":")"))
        << Seen(monitor);
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"readout","op":"end","found":)")) << Seen(monitor);

    monitor.CloseInput();
    ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << Seen(monitor);
    EXPECT_EQ(monitor.Wait(), 0);
    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
}

}  // namespace
