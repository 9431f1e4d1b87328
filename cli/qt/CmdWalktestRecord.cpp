// merlux-cli walktest record --port DEVICE --file FILE.big [--technician NAME]: connects as
// the connect button does and keeps the walk-test record beside the programming file until
// "Disconnect" on standard input, the end of the input, SIGINT or SIGTERM. One JSON object a
// line: the link state, each test (or its repetition within the visit), each fire (never a
// test), notices, and a summary at the end. The other walktest commands run in merlux-cli.
#include <fcntl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/platform/QtSerialLink.h"
#include "app/platform/QtSettingsStore.h"
#include "base/Text.h"
#include "cli/Command.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "walktest/Coverage.h"
#include "walktest/RecordFile.h"
#include "walktest/WalkListener.h"
#include "walktest/WalkTexts.h"

namespace merlux::cli {
namespace {

using namespace merlux::walktest;

// Each object is flushed at once, so a reader on a pipe sees every line as soon as it happens.
void Print(const std::string& object) {
    std::fputs((object + "\n").c_str(), stdout);
    std::fflush(stdout);
}

const char* TakenName(WalkRecord::Taken t) {
    switch (t) {
        case WalkRecord::Taken::Recorded:
            return "recorded";
        case WalkRecord::Taken::Repeated:
            return "repeated";
        case WalkRecord::Taken::UnknownElement:
            return "unknownElement";
    }
    // Reached only for a value outside the three enumerators; it yields an empty name.
    return "";
}

int RunRecord(const std::vector<std::string>& args) {
    // Only the record subcommand is handled by this binary.
    if (args.empty() || args[0] != "record") {
        return UsageError("walktest", kWalktestUsage, "only walktest record runs here");
    }
    std::map<std::string, std::string> v;
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (const std::string e = OptionValues(rest, {"--port", "--file", "--technician"}, v);
        !e.empty()) {
        return UsageError("walktest", kWalktestUsage, e);
    }
    // operator[] inserts an empty entry for a missing option, so a missing option and an empty
    // value are refused alike.
    if (v["--port"].empty() || v["--file"].empty()) {
        return UsageError("walktest", kWalktestUsage,
                          "--port DEVICE and --file FILE.big are needed");
    }
    const std::string file = v["--file"];
    LoadResult loaded = OpenProgrammingFile(file);
    if (!loaded.Ok()) {
        return RefusedError("walktest", file + ": " + loaded.failure->Message() + " (" +
                                            loaded.failure->reason + ")");
    }
    // The installation is moved out of the load result; the overview trees and the link facts are
    // built from this one model.
    const Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);

    WalkRecord record(model,
                      std::make_unique<RecordFile>(RecordPathFor(file), RecordFile::Mode::Record),
                      nullptr);
    // Notices go both to stdout as JSON and to stderr as plain text.
    record.onNotice = [](const std::string& text) {
        Print("{\"t\":\"notice\",\"text\":" + JsonString(text) + "}");
        std::cerr << "merlux-cli walktest: " << text << "\n";
    };
    // A record of another installation is refused before anything is connected or written.
    if (record.Open() == WalkRecord::OpenResult::Foreign) return kExitFailed;
    QtSettingsStore settings;
    // A given --technician wins over the stored setting, even when its value is empty.
    record.SetTechnician(v.contains("--technician")
                             ? v["--technician"]
                             : settings.Get(kTechnicianSection, kTechnicianKey));
    // One JSON line is written per test, carrying the taken state, the address in text and numeric
    // form, the type, the text, the time and the visit id.
    record.onTest = [](const TestRecord& t, WalkRecord::Taken taken) {
        Print(std::string("{\"t\":\"test\",\"taken\":\"") + TakenName(taken) +
              "\",\"address\":" + JsonString(AddressText(t.group, t.element)) + ",\"group\":" +
              std::to_string(t.group) + ",\"element\":" + std::to_string(t.element) +
              ",\"type\":" + std::to_string(t.type) + ",\"text\":" + JsonString(t.text) +
              ",\"time\":" + JsonString(t.when) + ",\"visit\":" + std::to_string(t.visit) + "}");
    };
    record.onFire = [](long group, int element) {
        Print("{\"t\":\"fire\",\"address\":" + JsonString(AddressText(group, element)) + "}");
    };

    // SIGINT and SIGTERM end the visit as Disconnect does, through the event loop. Blocked
    // before the link's thread starts, so that no thread takes them with the default action.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &mask, nullptr);
    // The blocked signals become readable on sfd instead. The descriptor is non-blocking, so the
    // drain loop below ends when nothing is left to read.
    const int sfd = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);

    QtSerialLink host;
    host.SetDevice(QString::fromStdString(v["--port"]));
    link::PanelLink link(host, facts);
    host.SetEngine(&link);
    // The listener asks the link for the panel clock each time it needs one, rather than holding a
    // copy.
    WalkListener listener(record, [&link] { return link.Values().panelClock; });
    link.Subscribe(&listener);

    bool leaving = false;
    // Runs at most once, guarded by leaving. With the port open, ConnectButton takes the
    // disconnect path and the loop exits when Closed is reported. With the port already shut, the
    // loop exits at once. While Closing, it waits for the Closed state handler.
    auto leave = [&] {
        if (leaving) return;
        leaving = true;
        if (link.PortOpen() && link.State() != link::LinkState::Closing) {
            link.ConnectButton();  // the disconnect path: a last InitRequest, closed in 500 ms
        } else if (!link.PortOpen() && link.State() != link::LinkState::Closing) {
            QCoreApplication::exit(0);
        }
    };
    struct States : link::LinkObserver {
        std::function<void(link::LinkState)> on;
        void LinkStateChanged(link::LinkState s) override { on(s); }
    } states;
    states.on = [&](link::LinkState s) {
        Print(std::string("{\"t\":\"link\",\"state\":\"") + link::LinkStateName(s) + "\"}");
        // A Closed state exits only after leave has run, so a drop of the link by itself does not
        // end the recording.
        if (s == link::LinkState::Closed && leaving) QCoreApplication::exit(0);
    };
    link.Subscribe(&states);
    if (link.ConnectButton() == link::ConnectOutcome::OpenFailed) {
        // The local observer is removed before returning, so the link holds no pointer to it once
        // it is destroyed.
        link.Unsubscribe(&states);
        return RefusedError("walktest", "cannot open " + v["--port"] + ": " + link.LastPortError());
    }

    QSocketNotifier stopSignals(sfd, QSocketNotifier::Read);
    QObject::connect(&stopSignals, &QSocketNotifier::activated, [&] {
        signalfd_siginfo info;
        // All pending signals are drained, so several signals trigger only one leave.
        while (read(sfd, &info, sizeof info) == sizeof info) {
        }
        leave();
    });

    std::string buffer;
    // Standard input is set to non-blocking so that the handler's read never stalls the event
    // loop; a wake-up with no data returns on EAGAIN.
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN) return;
            // At end of input or on an error the notifier is disabled, since a readable end of
            // input would otherwise fire it again and again.
            input.setEnabled(false);
            leave();
            return;
        }
        buffer.append(buf, static_cast<size_t>(n));
        // Only complete lines are handled; a partial line stays in the buffer until its newline
        // arrives.
        for (size_t nl; (nl = buffer.find('\n')) != std::string::npos;) {
            std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            // A CRLF line ending is accepted as well.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "Disconnect") {
                input.setEnabled(false);
                leave();
                return;
            }
            if (!line.empty()) {
                Print("{\"t\":\"error\",\"text\":" + JsonString("unknown command: " + line) + "}");
            }
        }
    });
    // Returns after QCoreApplication::exit(0), which is called either by leave or by the Closed
    // state handler.
    QCoreApplication::exec();
    link.Unsubscribe(&states);
    link.Unsubscribe(&listener);
    close(sfd);

    // Nothing is lost when no test came or every one is in the file.
    const bool saved =
        record.CurrentVisit().id == 0 || (!record.InMemoryOnly() && record.Unsaved() == 0);
    int tests = 0;
    // The bool comparison adds 0 or 1, so only tests of the current visit are counted.
    for (const TestRecord& t : record.Data().tests) tests += t.visit == record.CurrentVisit().id;
    // Visit id 0 means no visit began, and the count is then reported as zero.
    Print("{\"t\":\"summary\",\"tests\":" + std::to_string(record.CurrentVisit().id ? tests : 0) +
          ",\"saved\":" + (saved ? "true" : "false") +
          ",\"file\":" + JsonString(RecordPathFor(file).string()) + "}");
    // Unsaved tests turn the run into a failure even though the visit itself ended normally.
    if (!saved) {
        return RefusedError("walktest", Text(kTextNotSaved) + " " + RecordPathFor(file).string());
    }
    return kExitOk;
}

Register reg{{"walktest", kWalktestUsage, RunRecord}};

}  // namespace
}  // namespace merlux::cli
