// merlux-cli bridge against the simulated panel on a pseudo-terminal and real mosquitto
// brokers started on free loopback ports: what a dashboard subscribed with mosquitto_sub
// sees, the broker going away in the middle of a storm, a killed bridge, commands, refused
// logins, a second bridge of the same site, and a site broker bridged to a central one.
// Synchronised on output lines only.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using merlux::testing::Child;
using merlux::testing::Quoted;
using merlux::testing::Run;
using nlohmann::json;

// Runs the merlux-cli bridge as a child process between a simulated panel on a pseudo-terminal and
// mosquitto brokers owned by the test, and checks what mosquitto_sub subscribers and the bridge's
// own output show. Each test gets a fresh directory, panel and device path from the BridgePty
// fixture. A Broker writes its configuration for a free loopback port, and Start blocks until a
// TCP connect succeeds, so bridges and subscribers started afterwards find it listening. Every
// wait goes through Saw on output lines, and EventsSeen parses a subscriber's event lines as JSON
// to check sequence numbers and counts. kBin ends in a slash, so tool names are appended to it
// directly.
const std::string kBin = std::string(MERLUX_BINARY_DIR) + "/bin/";

// The address is zeroed, so sin_port is 0 and bind lets the kernel choose a loopback port, which
// getsockname then reads back. The socket is closed before returning, so mosquitto can bind the
// port later. If bind or getsockname fails, the result is 0.
int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        close(s);
        return 0;
    }
    close(s);
    return ntohs(a.sin_port);
}

// A line already read or still to come.
bool Saw(Child& c, const std::string& text, int timeoutMs = 20000) {
    // Lines collected so far are searched first, because an earlier Saw may already have read the
    // wanted line while waiting for another. Only if none matches does it wait through WaitFor,
    // for up to timeoutMs (20 s by default).
    for (const std::string& l : c.Lines()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return c.WaitFor(text, timeoutMs);
}

// A mosquitto of the test's own, logging to its standard output.
class Broker {
  public:
    // The port is chosen once, at construction, and is kept across Stop and Start, so a restarted
    // broker answers at the same Address. Persistence lives under dir/name, so the broker's stored
    // sessions and retained messages survive a restart.
    Broker(const fs::path& dir, const std::string& name, const std::string& extra = {})
        : port_(FreePort()), conf_(dir / (name + ".conf")) {
        fs::create_directories(dir / name);
        // "allow_anonymous true" is written only when extra does not mention allow_anonymous, so a
        // caller can switch anonymous access off without a conflicting line. extra goes last, for
        // password files or bridge settings.
        std::ofstream(conf_) << "listener " << port_ << " 127.0.0.1\n"
                             << "log_dest none\n"
                             << "persistence true\npersistence_location " << (dir / name).string()
                             << "/\n"
                             << (extra.find("allow_anonymous") == std::string::npos
                                     ? "allow_anonymous true\n"
                                     : "")
                             << extra;
    }
    void Start() {
        child_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/sbin/mosquitto", "-c", conf_.string()});
        // Ready when it accepts a connection (it says nothing on a pipe while it starts).
        bool ready = false;
        // Up to 200 attempts 50 ms apart, about 10 s in all. poll with no descriptors serves only
        // as the pause.
        for (int i = 0; i < 200 && !ready; ++i) {
            const int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(port_));
            ready = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(s);
            if (!ready) poll(nullptr, 0, 50);
        }
        ASSERT_TRUE(ready) << "mosquitto did not start on port " << port_;
    }
    // Must follow a Start, because child_ is dereferenced unchecked. It resets child_ afterwards,
    // so a later Start creates a fresh process on the same port and persistence directory.
    void Stop() {
        child_->Signal(SIGTERM);
        child_->Wait();
        child_.reset();
    }
    int Port() const { return port_; }
    // The host:port form that --broker takes.
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    int port_;
    fs::path conf_;
    std::unique_ptr<Child> child_;
};

// Subscribes to every merlux topic at QoS 1, and -v prints each message as "topic payload", the
// form that Saw and EventsSeen match. With an id, -c -i asks the broker to keep the session, so
// QoS 1 messages published while this subscriber is gone are delivered when one with the same id
// reconnects. Without an id, a new subscriber sees only retained messages and what comes after.
std::unique_ptr<Child> Subscriber(int port, const std::string& id = {}) {
    std::vector<std::string> argv = {"/usr/bin/mosquitto_sub",
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(port),
                                     "-t",
                                     "merlux/#",
                                     "-v",
                                     "-q",
                                     "1"};
    if (!id.empty()) argv.insert(argv.end(), {"-c", "-i", id});
    return std::make_unique<Child>(argv);
}

// Publishes one message at QoS 1, retained when asked, and asserts that mosquitto_pub exits 0,
// naming the topic if it does not.
void PublishTo(int port, const std::string& topic, const std::string& payload,
               bool retain = false) {
    std::vector<std::string> argv = {"/usr/bin/mosquitto_pub",
                                     "-h",
                                     "127.0.0.1",
                                     "-p",
                                     std::to_string(port),
                                     "-q",
                                     "1",
                                     "-t",
                                     topic,
                                     "-m",
                                     payload};
    if (retain) argv.push_back("-r");
    ASSERT_EQ(merlux::testing::Run(argv).exitCode, 0) << topic;
}

// The bridge with its standard error in its output, so that its refusals can be read.
std::unique_ptr<Child> StartBridge(const std::vector<std::string>& args,
                                   const std::string& env = {}) {
    // env is placed before exec so that assignments such as a password variable apply to the
    // bridge alone. exec replaces the shell with merlux-cli, so signals and the exit code seen
    // through Child belong to the bridge itself and not to /bin/sh.
    std::string cmd = env + " exec " + Quoted(kBin + "merlux-cli") + " bridge";
    for (const std::string& a : args) cmd += " " + Quoted(a);
    return std::make_unique<Child>(std::vector<std::string>{"/bin/sh", "-c", cmd + " 2>&1"});
}

// The JSON of the event lines a subscriber has seen.
std::vector<json> EventsSeen(const Child& sub, const std::string& site) {
    std::vector<json> out;
    // Only lines starting with "merlux/<site>/event " count, and the rest of each line is parsed
    // as JSON. A payload that is not JSON makes json::parse throw.
    const std::string prefix = "merlux/" + site + "/event ";
    for (const std::string& l : sub.Lines()) {
        if (l.rfind(prefix, 0) == 0) out.push_back(json::parse(l.substr(prefix.size())));
    }
    return out;
}

class BridgePty : public ::testing::Test {
  protected:
    void SetUp() override {
        // Ignoring SIGPIPE turns a write to a child whose pipe has closed, such as a killed
        // bridge, into a write error rather than the end of the test process.
        signal(SIGPIPE, SIG_IGN);
        // The process id and test name make each directory distinct. Anything left by an earlier
        // run is removed before the directory is created again.
        dir = fs::temp_directory_path() /
              ("merlux-bridgepty-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The panel reports the file name it was programmed with; the copy carries it.
        file = dir / "anlage1.big";
        fs::copy_file(fs::path(MERLUX_SOURCE_DIR) / "examples" / "volmar3000.big", file);
        panel = std::make_unique<Child>(
            std::vector<std::string>{kBin + "merlux-panelsim", "--file", file.string()});
        // The simulator's first output line is the pseudo-terminal path that the bridge opens with
        // --port.
        const auto d = panel->ReadLine();
        ASSERT_TRUE(d && d->rfind("/dev/", 0) == 0) << d.value_or("(nothing)");
        device = *d;
    }
    void TearDown() override {
        // The simulator is ended before the directory holding its programming file, the journals
        // and the broker data is removed.
        panel.reset();
        fs::remove_all(dir);
    }
    // Each site gets its own journal at dir/<site>.db. The journal test later reads dir/t2.db
    // through this naming.
    std::vector<std::string> Args(const Broker& b, const std::string& site) const {
        return {"--port",    device,   "--file", file.string(), "--broker",
                b.Address(), "--site", site,     "--journal",   (dir / (site + ".db")).string()};
    }

    fs::path dir, file;
    std::string device;
    std::unique_ptr<Child> panel;
};

TEST_F(BridgePty, StatesEventsAndCommandsOnARealBroker) {
    Broker broker(dir, "site");
    broker.Start();
    auto sub = Subscriber(broker.Port());
    auto args = Args(broker, "t1");
    // Only these two commands are allowed, so element-off below is expected to be ignored.
    args.insert(args.end(), {"--allow-commands", "group-off,group-on"});
    auto bridge = StartBridge(args);
    ASSERT_TRUE(Saw(*bridge, "Mit dem Broker verbunden")) << bridge->Seen();
    ASSERT_TRUE(Saw(*bridge, "Verbindung zur Zentrale: online")) << bridge->Seen();

    // The subscriber started before the bridge, so these first states arrive live and not only as
    // retained messages.
    ASSERT_TRUE(Saw(*sub, "merlux/t1/status online")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, "merlux/t1/link online")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"(merlux/t1/element/012/005 {"state":"normal","name":)")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"(merlux/t1/group/012 {"state":"normal")")) << sub->Seen();

    // "fire 12 5" is element 5 of group 12, which topics and events write as the zero-padded
    // 012/005.
    panel->Send("fire 12 5");
    ASSERT_TRUE(Saw(*sub, R"(merlux/t1/element/012/005 {"state":"fire")")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"(merlux/t1/group/012 {"state":"fire")")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"("kind":"fire","come":true,"object":"element","address":"012/005")"))
        << sub->Seen();

    // Group 3 from the payload appears as address "003", and the client name from the payload is
    // carried into the event.
    PublishTo(broker.Port(), "merlux/t1/command/group-off", R"({"client":"leitstand","group":3})");
    ASSERT_TRUE(
        Saw(*sub, R"("kind":"command","object":"command","address":"003","text":"group-off")"))
        << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"("client":"leitstand")")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"(merlux/t1/group/003 {"state":"off")")) << sub->Seen();
    // A retained command would run again for every new subscription: refused.
    PublishTo(broker.Port(), "merlux/t1/command/group-on", R"({"client":"x","group":3})", true);
    ASSERT_TRUE(Saw(*sub, R"("reason":"retained")")) << sub->Seen();
    // Not in the list: not even subscribed, so nothing happens and nothing is said.
    PublishTo(broker.Port(), "merlux/t1/command/element-off",
              R"({"client":"x","group":12,"element":5})");
    PublishTo(broker.Port(), "merlux/t1/command/group-off", "{malformed");
    ASSERT_TRUE(Saw(*sub, R"("reason":"malformed")")) << sub->Seen();
    EXPECT_EQ(sub->Seen().find(R"("text":"element-off")"), std::string::npos);

    // On SIGTERM the bridge exits 0 and publishes link and then status offline before it ends.
    bridge->Signal(SIGTERM);
    EXPECT_EQ(bridge->Wait(), 0);
    ASSERT_TRUE(Saw(*sub, "merlux/t1/link offline")) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, "merlux/t1/status offline")) << sub->Seen();
    broker.Stop();
}

TEST_F(BridgePty, NothingIsLostWhileTheBrokerIsAwayOrTheBridgeKilled) {
    Broker broker(dir, "site");
    broker.Start();
    // A dashboard with a session the broker keeps, as a building-management system has.
    auto sub = Subscriber(broker.Port(), "dashboard");
    auto bridge = StartBridge(Args(broker, "t2"));
    ASSERT_TRUE(Saw(*bridge, "Verbindung zur Zentrale: online")) << bridge->Seen();
    ASSERT_TRUE(Saw(*sub, "merlux/t2/link online")) << sub->Seen();
    panel->Send("fire 12 5");
    ASSERT_TRUE(Saw(*sub, R"("kind":"fire","come":true)")) << sub->Seen();

    // The broker goes in the middle of a storm; the bridge keeps reading the panel.
    broker.Stop();
    // The subscriber cannot outlive its broker; it is rebuilt after the restart with the same id,
    // so the broker's stored session applies.
    sub.reset();
    // Ten reset and fire pairs give 20 events of kind fire, 10 going and 10 coming, and the
    // disable adds one off event, 21 in all.
    for (int i = 0; i < 10; ++i) {
        panel->Send("fire-reset 12 5");
        panel->Send("fire 12 5");
    }
    panel->Send("disable group 4");
    // Waiting for the bridge to report the lost connection makes sure the storm was read while the
    // broker was away.
    ASSERT_TRUE(Saw(*bridge, "Verbindung zum Broker getrennt")) << bridge->Seen();
    broker.Start();
    sub = Subscriber(broker.Port(), "dashboard");
    // The longer timeouts leave room for the bridge to reconnect to the restarted broker and
    // publish what it held back.
    ASSERT_TRUE(Saw(*sub, R"(merlux/t2/group/004 {"state":"off")", 30000)) << sub->Seen();
    ASSERT_TRUE(Saw(*sub, R"("kind":"off","come":true,"object":"group","address":"004")", 30000))
        << sub->Seen();
    std::vector<json> events = EventsSeen(*sub, "t2");
    // The subscriber is new since the restart, so it sees only the 21 events from the storm
    // onward. The first fire was already delivered to the old one and is not counted again, which
    // the exact count of 20 fires checks.
    ASSERT_GE(events.size(), 21u);
    int fires = 0;
    for (size_t i = 1; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["seq"].get<int>(), events[i - 1]["seq"].get<int>() + 1)
            << "in order, none missing";
    }
    for (const json& e : events) fires += e["kind"] == "fire" ? 1 : 0;
    EXPECT_EQ(fires, 20) << "every fire and every reset of the storm";
    ASSERT_TRUE(Saw(*sub, R"(merlux/t2/element/012/005 {"state":"fire")")) << sub->Seen();

    // Killed while the broker is away: the next bridge publishes what the killed one kept.
    broker.Stop();
    sub.reset();
    // With the broker away, enabling group 4 yields an off event that goes away. The bridge prints
    // it, so it has been taken in before the kill, yet it cannot have been published.
    panel->Send("enable group 4");
    ASSERT_TRUE(Saw(*bridge, R"("kind":"off","come":false,"object":"group","address":"004")"))
        << bridge->Seen();
    bridge->Signal(SIGKILL);
    bridge->Wait();
    broker.Start();
    sub = Subscriber(broker.Port(), "dashboard");
    // The new bridge reads the same journal, dir/t2.db, and so publishes the event that the killed
    // bridge kept.
    bridge = StartBridge(Args(broker, "t2"));
    ASSERT_TRUE(Saw(*sub, R"("kind":"off","come":false,"object":"group","address":"004")", 30000))
        << sub->Seen() << bridge->Seen();
    ASSERT_TRUE(Saw(*sub, R"(merlux/t2/group/004 {"state":"normal")")) << sub->Seen();

    // The journal lists it all, published.
    const auto listed =
        merlux::testing::Run({kBin + "merlux-cli", "journal", (dir / "t2.db").string(), "--json"});
    ASSERT_EQ(listed.exitCode, 0) << listed.Output();
    const json j = json::parse(listed.out);
    EXPECT_EQ(j["site"], "t2");
    // At least 23 events: the first fire, the 20 of the storm, and group 4 switched off and on
    // again.
    EXPECT_GE(j["events"].size(), 23u);
    bridge->Signal(SIGTERM);
    EXPECT_EQ(bridge->Wait(), 0);
    broker.Stop();
}

TEST_F(BridgePty, RefusalsAreClearAndEndTheBridge) {
    // One refused invocation: what it is, the extra arguments, the expected exit code, and text
    // its output must contain.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    const std::string f = file.string();
    // Argument errors such as a password on the command line, a site with topic separators or
    // wildcards, or an unknown command end with exit 1. A non-loopback broker without TLS and an
    // unreadable password file end with 2.
    const Case cases[] = {
        {"a password on the command line",
         {"--port", device, "--file", f, "--broker", "localhost", "--site", "s", "--password",
          "geheim"},
         1,
         "never taken from the command line"},
        {"a site name that is no topic level",
         {"--port", device, "--file", f, "--broker", "localhost", "--site", "a/#"},
         1,
         "--site"},
        {"a command the bridge does not know",
         {"--port", device, "--file", f, "--broker", "localhost", "--site", "s", "--allow-commands",
          "reboot"},
         1,
         "unknown command reboot"},
        {"a remote broker in the clear",
         {"--port", device, "--file", f, "--broker", "192.0.2.1:1883", "--site", "s"},
         2,
         "braucht TLS"},
        {"an unreadable password file",
         {"--port", device, "--file", f, "--broker", "localhost", "--site", "s", "--username", "u",
          "--password-file", (dir / "none").string()},
         2,
         "Passwortdatei"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {kBin + "merlux-cli", "bridge"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Each case runs to completion, and its exit code and output are compared with the case.
        const auto r = merlux::testing::Run(argv);
        EXPECT_EQ(r.exitCode, c.exit) << c.what << "\n" << r.Output();
        EXPECT_NE(r.Output().find(c.says), std::string::npos) << c.what << "\n" << r.Output();
    }
    // The help names every option.
    const auto help = merlux::testing::Run({kBin + "merlux-cli", "bridge", "--help"});
    for (const char* o : {"--port", "--file", "--broker", "--site", "--journal", "--allow-commands",
                          "--cafile", "--capath", "--cert", "--key", "--insecure", "--username",
                          "--password-file", "MERLUX_MQTT_PASSWORD"}) {
        EXPECT_NE(help.Output().find(o), std::string::npos) << o;
    }

    // A broker that wants a password: a wrong one ends the bridge, the right one from the
    // environment connects.
    ASSERT_EQ(merlux::testing::Run({"/usr/bin/mosquitto_passwd", "-c", "-b",
                                    (dir / "passwd").string(), "bridge", "richtig"})
                  .exitCode,
              0);
    // Because extra names allow_anonymous, the Broker constructor adds no "allow_anonymous true",
    // and logins without the password are refused.
    Broker broker(dir, "auth",
                  "allow_anonymous false\npassword_file " + (dir / "passwd").string() + "\n");
    broker.Start();
    std::ofstream(dir / "wrong") << "falsch\n";
    auto args = Args(broker, "s1");
    args.insert(args.end(), {"--username", "bridge", "--password-file", (dir / "wrong").string()});
    auto refused = StartBridge(args);
    ASSERT_TRUE(Saw(*refused, "Der Broker hat die Anmeldung abgelehnt")) << refused->Seen();
    // A refused login ends the bridge with exit 2 and not with retries.
    EXPECT_EQ(refused->Wait(), 2);

    args = Args(broker, "s1");
    args.insert(args.end(), {"--username", "bridge"});
    // The correct password comes only from MERLUX_MQTT_PASSWORD, set for this bridge through
    // StartBridge's env.
    auto first = StartBridge(args, "MERLUX_MQTT_PASSWORD=richtig");
    ASSERT_TRUE(Saw(*first, "Mit dem Broker verbunden")) << first->Seen();

    // A second bridge of the same site (another panel port, another journal): the broker
    // gives it the session, and the first one ends saying why.
    auto second = StartBridge(
        {"--port", (dir / "no-such-port").string(), "--file", f, "--broker", broker.Address(),
         "--site", "s1", "--journal", (dir / "other.db").string(), "--username", "bridge"},
        "MERLUX_MQTT_PASSWORD=richtig");
    ASSERT_TRUE(Saw(*first, "demselben Standortnamen")) << first->Seen();
    EXPECT_EQ(first->Wait(), 2);
    ASSERT_TRUE(Saw(*second, "Mit dem Broker verbunden")) << second->Seen();
    // Its journal is its own: a second bridge on the same journal is refused.
    auto again = merlux::testing::Run({kBin + "merlux-cli", "bridge", "--port", device, "--file", f,
                                       "--broker", broker.Address(), "--site", "s1", "--journal",
                                       (dir / "other.db").string()});
    EXPECT_EQ(again.exitCode, 2) << again.Output();
    EXPECT_NE(again.Output().find("Journal"), std::string::npos) << again.Output();
    second->Signal(SIGTERM);
    EXPECT_EQ(second->Wait(), 0);
    broker.Stop();
}

// A site broker bridged to a central one, as a service company runs them: the retained
// states and the events arrive centrally, also those published while the central broker
// was down.
TEST_F(BridgePty, ASiteBrokerBridgedToACentralOne) {
    // The central broker keeps default settings. The site broker gets the bridge lines taken from
    // the shipped example.
    Broker central(dir, "central");
    central.Start();
    std::ifstream example(fs::path(MERLUX_SOURCE_DIR) / "packaging" / "bridge" /
                          "site-broker.conf");
    ASSERT_TRUE(example) << "the example configuration ships with the package";
    // The example's bridge settings, its uplink pointed at the test's central broker in
    // the clear (the example's certificates stand for a real central broker).
    std::string bridging;
    // Only lines whose first word is a bridge key are kept, so the example's address and
    // certificate lines are dropped. A line without a blank yields its whole text as the word.
    for (std::string line; std::getline(example, line);) {
        const std::string word = line.substr(0, line.find(' '));
        if (word == "connection" || word == "topic" || word == "cleansession" ||
            word == "notifications" || word == "local_clientid" || word == "remote_clientid" ||
            word == "bridge_protocol_version") {
            bridging += line + "\n";
        }
        // After each connection line come the central broker's loopback address and
        // restart_timeout 1 2, so the site broker retries the uplink within the test's timeouts.
        if (word == "connection")
            bridging += "address " + central.Address() + "\nrestart_timeout 1 2\n";
    }
    // The test relies on the example keeping the bridge session, because events published while
    // the central broker is down must still arrive after it restarts.
    ASSERT_NE(bridging.find("cleansession false"), std::string::npos) << bridging;
    Broker site(dir, "site", bridging);
    site.Start();
    // A kept session on the central broker, so events of its downtime reach it once it reconnects
    // as "central-dashboard".
    auto centralSub = Subscriber(central.Port(), "central-dashboard");
    auto bridge = StartBridge(Args(site, "t3"));
    ASSERT_TRUE(Saw(*centralSub, "merlux/t3/link online", 30000)) << centralSub->Seen();
    ASSERT_TRUE(Saw(*centralSub, R"(merlux/t3/group/012 {"state":"normal")")) << centralSub->Seen();
    panel->Send("fire 12 5");
    ASSERT_TRUE(Saw(*centralSub, R"("kind":"fire","come":true)")) << centralSub->Seen();

    central.Stop();
    centralSub.reset();
    // The reset and the disable happen while only the site broker is up. Waiting on the bridge's
    // own output confirms that it handled them before the central broker returns.
    panel->Send("fire-reset 12 5");
    panel->Send("disable group 4");
    ASSERT_TRUE(Saw(*bridge, R"("kind":"off","come":true,"object":"group","address":"004")"))
        << bridge->Seen();
    central.Start();
    centralSub = Subscriber(central.Port(), "central-dashboard");
    ASSERT_TRUE(Saw(*centralSub, R"("kind":"fire","come":false)", 30000)) << centralSub->Seen();
    ASSERT_TRUE(Saw(*centralSub, R"("kind":"off","come":true,"object":"group","address":"004")"))
        << centralSub->Seen();
    // A dashboard that comes later sees the states retained centrally.
    auto late = Subscriber(central.Port());
    ASSERT_TRUE(Saw(*late, R"(merlux/t3/group/004 {"state":"off")")) << late->Seen();
    ASSERT_TRUE(Saw(*late, R"(merlux/t3/element/012/005 {"state":"normal")")) << late->Seen();
    // The bridge stops first, then the site broker and then the central one, so that no broker
    // disappears under a running client.
    bridge->Signal(SIGTERM);
    EXPECT_EQ(bridge->Wait(), 0);
    site.Stop();
    central.Stop();
}

}  // namespace
