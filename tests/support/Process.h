// Runs the programs the tests look at from outside (merlux-cli, langtool, the simulated
// panel) and the real collaborators that check files (qpdf, pdftotext, xlrd, xmllint, ...).
// The one place in the tests that starts a process.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace merlux::testing {

struct ProcessResult {
    int exitCode = -1;  // -1: it could not start or was ended by a signal
    std::string out;    // standard output
    std::string err;    // standard error
    std::string Output() const { return out + err; }
};

// Runs argv[0] with the arguments argv[1..] and waits for its end. No shell stands between:
// every argument reaches the program as it is. `input` is its standard input.
ProcessResult Run(const std::vector<std::string>& argv, const std::string& input = {});

// A command line for /bin/sh, for the few checks that need the shell (a pipe,
// `command -v`). Quote paths with Quoted().
ProcessResult RunShell(const std::string& command);

// A path as one shell word.
std::string Quoted(const std::string& text);

inline constexpr int kChildTimeoutMs = 30000;

// A program that runs beside the test: lines to its standard input, lines from its standard
// output, each read with a time-out. Ended (SIGTERM) when it goes out of scope.
class Child {
  public:
    explicit Child(const std::vector<std::string>& argv);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return pid_ > 0; }
    // Writes a line; a child that no longer reads fails the test.
    void Send(const std::string& line);
    void CloseInput();
    // Sends a signal (a program that ends on SIGTERM or SIGINT as a user stops it).
    void Signal(int signal);
    // The next output line, or nothing when `timeoutMs` passes or the output ends.
    std::optional<std::string> ReadLine(int timeoutMs = kChildTimeoutMs);
    // Reads until a line contains `text`; every line read is kept in Seen().
    bool WaitFor(const std::string& text, int timeoutMs = kChildTimeoutMs);
    // The lines WaitFor read so far, and the same as one text.
    const std::vector<std::string>& Lines() const { return seen_; }
    std::string Seen() const;
    // Waits for the end; the exit code, or -1 after a signal.
    int Wait();

  private:
    pid_t pid_ = -1;
    int toChild_ = -1, fromChild_ = -1;
    bool reaped_ = false;
    std::string buffer_;
    std::vector<std::string> seen_;
};

}  // namespace merlux::testing
