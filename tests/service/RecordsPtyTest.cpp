// The records over real pseudo-terminals: merlux-cli monitor reads alarm counters after
// fires, writes and reads a customer text with an umlaut, reads the event memory and sets
// the clock from the PC; merlux-cli capture records the panel's printer line; merlux-cli
// eventmemory saves the memory as RTF (LibreOffice reads the same text) and PDF (qpdf
// checks it, pdftotext shows every event and the page count).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using merlux::test::Child;
using merlux::test::Seen;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a shell line, its output in a file; returns the exit status.
int Shell(const std::string& line) { return std::system(line.c_str()); }

class RecordsPty : public ::testing::Test {
  protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);
        dir = fs::temp_directory_path() / ("merlux-records-" + std::to_string(getpid()));
        fs::create_directories(dir);
        file = dir / "anlage1.big";
        fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file,
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Bin(const char* name) const {
        return std::string(MERLUX_BINARY_DIR) + "/bin/" + name;
    }

    fs::path dir, file;
};

TEST_F(RecordsPty, MonitorCaptureAndEventMemory) {
    Child panel({Bin("merlux-panelsim"), "--file", file.string(), "--printer"});
    const auto device = panel.ReadLine();
    const auto printer = panel.ReadLine();
    ASSERT_TRUE(device && printer && printer->rfind("/dev/", 0) == 0);

    {
        Child monitor({Bin("merlux-cli"), "monitor", "--port", *device, "--file", file.string()});
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"online"})")) << Seen(monitor);
        for (int e = 1; e <= 5; ++e) panel.Send("fire 12 " + std::to_string(e));
        for (int e = 1; e <= 3; ++e) panel.Send("inspection-alarm 12 " + std::to_string(e) + " on");
        ASSERT_TRUE(monitor.WaitFor(R"("key":"IEA012/003")")) << Seen(monitor);
        monitor.Send("AlarmCounter 12 read");
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"alarmCounter","group":12,"count":8})"))
            << Seen(monitor);

        monitor.Send("CustomerTextWrite group 12 \"Lager Süd, Rampe für LKW!\"");
        monitor.Send("CustomerTextRequest group 12");
        ASSERT_TRUE(monitor.WaitFor(
            R"({"t":"customerText","object":"group","group":12,"text":"Lager Süd, Rampe für LKW!               "})"))
            << Seen(monitor);

        monitor.Send("EventMemoryRead");
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"eventMemory","op":"start","events":)"))
            << Seen(monitor);
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"eventMemory","op":"end")")) << Seen(monitor);

        monitor.Send("ClockFromPc");
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"value","name":"PanelClock")")) << Seen(monitor);
        monitor.CloseInput();
        ASSERT_TRUE(monitor.WaitFor(R"({"t":"link","state":"closed"})")) << Seen(monitor);
        EXPECT_EQ(monitor.Wait(), 0);
    }

    // The printer line: the memory as the panel prints it.
    const fs::path captured = dir / "druck";
    Child capture({Bin("merlux-cli"), "capture", "--port", *printer, "--idle", "1500", "-o",
                   (dir / "druck.rtf").string()});
    panel.Send("events 12");
    panel.Send("print-memory");
    EXPECT_EQ(capture.Wait(), 0);
    const std::string rtf = Slurp(dir / "druck.rtf");
    EXPECT_NE(rtf.find("Ereignisse: 12"), std::string::npos) << rtf;

    // The memory over the link, saved as the window saves it.
    const fs::path pdf = dir / "speicher.pdf", rtfOut = dir / "speicher.rtf";
    for (const fs::path& out : {rtfOut, pdf}) {
        Child reader({Bin("merlux-cli"), "eventmemory", "--port", *device, "--file", file.string(),
                      "--project", "Musterhaus", "-o", out.string(), "--timeout", "60"});
        EXPECT_EQ(reader.Wait(), 0) << out;
    }
    ASSERT_EQ(Shell("qpdf --check '" + pdf.string() + "' > /dev/null"), 0);
    ASSERT_EQ(
        Shell("pdftotext -layout '" + pdf.string() + "' '" + (dir / "speicher.txt").string() + "'"),
        0);
    const std::string text = Slurp(dir / "speicher.txt");
    for (int e = 1; e <= 12; ++e) {
        EXPECT_NE(text.find("Ereignis " + std::to_string(e) + " "), std::string::npos) << e << text;
    }
    EXPECT_NE(text.find("Seite 1"), std::string::npos) << text;
    EXPECT_NE(text.find("/1"), std::string::npos) << text;

    // LibreOffice reads the RTF as the same text.
    const std::string profile = "file://" + (dir / "lo").string();
    ASSERT_EQ(Shell("cd '" + dir.string() + "' && soffice -env:UserInstallation=" + profile +
                    " --headless --convert-to txt:Text speicher.rtf > /dev/null 2>&1"),
              0);
    const std::string lo = Slurp(dir / "speicher.txt");
    EXPECT_NE(lo.find("Musterhaus"), std::string::npos) << lo;
    for (int e = 1; e <= 12; ++e) {
        EXPECT_NE(lo.find("Ereignis " + std::to_string(e) + "\t"), std::string::npos) << e << lo;
    }
    EXPECT_NE(lo.find("Störung"), std::string::npos) << lo;

    panel.Send("quit");
    EXPECT_EQ(panel.Wait(), 0);
}

}  // namespace
