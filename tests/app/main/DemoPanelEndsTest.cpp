// merlux --demo ended from outside, as a logout or a crash ends it (SIGTERM, SIGKILL):
// its simulated panel must end too, not play on as an orphan. The test makes itself the
// subreaper of what merlux leaves, so an orphaned panel becomes its child: it can wait
// for the panel's end without sleeping, and never leaves one behind itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr int kStartMs = 60000;  // the demo starts the program, loads the file and the panel
constexpr int kEndMs = 10000;

struct Demo {
    pid_t merlux = -1;
    pid_t panel = -1;
    int stderrPipe = -1;  // kept open until the end: its closing must not be what ends merlux
    std::string log;
};

// Starts merlux --demo and reads its stderr until it names the simulated panel's process.
Demo StartDemo() {
    Demo d;
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return d;
    d.merlux = fork();
    if (d.merlux == 0) {
        dup2(err[1], 2);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(MERLUX_BIN, MERLUX_BIN, "--demo", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(err[1]);
    d.stderrPipe = err[0];
    const std::string mark = "simulated panel (process ";
    char buf[512];
    for (;;) {
        pollfd p{err[0], POLLIN, 0};
        if (poll(&p, 1, kStartMs) <= 0) break;
        const ssize_t n = read(err[0], buf, sizeof buf);
        if (n <= 0) break;
        d.log.append(buf, static_cast<size_t>(n));
        const size_t at = d.log.find(mark);
        if (at != std::string::npos && d.log.find(')', at) != std::string::npos) {
            d.panel = static_cast<pid_t>(std::atol(d.log.c_str() + at + mark.size()));
            break;
        }
    }
    return d;
}

// True when the process ends within `ms`; it is reaped as our child (we are its subreaper).
bool EndsWithin(pid_t pid, int ms) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return waitpid(pid, nullptr, WNOHANG) == pid;  // already gone and reaped
    pollfd p{fd, POLLIN, 0};
    const bool ended = poll(&p, 1, ms) == 1;
    close(fd);
    if (ended) waitpid(pid, nullptr, 0);
    return ended;
}

class DemoPanel : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
};

TEST_P(DemoPanel, EndsWhenTheProgramIsKilled) {
    Demo d = StartDemo();
    ASSERT_GT(d.merlux, 0);
    if (d.panel <= 0) {
        kill(d.merlux, SIGKILL);
        waitpid(d.merlux, nullptr, 0);
        close(d.stderrPipe);
        FAIL() << "merlux --demo did not start its panel:\n" << d.log;
    }
    ASSERT_EQ(kill(d.merlux, GetParam()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(d.merlux, &status, 0), d.merlux);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << status;
    const bool ended = EndsWithin(d.panel, kEndMs);
    EXPECT_TRUE(ended) << "merlux-panelsim " << d.panel << " outlived merlux";
    if (!ended) {
        kill(d.panel, SIGKILL);
        waitpid(d.panel, nullptr, 0);
    }
    close(d.stderrPipe);
}

INSTANTIATE_TEST_SUITE_P(Signals, DemoPanel, ::testing::Values(SIGTERM, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
