// merlux-cli bridge --port DEVICE --file FILE.big --broker HOST[:PORT] --site NAME ...: the
// panel's live state on an MQTT broker for building management. The link runs as in
// `monitor`; the core (bridge/) turns its state into retained topics and journalled events
// and publishes them through libmosquitto. Read-only unless --allow-commands names commands.
// Runs until SIGTERM or SIGINT, or until the broker refuses it for good (exit 2).
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include "app/platform/QtSerialLink.h"
#include "app/platform/QtSettingsStore.h"
#include "base/LangText.h"
#include "bridge/Bridge.h"
#include "bridge/Journal.h"
#include "bridge/MosquittoClient.h"
#include "cli/Command.h"
#include "link/ModelInstallation.h"
#include "link/PanelLink.h"
#include "model/OverviewTrees.h"
#include "model/ProgrammingFile.h"

namespace merlux::cli {
namespace {

using namespace merlux::bridge;

// The usage comes from the shared table, so merlux-cli and merlux-cli-qt show the same help line.
constexpr const char* kUsage = QtCommandUsage("bridge");
constexpr const char* kName = "bridge";
// How long the panel has after going online to report its state again, before what it
// did not report counts as ended.
constexpr int kSettleMs = 10000;
// The retry delay after the port closes doubles from 2 s up to a 30 s cap (2, 4, 8, 16, 30, 30 …)
// and goes back to 2 s once the link is online.
constexpr int kLinkRetryMinMs = 2000;
constexpr int kLinkRetryMaxMs = 30000;
constexpr const char* kPasswordVariable = "MERLUX_MQTT_PASSWORD";
constexpr const char* kSettingsSection = "Bridge";
constexpr const char* kJournalMaxKey = "JournalMaxEvents";

// Flushed after each line so a service log sees every message at once.
void Say(const std::string& line) {
    std::fputs(("merlux-cli bridge: " + line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// A UTC timestamp in the form YYYY-MM-DDTHH:MM:SS.mmmZ. The milliseconds are the epoch count
// modulo 1000, zero-padded, so 45 ms gives ".045Z".
std::string IsoNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const long ms =
        static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03ldZ", buf, ms);
    return out;
}

int signalPipe[2] = {-1, -1};
void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = write(signalPipe[1], &c, 1);
}

// HOST, HOST:PORT, [V6]:PORT.
bool ParseBroker(const std::string& text, std::string& host, int& port) {
    std::string portText;
    // "[::1]:1884" gives host ::1 and port 1884, and "[::1]x" fails. Without a port the port is
    // left as the caller set it.
    if (!text.empty() && text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos) return false;
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) {
            if (text[close + 1] != ':') return false;
            portText = text.substr(close + 2);
        }
    } else {
        const size_t colon = text.find(':');
        // Exactly one colon splits host and port. Text with more colons (a bare IPv6 address) is
        // all host, so "::1" keeps the default port, and "host:" leaves the port unchanged.
        if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
            host = text.substr(0, colon);
            portText = text.substr(colon + 1);
        } else {
            host = text;
        }
    }
    if (host.empty()) return false;
    if (!portText.empty()) {
        const auto p = ParseDecimal(portText, 1, 65535, 5);
        if (!p) return false;
        port = static_cast<int>(*p);
    }
    return true;
}

// Empty pieces are dropped: "a,,b," gives {a, b}, and "" gives an empty list.
std::vector<std::string> SplitList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string w; std::getline(in, w, ',');) {
        if (!w.empty()) out.push_back(w);
    }
    return out;
}

// Follows the link for the console and for the retries when the port closes.
class LinkWatch : public link::LinkObserver {
  public:
    std::function<void(link::LinkState)> onState;
    // Forwards state changes to onState, if one is set.
    void LinkStateChanged(link::LinkState s) override {
        if (onState) onState(s);
    }
};

// Checks every option before touching the file or the network. It then loads the model, opens the
// journal, installs the signal pipe, wires panel link, MQTT client and Bridge core together, and
// runs the Qt event loop until finish() calls exit.
int RunBridge(const std::vector<std::string>& args) {
    std::map<std::string, std::string> v;
    bool insecure = false;
    static const std::set<std::string> valueOptions = {
        "--port",   "--file",   "--broker", "--site", "--journal",  "--allow-commands",
        "--cafile", "--capath", "--cert",   "--key",  "--username", "--password-file"};
    // A value option in last place has no value and is reported as incomplete; --insecure is the
    // only flag.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--insecure") {
            insecure = true;
        } else if (a == "--password" || a.rfind("--password=", 0) == 0) {
            return UsageError(kName, kUsage,
                              "a password is never taken from the command line (others can read "
                              "it): use --password-file FILE or the environment variable " +
                                  std::string(kPasswordVariable));
        } else if (valueOptions.contains(a) && i + 1 < args.size()) {
            v[a] = args[++i];
        } else {
            return UsageError(kName, kUsage, "unknown or incomplete option: " + a);
        }
    }
    for (const char* needed : {"--port", "--file", "--broker", "--site"}) {
        if (!v.contains(needed) || v[needed].empty()) {
            return UsageError(kName, kUsage, "--port, --file, --broker and --site are needed");
        }
    }
    const std::string site = v["--site"];
    // The site name goes into the client id, the topics and the journal file name.
    if (!ValidSiteName(site)) {
        return UsageError(kName, kUsage,
                          "--site: 1 to 64 letters, digits, '-', '_' or '.' (it names the topics)");
    }
    BrokerSettings broker;
    if (!ParseBroker(v["--broker"], broker.host, broker.port)) {
        return UsageError(kName, kUsage, "--broker HOST[:PORT]: " + v["--broker"]);
    }
    BridgeOptions options;
    options.site = site;
    {
        // Two 32-bit random values as 8 hex digits each, 16 characters plus the terminator in
        // id[17].
        std::random_device random;
        char id[17];
        std::snprintf(id, sizeof id, "%08x%08x", random(), random());
        options.instance = id;
    }
    // Each listed command must be one of KnownCommands. Without --allow-commands the set stays
    // empty, and the bridge is read-only.
    for (const std::string& c : SplitList(v["--allow-commands"])) {
        bool known = false;
        for (const CommandSpec& k : KnownCommands()) known = known || c == k.name;
        if (!known) {
            std::string list;
            for (const CommandSpec& k : KnownCommands())
                list += std::string(list.empty() ? "" : ", ") + k.name;
            return UsageError(kName, kUsage,
                              "--allow-commands: unknown command " + c + " (known: " + list + ")");
        }
        options.allowedCommands.insert(c);
    }
    // A client certificate without its key, or a key without its certificate, is refused.
    if ((v.contains("--cert") != v.contains("--key"))) {
        return UsageError(kName, kUsage, "--cert and --key go together");
    }

    // A broker elsewhere is reached over TLS, unless the user says plainly otherwise.
    broker.tls = v.contains("--cafile") || v.contains("--capath");
    // Plain MQTT is only allowed to a loopback host, unless --insecure is given.
    if (!broker.tls && !insecure && !IsLoopbackHost(broker.host)) {
        return RefusedError(kName,
                            LangTextOr(1555,
                                       "Ein Broker, der nicht auf diesem Rechner läuft, "
                                       "braucht TLS (--cafile) oder ausdrücklich --insecure") +
                                ": " + broker.host);
    }
    // TLS switches to port 8883 only when the broker text has no colon at all.
    if (broker.tls && v["--broker"].find(':') == std::string::npos) broker.port = 8883;
    broker.cafile = v["--cafile"];
    broker.capath = v["--capath"];
    broker.certfile = v["--cert"];
    broker.keyfile = v["--key"];
    broker.username = v["--username"];
    // The password file's first line wins over the environment variable, and a trailing '\r' is
    // removed so a file with CRLF line ends works.
    if (v.contains("--password-file")) {
        std::ifstream in(v["--password-file"]);
        std::string line;
        if (!in || !std::getline(in, line)) {
            return RefusedError(
                kName, LangTextOr(1556, "Die Passwortdatei kann nicht gelesen werden") + ": " +
                           v["--password-file"]);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        broker.password = line;
    } else if (const char* p = std::getenv(kPasswordVariable)) {
        broker.password = p;
    }
    if (!broker.password.empty() && broker.username.empty()) {
        return UsageError(kName, kUsage, "a password needs --username");
    }
    // One client id a site: a second bridge of the same site takes the session over, and
    // the first one ends with a message instead of the two pushing each other off.
    broker.clientId = "merlux-bridge-" + site;
    broker.willTopic = "merlux/" + site + "/status";
    broker.willPayload = "offline";

    // Opened with OpenProgrammingFile, not OpenForCommand, so no plausibility check runs and
    // --force plays no part here.
    LoadResult loaded = OpenProgrammingFile(v["--file"]);
    if (!loaded.Ok()) {
        return RefusedError(kName, v["--file"] + ": " + loaded.failure->Message() + " (" +
                                       loaded.failure->reason + ")");
    }
    const merlux::Installation model = std::move(*loaded.installation);
    const OverviewTrees trees = BuildOverviewTrees(model);
    const link::ModelInstallation facts(model, trees);

    QtSettingsStore settings;
    int64_t maxEvents = kDefaultJournalMaxEvents;
    if (const auto m =
            ParseDecimal(settings.Get(kSettingsSection, kJournalMaxKey), 100, 100000000)) {
        maxEvents = *m;
    }
    // By default the journal is bridge-SITE.db in the user's application data folder, created if
    // missing.
    std::string journalPath = v["--journal"];
    if (journalPath.empty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        journalPath = (folder + "/bridge-" + QString::fromStdString(site) + ".db").toStdString();
    }
    store::Error journalError;
    std::unique_ptr<Journal> journal =
        Journal::Open(journalPath, site, true, maxEvents, journalError);
    if (!journal) {
        return RefusedError(kName, LangTextOr(1554, "Das Journal kann nicht geöffnet werden") +
                                       ": " + journalError.message);
    }

    // The pipe exists before the handlers are installed, so a signal never writes to -1.
    // Non-blocking keeps the handler from stalling. SIGPIPE is ignored so that a write to a closed
    // socket fails instead of ending the process.
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return RefusedError(kName, "pipe");
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    // The serial link and the PanelLink reference each other: the link moves bytes, and the
    // PanelLink interprets them.
    QtSerialLink host;
    host.SetDevice(QString::fromStdString(v["--port"]));
    link::PanelLink panel(host, facts);
    host.SetEngine(&panel);

    MosquittoClient client(broker);
    // The core gets the clock, a way to send command telegrams to the panel, and a query for
    // whether the panel is online.
    Bridge core(
        options, CatalogueFromModel(model), client, *journal, IsoNow,
        [&](const link::CommandTelegram& t) { panel.Send(t); },
        [&] { return panel.PanelOnline(); });
    core.notice = Say;
    // Each event as it went into the journal, for the console and the service's log.
    core.journalled = [](int64_t, const std::string& payload) {
        Say(LangTextOr(1559, "Ereignis") + " " + payload);
    };
    panel.Subscribe(&core);

    int exitCode = kExitOk;
    bool leaving = false;
    bool takenOver = false;
    // Stops the core unless the session was taken over, then the MQTT client, then ends the event
    // loop with exitCode.
    auto finish = [&] {
        // A run that gave the site to a newer one leaves the topics to it.
        if (!takenOver) core.Stop();
        client.Stop();
        QCoreApplication::exit(exitCode);
    };
    // Runs once, kept idempotent by leaving. An open port is closed through ConnectButton, and
    // finish runs when Closed arrives. If the link is already Closing, that same Closed notice
    // finishes. Otherwise finish runs at once.
    auto leave = [&](int code) {
        if (leaving) return;
        leaving = true;
        exitCode = code;
        Say(LangTextOr(1558, "Die Brücke endet"));
        if (panel.PortOpen() && panel.State() != link::LinkState::Closing) {
            panel.ConnectButton();  // a last InitRequest, closed in 500 ms, then finish
        } else if (panel.State() != link::LinkState::Closing) {
            finish();
        }
    };

    int linkRetryMs = kLinkRetryMinMs;
    QTimer settle, linkRetry;
    settle.setSingleShot(true);
    linkRetry.setSingleShot(true);
    QObject::connect(&settle, &QTimer::timeout, [&] { core.Settle(); });
    // A retry is skipped once shutdown has begun or the link has left Closed in the meantime.
    QObject::connect(&linkRetry, &QTimer::timeout, [&] {
        if (!leaving && panel.State() == link::LinkState::Closed) panel.ConnectButton();
    });
    LinkWatch watch;
    // Online resets the backoff and starts the settle window. Closed either completes a shutdown
    // or schedules the next reconnect.
    watch.onState = [&](link::LinkState s) {
        Say(LangTextOr(1557, "Verbindung zur Zentrale") + ": " + link::LinkStateName(s));
        if (s == link::LinkState::Online) {
            linkRetryMs = kLinkRetryMinMs;
            settle.start(kSettleMs);
        }
        if (s == link::LinkState::Closed) {
            if (leaving) {
                finish();
            } else {
                // The port went away (an adapter pulled, the panel's line lost): the bridge
                // keeps trying, and the link topic says offline meanwhile.
                linkRetry.start(linkRetryMs);
                linkRetryMs = std::min(linkRetryMs * 2, kLinkRetryMaxMs);
            }
        }
    };
    panel.Subscribe(&watch);

    // The wake request is queued onto the application's event loop, so Dispatch runs there and not
    // in whatever context signalled the wake.
    client.SetWake([&client] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&client] { client.Dispatch(); }, Qt::QueuedConnection);
    });
    client.onRetry = Say;
    // A broker that refuses for good ends the bridge with exit 2.
    client.onFatal = [&](const std::string& why) {
        std::fputs(("merlux-cli bridge: " + why + "\n").c_str(), stderr);
        leave(kExitFailed);
    };
    // Marks the takeover first, so finish leaves the topics to the newer bridge.
    core.sessionTakenOver = [&] {
        takenOver = true;
        leave(kExitFailed);
    };

    QSocketNotifier stopSignals(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopSignals, &QSocketNotifier::activated, [&] {
        char c;
        // The read end is non-blocking, so this drains every pending byte (several signals may
        // have piled up) and then stops.
        while (read(signalPipe[0], &c, 1) > 0) {
        }
        leave(kExitOk);
    });

    std::string why;
    // The broker client starts before the panel link; if it fails, the command returns before the
    // event loop.
    if (!client.Start(why)) return RefusedError(kName, why);
    panel.ConnectButton();
    // Returns the code that finish passed to QCoreApplication::exit.
    return QCoreApplication::exec();
}

// Registers "bridge" in merlux-cli-qt's command map during static initialisation.
Register reg{{"bridge", kUsage, RunBridge}};

}  // namespace
}  // namespace merlux::cli
