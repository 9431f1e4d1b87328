// merlux-panelsim: a simulated Volmar panel on a pseudo-terminal. Prints the device path
// the program (or merlux-cli monitor) opens as its port, then plays the panel: events and
// faults come from stdin, one command a line, and from a script file.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "model/ProgrammingFile.h"
#include "tools/panelsim/SimPanel.h"

namespace {

uint64_t NowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: merlux-panelsim --file FILE.big [--script FILE] [--printer]\n"
                 "                       [--end-with-input] [--panel-file NAME]\n"
                 "Prints the pseudo-terminal to connect to (with --printer a second line: the\n"
                 "panel's printer interface), then reads commands from stdin. With\n"
                 "--end-with-input the panel ends when stdin ends. --panel-file gives the\n"
                 "panel another file name than FILE's (the program then warns of a file\n"
                 "difference).\n%s",
                 merlux::panelsim::SimPanel::Usage());
    return 1;
}

// A script line and its time, counted from the end of the first handshake: a demo's
// events come once a program is there to see them.
struct ScriptLine {
    uint64_t afterMs;
    std::string text;
};

// Reads a script's lines with their times from `at` on. "include FILE" plays another script
// (named relative to this one) at that point, as a demo strings its scenes together.
bool LoadScript(const std::filesystem::path& path, uint64_t& at, std::vector<ScriptLine>& pending,
                int depth) {
    std::ifstream in(path);
    if (!in || depth > 8) {
        std::fprintf(stderr, "merlux-panelsim: cannot read %s%s\n", path.c_str(),
                     depth > 8 ? " (included too deep)" : "");
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        unsigned long ms = 0;
        if (std::sscanf(line.c_str(), " wait %lu", &ms) == 1) {
            at += ms;
        } else if (line.rfind("include ", 0) == 0) {
            if (!LoadScript(path.parent_path() / line.substr(8), at, pending, depth + 1)) {
                return false;
            }
        } else {
            pending.push_back({at, line});
        }
    }
    return true;
}

// A pseudo-terminal in raw mode; its path in `device`, the master or -1.
int OpenPty(std::string& device) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("merlux-panelsim: pseudo-terminal");
        return -1;
    }
    device = ptsname(master);
    // Holding the other side open keeps the master readable while no program has the port
    // open; raw mode keeps the line discipline from echoing or translating the panel's bytes.
    const int slave = open(device.c_str(), O_RDWR | O_NOCTTY);
    if (slave >= 0) {
        termios tio{};
        tcgetattr(slave, &tio);
        cfmakeraw(&tio);
        tcsetattr(slave, TCSANOW, &tio);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return master;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string file, script, panelFile;
    bool printer = false;
    // A program that starts the panel holds its stdin: when that program ends, however
    // it ends (even killed), the kernel closes the pipe and the panel ends with it.
    bool endWithInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--file" && i + 1 < argc) {
            file = argv[++i];
        } else if (a == "--panel-file" && i + 1 < argc) {
            panelFile = argv[++i];
        } else if (a == "--script" && i + 1 < argc) {
            script = argv[++i];
        } else if (a == "--printer") {
            printer = true;
        } else if (a == "--end-with-input") {
            endWithInput = true;
        } else {
            return Usage();
        }
    }
    if (file.empty()) return Usage();
    merlux::LoadResult loaded = merlux::OpenProgrammingFile(file);
    if (!loaded.Ok()) {
        std::fprintf(stderr, "merlux-panelsim: %s: %s\n", file.c_str(),
                     loaded.failure->reason.c_str());
        return 2;
    }
    const merlux::Installation model = std::move(*loaded.installation);

    std::string device, printerDevice;
    const int master = OpenPty(device);
    if (master < 0) return 2;
    const int printerMaster = printer ? OpenPty(printerDevice) : -1;
    if (printer && printerMaster < 0) return 2;

    merlux::panelsim::SimPanel panel(model, [master](std::span<const uint8_t> bytes) {
        // A full buffer (nobody reading) drops the bytes, as a line without a listener would.
        [[maybe_unused]] ssize_t n = write(master, bytes.data(), bytes.size());
    });
    if (printerMaster >= 0) {
        panel.SetPrinterSink([printerMaster](std::span<const uint8_t> bytes) {
            [[maybe_unused]] ssize_t n = write(printerMaster, bytes.data(), bytes.size());
        });
    }

    // A name other than the file's: the program then warns of a file difference (training).
    if (!panelFile.empty()) panel.SetFileBaseName(panelFile);

    std::vector<ScriptLine> pending;
    uint64_t scriptEnd = 0;
    if (!script.empty() && !LoadScript(script, scriptEnd, pending, 0)) return 2;

    std::printf("%s\n", device.c_str());
    if (printer) std::printf("%s\n", printerDevice.c_str());
    std::fflush(stdout);

    bool stdinOpen = true;
    std::string stdinBuffer;
    size_t nextScript = 0;
    uint64_t scriptStart = 0;  // 0 until the first handshake has ended
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        poll(fds, 2, 1);
        const uint64_t now = NowMs();
        if (fds[0].revents & POLLIN) {
            uint8_t buf[256];
            const ssize_t n = read(master, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i) panel.Receive(buf[i], now);
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[512];
            const ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0) {
                if (endWithInput) return 0;
                stdinOpen = false;  // keep playing the panel until killed
            } else {
                stdinBuffer.append(buf, static_cast<size_t>(n));
                for (size_t nl; (nl = stdinBuffer.find('\n')) != std::string::npos;) {
                    const std::string line = stdinBuffer.substr(0, nl);
                    stdinBuffer.erase(0, nl + 1);
                    if (line == "quit") return 0;
                    const std::string error = panel.Command(line, now);
                    if (!error.empty())
                        std::fprintf(stderr, "merlux-panelsim: %s\n", error.c_str());
                }
            }
        }
        if (scriptStart == 0 && panel.Initialised()) scriptStart = now;
        while (scriptStart != 0 && nextScript < pending.size() &&
               scriptStart + pending[nextScript].afterMs <= now) {
            const std::string error = panel.Command(pending[nextScript].text, now);
            if (!error.empty()) std::fprintf(stderr, "merlux-panelsim: %s\n", error.c_str());
            ++nextScript;
        }
        panel.Tick(now);
    }
}
