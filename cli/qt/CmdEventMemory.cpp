// merlux-cli eventmemory --port DEVICE --file FILE.big --project NAME -o OUT.rtf|OUT.pdf:
// connects as the connect button does, reads the panel's event memory as the event-memory
// window does and saves it the same way, then disconnects. For scripted collection after a
// call-out.
#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <cstdio>

#include "app/platform/QtSerialLink.h"
#include "base/Startup.h"
#include "base/Text.h"
#include "cli/Command.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"
#include "service/EventMemory.h"
#include "service/RecordFiles.h"

namespace merlux::cli {
namespace {

constexpr const char* kUsage = QtCommandUsage("eventmemory");

// Lowercases only the characters of s before comparing, so tail must be given in lower case:
// "OUT.PDF" matches ".pdf". A name shorter than the tail never matches.
bool EndsWithNoCase(const std::string& s, const char* tail) {
    const std::string t = tail;
    if (s.size() < t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i])
            return false;
    }
    return true;
}

// Checks every option, then loads the programming file and builds the link before opening the
// port. Events drive the rest: connect, start reading once online, finish on success, stall or
// timeout, then disconnect and save after the loop returns.
int RunEventMemory(const std::vector<std::string>& args) {
    std::map<std::string, std::string> v;
    if (const std::string e =
            OptionValues(args, {"--port", "--file", "--project", "-o", "--timeout"}, v);
        !e.empty()) {
        return UsageError("eventmemory", kUsage, e);
    }
    // All four options are required, and a present but empty value counts as missing.
    for (const char* k : {"--port", "--file", "--project", "-o"}) {
        if (!v.contains(k) || v[k].empty()) {
            return UsageError("eventmemory", kUsage, std::string(k) + " is needed");
        }
    }
    const std::string out = v["-o"];
    // Only the suffix, in any case, picks the format. Any other name is refused before the port is
    // touched.
    const bool pdf = EndsWithNoCase(out, ".pdf");
    if (!pdf && !EndsWithNoCase(out, ".rtf")) {
        return UsageError("eventmemory", kUsage, "-o names an .rtf or a .pdf file");
    }
    // Seconds from 1 to 86400, so timeout * 1000 is at most 86,400,000 and still fits the int the
    // timer takes.
    long timeout = 120;
    if (v.contains("--timeout")) {
        const auto t = ParseDecimal(v["--timeout"], 1, 86400);
        if (!t) return UsageError("eventmemory", kUsage, "--timeout takes seconds");
        timeout = *t;
    }
    LoadResult loaded = OpenForCommand(v["--file"]);
    if (!loaded.Ok()) {
        return RefusedError("eventmemory", v["--file"] + ": " + loaded.failure->Message() + " (" +
                                               loaded.failure->reason + ")");
    }
    const merlux::Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);

    QtSerialLink host;
    host.SetDevice(QString::fromStdString(v["--port"]));
    // The link is built on the host, and then the host gets the link as its engine, so bytes read
    // on the port reach the link.
    link::PanelLink link(host, facts);
    host.SetEngine(&link);
    // Asked for the PC clock when it needs it, as "HH:mm:ss" and "dd.MM.yyyy" text, e.g.
    // "14:05:09" and "03.02.2024".
    service::EventMemoryReader reader(link, [] {
        const QDateTime now = QDateTime::currentDateTime();
        return link::ClockText{now.toString("HH:mm:ss").toStdString(),
                               now.toString("dd.MM.yyyy").toStdString()};
    });

    std::string failure;
    // requested makes sure the reader starts only once, even if Online is announced again. done
    // lets only the first call to finish set the outcome.
    bool requested = false, done = false;
    struct Watch : link::LinkObserver {
        std::function<void(link::LinkState)> onState;
        void LinkStateChanged(link::LinkState s) override {
            if (onState) onState(s);
        }
    } watch;
    // Records why the run ends, with "" meaning success. If the port is open it disconnects, and
    // the loop then ends on the Closed state. Otherwise it exits at once. Once done is set, a
    // later timeout cannot overwrite a success.
    auto finish = [&](const std::string& why) {
        if (done) return;
        done = true;
        failure = why;
        if (link.PortOpen()) {
            link.Disconnect();
        } else {
            QCoreApplication::exit(0);
        }
    };
    watch.onState = [&](link::LinkState s) {
        if (s == link::LinkState::Online && !requested) {
            requested = true;
            reader.Start(v["--project"]);
        } else if (s == link::LinkState::Closed && done) {
            QCoreApplication::exit(0);
        } else if (s == link::LinkState::Stalled) {
            finish("the panel stopped answering");
        }
    };
    link.Subscribe(&watch);
    // Success needs the read to be over, a non-negative event count and some text. An empty text
    // keeps waiting until the time limit.
    reader.onStateChanged = [&] {
        if (requested && !reader.Reading() && reader.Events() >= 0 && !reader.Text().empty()) {
            finish("");
        }
    };
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout,
                     [&] { finish("no complete event memory within the time"); });
    limit.start(static_cast<int>(timeout * 1000));

    // Any result other than Connected returns before the event loop, so the timer never fires.
    if (link.ConnectButton() != link::ConnectOutcome::Connected) {
        return RefusedError("eventmemory",
                            "cannot open " + v["--port"] + ": " + link.LastPortError());
    }
    QCoreApplication::exec();
    // watch is destroyed before link, so it is unsubscribed here to stop the link calling it
    // afterwards.
    link.Unsubscribe(&watch);
    if (!failure.empty()) return RefusedError("eventmemory", failure);

    const std::string& text = reader.Text();
    const std::string error =
        pdf ? service::SaveRecordPdf(out, text, {VersionText(), TodayText(), {}, false})
            : service::SaveRecordRtf(out, text);
    if (!error.empty()) return RefusedError("eventmemory", error);
    // The count is printed only after the save has succeeded.
    std::fprintf(stderr, "merlux-cli eventmemory: %ld events\n", reader.Events());
    return kExitOk;
}

Register reg{{"eventmemory", kUsage, RunEventMemory}};

}  // namespace
}  // namespace merlux::cli
