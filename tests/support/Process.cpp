/*
 * Starts child processes for the tests, with pipes as their standard streams. Run writes the whole
 * input and collects standard output and error in one poll loop, then reaps the child and turns
 * its status into an exit code. RunShell sends a command line through /bin/sh. Child keeps a
 * process running with piped input and output, lets a test send lines and read lines with a
 * time-out, and terminates it at destruction unless Wait has already reaped it. Both ignore
 * SIGPIPE in the test process, so writing to a child that stopped reading returns an error instead
 * of ending the test.
 */
#include "tests/support/Process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace merlux::testing {
namespace {

// The exit code of a waited-for child, or -1 when a signal ended it.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The pointers point into argv's strings, so the result is valid only while argv lives. The null
// entry at the end is what execvp needs.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// Sets the descriptor to -1 after closing it, so repeated calls and the loop checks below treat it
// as closed.
void CloseIfOpen(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Forks and runs argv with the given ends of pipes as its standard streams (-1: inherit).
pid_t Spawn(const std::vector<std::string>& argv, int in, int out, int err,
            const std::vector<int>& closeInChild) {
    if (argv.empty()) return -1;
    std::vector<char*> args = Argv(argv);
    const pid_t pid = fork();
    // In the child, the pipe ends become stdin, stdout and stderr. The parent's ends are then
    // closed, so the child does not hold its own input's write end open and still sees end of
    // file.
    if (pid == 0) {
        if (in >= 0) dup2(in, 0);
        if (out >= 0) dup2(out, 1);
        if (err >= 0) dup2(err, 2);
        for (int fd : closeInChild) close(fd);
        execvp(args[0], args.data());
        // This is reached only when exec failed. 127 is the shell's code for a command not found,
        // and _exit skips the copied parent's atexit handlers.
        _exit(127);
    }
    return pid;
}

}  // namespace

ProcessResult Run(const std::vector<std::string>& argv, const std::string& input) {
    // A child that stops reading its input must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    ProcessResult r;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return r;
    const pid_t pid = Spawn(argv, in[0], out[1], err[1], {in[1], out[0], err[0]});
    // The parent closes the child's ends, so end of file reaches the output pipes once the child
    // exits.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    int toChild = in[1], fromOut = out[0], fromErr = err[0];
    if (pid < 0) {
        CloseIfOpen(toChild);
        CloseIfOpen(fromOut);
        CloseIfOpen(fromErr);
        return r;
    }
    size_t written = 0;
    // With no input, the child's stdin is closed at once. Otherwise it is made non-blocking, so
    // each write takes only what the pipe holds and the loop can return to reading.
    if (input.empty())
        CloseIfOpen(toChild);
    else
        fcntl(toChild, F_SETFL, fcntl(toChild, F_GETFL) | O_NONBLOCK);
    // Reads both outputs and writes the input as each is ready, so no pipe fills up.
    while (fromOut >= 0 || fromErr >= 0) {
        pollfd fds[3];
        nfds_t n = 0;
        // fds holds at most three entries: the two readers that are still open, and the writer
        // while input remains.
        for (int fd : {fromOut, fromErr}) {
            if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
        }
        if (toChild >= 0) fds[n++] = {toChild, POLLOUT, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == toChild) {
                // Writing resumes where the last partial write stopped. A write error, or the
                // whole input written, closes the pipe and gives the child end of file.
                const ssize_t w = write(toChild, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<size_t>(w);
                if (w < 0 || written == input.size()) CloseIfOpen(toChild);
                continue;
            }
            char buf[65536];
            // A read of 0 is end of file, and any error other than EINTR also closes that pipe;
            // the loop ends when both outputs are closed.
            const ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                (fds[i].fd == fromOut ? r.out : r.err).append(buf, static_cast<size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                CloseIfOpen(fds[i].fd == fromOut ? fromOut : fromErr);
            }
        }
    }
    // Closes the input if the child ended before taking all of it.
    CloseIfOpen(toChild);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.exitCode = ExitCode(status);
    return r;
}

ProcessResult RunShell(const std::string& command) { return Run({"/bin/sh", "-c", command}); }

std::string Quoted(const std::string& text) {
    std::string q = "'";
    // Each single quote becomes '\'': close the word, add an escaped quote, reopen; for example
    // it's becomes 'it'\''s'.
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Child::Child(const std::vector<std::string>& argv) {
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    // Standard error is inherited (-1), so the child's errors go to the test's own.
    pid_ = Spawn(argv, in[0], out[1], -1, {in[1], out[0]});
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
}

Child::~Child() {
    CloseIfOpen(toChild_);
    CloseIfOpen(fromChild_);
    // Only a child that Wait has not reaped is signalled, so an already reaped pid is never hit.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void Child::Send(const std::string& line) {
    const std::string l = line + "\n";
    // A short write counts as a failure too.
    if (toChild_ < 0 || write(toChild_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) {
        ADD_FAILURE() << "the child no longer reads: " << line;
    }
}

void Child::CloseInput() { CloseIfOpen(toChild_); }

void Child::Signal(int signal) {
    if (pid_ > 0 && !reaped_) kill(pid_, signal);
}

std::optional<std::string> Child::ReadLine(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered lines are returned before any new read, without their newline.
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // The time left is recomputed on each pass, so timeoutMs bounds the whole call, not each
        // poll.
        if (left.count() <= 0 || fromChild_ < 0) return std::nullopt;
        pollfd p{fromChild_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fromChild_, buf, sizeof buf);
        // End of file or a read error returns nothing, even when a partial line without a newline
        // is buffered.
        if (n <= 0) return std::nullopt;
        buffer_.append(buf, static_cast<size_t>(n));
    }
}

bool Child::WaitFor(const std::string& text, int timeoutMs) {
    // Every line read is kept, match or not. The time-out applies to each line, not to the whole
    // wait.
    while (auto line = ReadLine(timeoutMs)) {
        seen_.push_back(*line);
        if (line->find(text) != std::string::npos) return true;
    }
    return false;
}

std::string Child::Seen() const {
    std::string all;
    for (const auto& l : seen_) all += l + "\n";
    return all;
}

int Child::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return ExitCode(status);
}

}  // namespace merlux::testing
