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

namespace {

namespace fs = std::filesystem;
constexpr int kTimeoutMs = 30000;

// A child process with a pipe to its stdin and one from its stdout.
class Child {
  public:
    explicit Child(std::vector<std::string> argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    ~Child() {
        if (toChild_ >= 0) close(toChild_);
        if (fromChild_ >= 0) close(fromChild_);
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Send(const std::string& line) {
        const std::string l = line + "\n";
        ASSERT_EQ(write(toChild_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
    }
    void CloseInput() {
        close(toChild_);
        toChild_ = -1;
    }
    // The next output line, or nothing when the time-out passes or the output ends.
    std::optional<std::string> ReadLine(int timeoutMs = kTimeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fromChild_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buf[4096];
            const ssize_t n = read(fromChild_, buf, sizeof buf);
            if (n <= 0) return std::nullopt;
            buffer_.append(buf, static_cast<size_t>(n));
        }
    }
    // Reads until a line contains `text`; every line read is kept in `seen`.
    bool WaitFor(const std::string& text) {
        while (auto line = ReadLine()) {
            seen.push_back(*line);
            if (line->find(text) != std::string::npos) return true;
        }
        return false;
    }
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> seen;

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

std::string Seen(const Child& c) {
    std::string all;
    for (const auto& l : c.seen) all += l + "\n";
    return all;
}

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

}  // namespace
