// The bridge's core against a broker in memory: the retained states and the event stream
// from the panel's real state telegrams (through the live state), the journal that keeps
// what the broker missed, and the commands a broker may give.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "bridge/Bridge.h"
#include "link/LiveState.h"
#include "link/StateTree.h"
#include "tests/link/FakeHost.h"

namespace merlux::bridge {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Names for a small installation: two groups, the second unnamed, three elements addressed as
// group/element, one control and one alarm. The bases 200 and 300 put the control and the alarm at
// 201 and 301.
Catalogue TestCatalogue() {
    Catalogue c;
    c.installationName = "Klinik Nord";
    c.panelType = "Volmar 3000";
    c.groupBase = 1;
    c.controlBase = 200;
    c.alarmBase = 300;
    c.groups = {{1, "Station 1"}, {2, ""}};
    c.elements = {{"001/001", "Zimmer 101"}, {"001/002", "Zimmer 102"}, {"002/001", "Flur"}};
    c.controls = {{201, "Lüftung"}};
    c.alarms = {{301, "Sirene"}};
    return c;
}

class BridgeTest : public ::testing::Test {
  protected:
    // The bridge is built in the constructor, so every test starts with one; MakeBridge can be
    // called again to rebuild it with other allowed commands.
    BridgeTest() {
        dir_ = fs::temp_directory_path() /
               ("merlux-bridge-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        inst.controlTexts[1] = "Lüftung";
        MakeBridge({});
    }
    // Destruction order matters: observers are emptied first so the live state cannot notify a
    // destroyed bridge, then the bridge, which holds a reference to the journal, then the journal,
    // and last its files.
    ~BridgeTest() override {
        observers = {};
        bridge.reset();
        journal.reset();
        fs::remove_all(dir_);
    }

    // Releases the old bridge and journal before opening the same j.db again, since BridgeJournal
    // shows that a second open of a journal still held fails as Locked.
    void MakeBridge(std::set<std::string> allowed) {
        observers = {};
        bridge.reset();
        journal.reset();
        store::Error e;
        // The limit of 1000 bounds the number of entries the journal keeps, as BridgeJournal shows
        // with 100.
        journal = Journal::Open((dir_ / "j.db").string(), "nord", true, 1000, e);
        ASSERT_TRUE(journal) << e.message;
        BridgeOptions o;
        o.site = "nord";
        o.allowedCommands = std::move(allowed);
        o.maxCommandBytes = 200;
        o.instance = "run-b";
        // The clock returns a new second on each call, :11 first and counting up, so each event
        // and state gets its own time. The sender only records the command bytes, and the online
        // check reads panelOnline.
        bridge = std::make_unique<Bridge>(
            o, TestCatalogue(), broker, *journal,
            [this] { return "2026-12-13T10:00:" + std::to_string(10 + ++ticks) + "Z"; },
            [this](const link::CommandTelegram& t) { sent.push_back(t.bytes); },
            [this] { return panelOnline; });
        bridge->notice = [this](const std::string& n) { notices.push_back(n); };
        // Registering with observers lets the live state's notifications reach the bridge.
        observers.Add(bridge.get());
    }
    // Feeds one panel telegram through the live state, which updates its state and notifies the
    // observers, so the bridge takes the same path as with a real panel; the fourth data byte is
    // always 0.
    void Telegram(uint8_t code, uint8_t b8, uint8_t b9, uint8_t b10) {
        live.Handle(link::test::PanelTelegram(0x0F, 0x10, code, {b8, b9, b10, 0}));
    }
    // Parses the latest payload on the topic under the site prefix; json::parse throws if that
    // payload is not valid JSON.
    json Last(const std::string& sub) const {
        return json::parse(broker.Last("merlux/nord/" + sub));
    }
    // Collects every publication on the event topic in order, checking on the way that each went
    // out with QoS 1 and was not retained.
    std::vector<json> Events() const {
        std::vector<json> out;
        for (const auto& s : broker.On("merlux/nord/event")) {
            EXPECT_EQ(s.qos, 1);
            EXPECT_FALSE(s.retain) << "events are never retained";
            out.push_back(json::parse(s.payload));
        }
        return out;
    }

    fs::path dir_;
    FakeBrokerClient broker;
    link::FixedInstallation inst;
    link::Observers observers;
    // live is declared after inst and observers, so both are constructed before the live state is
    // built from them.
    link::LiveState live{inst, observers,
                         [] {
                             return link::ClockText{"10:00:00", "13.12.2026"};
                         },
                         [] { return true; }};
    std::unique_ptr<Journal> journal;
    std::unique_ptr<Bridge> bridge;
    std::vector<link::Bytes> sent;
    std::vector<std::string> notices;
    // The bridge reads this through its callback, so a test can change it between two deliveries.
    bool panelOnline = true;
    int ticks = 0;
};

TEST_F(BridgeTest, AtConnectTheWholeInstallationIsRetained) {
    // Connecting publishes status, link and one retained state for each group, element, control
    // and alarm in the catalogue.
    broker.Connect();
    EXPECT_EQ(broker.Last("merlux/nord/status"), "online");
    // The link reads offline because no link state has been reported yet.
    EXPECT_EQ(broker.Last("merlux/nord/link"), "offline");
    for (const char* t : {"group/001", "group/002", "element/001/001", "element/001/002",
                          "element/002/001", "control/201", "alarm/301"}) {
        const auto s = broker.On(std::string("merlux/nord/") + t);
        ASSERT_EQ(s.size(), 1u) << t;
        EXPECT_TRUE(s[0].retain) << t;
        EXPECT_EQ(json::parse(s[0].payload)["state"], "normal") << t;
    }
    EXPECT_EQ(Last("element/001/002")["name"], "Zimmer 102");
    EXPECT_EQ(Last("control/201")["name"], "Lüftung");

    // Discovery: a fire and a fault sensor per group, named from the file.
    const std::string fire =
        broker.Last("homeassistant/binary_sensor/merlux_nord/g001_fire/config");
    ASSERT_FALSE(fire.empty());
    const json f = json::parse(fire);
    EXPECT_EQ(f["device_class"], "smoke");
    EXPECT_EQ(f["state_topic"], "merlux/nord/group/001");
    EXPECT_EQ(f["device"]["name"], "Klinik Nord");
    EXPECT_NE(f["name"].get<std::string>().find("Station 1"), std::string::npos);
    EXPECT_EQ(json::parse(broker.Last(
                  "homeassistant/binary_sensor/merlux_nord/g002_fault/config"))["device_class"],
              "problem");
    const size_t before = broker.sent.size();
    broker.Deliver("homeassistant/status", "online");
    // Four configs are sent again: a fire and a fault sensor for each of the two groups.
    EXPECT_EQ(broker.sent.size(), before + 4) << "discovery sent again when the dashboard starts";

    // Read-only: no command topic unless named.
    EXPECT_EQ(broker.subscriptions,
              (std::vector<std::string>{"merlux/nord/bridge", "homeassistant/status"}));
}

TEST_F(BridgeTest, StateTelegramsBecomeRetainedStatesAndEvents) {
    broker.Connect();
    observers.Notify([](link::LinkObserver& o) { o.LinkStateChanged(link::LinkState::Open); });
    // Open shows as connecting; only Online shows as online.
    EXPECT_EQ(broker.Last("merlux/nord/link"), "connecting");
    observers.Notify([](link::LinkObserver& o) { o.LinkStateChanged(link::LinkState::Online); });
    EXPECT_EQ(broker.Last("merlux/nord/link"), "online");

    struct Case {
        uint8_t code, b8, b9, come, go;
        const char* topic;
        const char* state;
        const char* kind;
    };
    // Each row pairs a telegram with the topic, state and event kind it must produce, plus the
    // last-byte values that make the state come and go. In these rows b9 0 addresses the group
    // given in b8.
    const Case cases[] = {
        {0x80, 1, 2, 0x01, 0xFF, "element/001/002", "fire", "fire"},
        {0x92, 1, 1, 0x01, 0xFF, "element/001/001", "fault", "fault"},
        {0xB2, 2, 1, 0xFE, 0x02, "element/002/001", "off", "off"},
        {0xB3, 2, 1, 0x02, 0xFE, "element/002/001", "inspection", "inspection"},
        {0xB2, 2, 0, 0xFE, 0x02, "group/002", "off", "off"},
        {0xB3, 1, 0, 0x02, 0xFE, "group/001", "inspection", "inspection"},
        {0x83, 1, 0xFE, 0x01, 0xFF, "control/201", "active", "active"},
        {0xB2, 1, 0xFD, 0xFE, 0x02, "alarm/301", "off", "off"},
    };
    for (const Case& c : cases) {
        // The count is taken first so that each telegram is shown to add exactly one event.
        const size_t events = Events().size();
        Telegram(c.code, c.b8, c.b9, c.come);
        EXPECT_EQ(Last(c.topic)["state"], c.state) << c.topic;
        ASSERT_EQ(Events().size(), events + 1) << c.topic;
        const json e = Events().back();
        EXPECT_EQ(e["kind"], c.kind) << c.topic;
        EXPECT_EQ(e["come"], true);
        EXPECT_EQ(e["state"], c.state);
        EXPECT_EQ(
            "merlux/nord/" + e["object"].get<std::string>() + "/" + e["address"].get<std::string>(),
            std::string("merlux/nord/") + c.topic);
        // The go value returns the object to normal and adds an event with come false.
        Telegram(c.code, c.b8, c.b9, c.go);
        EXPECT_EQ(Last(c.topic)["state"], "normal") << c.topic;
        EXPECT_EQ(Events().back()["come"], false);
    }

    // A group shows the worst of its elements, and says fire and fault apart.
    Telegram(0x80, 1, 2, 0x01);
    Telegram(0x92, 1, 1, 0x01);
    json g = Last("group/001");
    EXPECT_EQ(g["state"], "fire");
    EXPECT_TRUE(g["fire"]);
    EXPECT_TRUE(g["fault"]);
    // Ending the fire leaves the fault, so the group falls back to fault, not to normal.
    Telegram(0x80, 1, 2, 0xFF);
    g = Last("group/001");
    EXPECT_EQ(g["state"], "fault");
    EXPECT_FALSE(g["fire"]);
    EXPECT_NE(g["since"], Last("group/002")["since"]) << "since: when the state began";

    // Every event in the stream is numbered in order, and journalled.
    const auto all = Events();
    // seq starts at 1 and rises by one per event across the whole test.
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]["seq"], static_cast<int>(i) + 1);
    EXPECT_EQ(journal->Count(), static_cast<int64_t>(all.size()));
    // Until FlushAcks the broker holds back the acknowledgements, so journal entries stay
    // unpublished; afterwards none are left.
    broker.FlushAcks();
    EXPECT_TRUE(journal->Unpublished(0, 100).empty()) << "all acknowledged";
}

TEST_F(BridgeTest, WhatTheBrokerMissedFollowsInOrder) {
    broker.Connect();
    Telegram(0x80, 1, 1, 0x01);  // published and acknowledged
    broker.FlushAcks();
    // From here the broker accepts messages without acknowledging them, so event 2 stays
    // unpublished in the journal.
    broker.autoAck = false;
    Telegram(0x80, 1, 2, 0x01);  // handed over, never acknowledged
    // After the drop the telegrams still update the states and are journalled as events 3 to 5,
    // but they are not published.
    broker.Drop();
    // A storm while the broker is away: the bridge keeps reading the panel.
    Telegram(0x80, 1, 1, 0xFF);
    Telegram(0x92, 2, 1, 0x01);
    Telegram(0xB2, 2, 0, 0xFE);
    // Only the two events sent before the drop appear; the storm exists only in the journal, which
    // the backlog reports.
    EXPECT_EQ(Events().size(), 2u);
    EXPECT_TRUE(bridge->Backlog());

    broker.autoAck = true;
    broker.sent.clear();
    // On reconnect the bridge republishes from the oldest unacknowledged event, seq 2, then 3 to
    // 5, and the retained states show where the storm left them.
    broker.Connect();
    std::vector<int> seqs;
    for (const json& e : Events()) seqs.push_back(e["seq"]);
    EXPECT_EQ(seqs, (std::vector<int>{2, 3, 4, 5}))
        << "the unacknowledged one again, then the rest";
    EXPECT_EQ(Last("element/001/001")["state"], "normal");
    EXPECT_EQ(Last("element/001/002")["state"], "fire");
    EXPECT_EQ(Last("element/002/001")["state"], "fault");
    // Group 2 is switched off and holds an element with a fault; its state reads fault, and the
    // fault flag is set.
    EXPECT_EQ(Last("group/002")["state"], "fault");
    EXPECT_EQ(Last("group/002")["fault"], true);
    broker.FlushAcks();
    EXPECT_TRUE(journal->Unpublished(0, 100).empty());
    EXPECT_FALSE(bridge->Backlog());

    // Live again: the next event goes straight out.
    Telegram(0x92, 2, 1, 0xFF);
    // seq carries on after the republished events: 6.
    EXPECT_EQ(Events().back()["seq"], 6);
}

TEST_F(BridgeTest, AKilledBridgesJournalIsPublishedByTheNext) {
    // Without Connect both events go only into the journal.
    Telegram(0x80, 1, 2, 0x01);  // the broker was never there
    Telegram(0x80, 1, 2, 0xFF);
    MakeBridge({});  // a new bridge over the same journal file
    broker.Connect();
    // The new bridge finds the two unpublished entries and sends them at its first connect, with
    // come true first.
    const auto e = Events();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0]["kind"], "fire");
    EXPECT_EQ(e[0]["come"], true);
    EXPECT_EQ(e[1]["come"], false);
}

TEST_F(BridgeTest, AReconnectedPanelRepeatsNoEventAndEndsWhatItNoLongerReports) {
    broker.Connect();
    Telegram(0x80, 1, 2, 0x01);
    Telegram(0xB2, 2, 0, 0xFE);
    const size_t events = Events().size();
    const json since = Last("element/001/002")["since"];

    // The link comes back: the tree is built afresh and the panel reports the fire again,
    // the group's disablement no more.
    live.BuildStateSkeleton();
    // After BuildStateSkeleton only the fire is reported again; the retained states published
    // before the rebuild stay as they were.
    Telegram(0x80, 1, 2, 0x01);
    EXPECT_EQ(Events().size(), events) << "a fire reported again is no new event";
    EXPECT_EQ(Last("element/001/002")["since"], since);
    EXPECT_EQ(Last("group/002")["state"], "off") << "kept until the panel has had its say";
    // Settle ends what the panel has not reported since the rebuild: group 2's off state goes back
    // to normal with one go event, while the fire that was reported again stays.
    bridge->Settle();
    EXPECT_EQ(Last("group/002")["state"], "normal");
    ASSERT_EQ(Events().size(), events + 1);
    EXPECT_EQ(Events().back()["address"], "002");
    EXPECT_EQ(Events().back()["come"], false);
    EXPECT_EQ(Last("element/001/002")["state"], "fire");
}

TEST_F(BridgeTest, CommandsOnlyWhenNamedAndWellFormed) {
    // Nothing named: nothing subscribed, and a command that arrives anyway is refused.
    broker.Connect();
    broker.Deliver("merlux/nord/command/buzzer-off", R"({"client":"bms"})");
    EXPECT_TRUE(sent.empty());
    // A refused command still produces an event that carries the reason.
    EXPECT_EQ(Events().back()["reason"], "not-allowed");

    // Rebuilds the bridge with two commands named. After Connect it subscribes to one topic per
    // command, in the std::set's sorted order.
    MakeBridge({"buzzer-off", "group-off"});
    broker.subscriptions.clear();
    broker.Connect();
    EXPECT_EQ(broker.subscriptions,
              (std::vector<std::string>{"merlux/nord/bridge", "homeassistant/status",
                                        "merlux/nord/command/buzzer-off",
                                        "merlux/nord/command/group-off"}));

    struct Case {
        const char* what;
        std::string topic, payload;
        bool retained, online;
        const char* reason;  // nullptr: taken
    };
    // The rows cover list membership, the retain flag, size (300 characters in the client field,
    // above maxCommandBytes 200), JSON form, a missing client, a group sent as text, an unknown
    // group and an offline panel; only the last row is taken.
    const Case cases[] = {
        {"not in the list", "element-off", R"({"client":"bms","group":1,"element":2})", false, true,
         "not-allowed"},
        {"retained", "buzzer-off", R"({"client":"bms"})", true, true, "retained"},
        {"oversized", "buzzer-off", R"({"client":")" + std::string(300, 'x') + R"("})", false, true,
         "too-large"},
        {"not JSON", "buzzer-off", "{\"client\":", false, true, "malformed"},
        {"no client", "buzzer-off", R"({"group":1})", false, true, "malformed"},
        {"a group as text", "group-off", R"({"client":"bms","group":"1; rm"})", false, true,
         "malformed"},
        {"a group not in the file", "group-off", R"({"client":"bms","group":99})", false, true,
         "unknown-group"},
        {"the panel is not online", "buzzer-off", R"({"client":"bms"})", false, false,
         "panel-offline"},
        {"taken", "group-off", R"({"client":"leitstand-2","group":2})", false, true, nullptr},
    };
    // panelOnline is set afresh for each row, so only the offline row sees the panel offline.
    for (const Case& c : cases) {
        sent.clear();
        panelOnline = c.online;
        broker.Deliver("merlux/nord/command/" + c.topic, c.payload, c.retained);
        const json e = Events().back();
        if (c.reason) {
            EXPECT_TRUE(sent.empty()) << c.what;
            EXPECT_EQ(e["kind"], "command-refused") << c.what;
            EXPECT_EQ(e["reason"], c.reason) << c.what;
        } else {
            ASSERT_EQ(sent.size(), 1u) << c.what;
            // The taken row must send exactly the bytes of GroupSwitch(2, false), once.
            EXPECT_EQ(sent[0], link::GroupSwitch(2, false).bytes);
            EXPECT_EQ(e["kind"], "command");
            EXPECT_EQ(e["client"], "leitstand-2") << "the sender is in the event stream";
            // The group number appears zero-padded to three digits, as in the topics.
            EXPECT_EQ(e["address"], "002");
        }
    }
}

TEST_F(BridgeTest, LinkAndStatusTellTheTruthToTheEnd) {
    broker.Connect();
    observers.Notify([](link::LinkObserver& o) { o.LinkStateChanged(link::LinkState::Online); });
    // Stalled is reported as offline, like a closed link.
    observers.Notify([](link::LinkObserver& o) { o.LinkStateChanged(link::LinkState::Stalled); });
    EXPECT_EQ(broker.Last("merlux/nord/link"), "offline") << "a silent panel is not online";
    observers.Notify([](link::LinkObserver& o) { o.LinkStateChanged(link::LinkState::Online); });
    // Stop publishes offline on both link and status, even though the link was online just before.
    bridge->Stop();
    EXPECT_EQ(broker.Last("merlux/nord/link"), "offline");
    EXPECT_EQ(broker.Last("merlux/nord/status"), "offline");

    bool takenOver = false;
    bridge->sessionTakenOver = [&] { takenOver = true; };
    // This drop, with its second argument true, must call sessionTakenOver.
    broker.Drop("session taken over", true);
    EXPECT_TRUE(takenOver);
}

TEST_F(BridgeTest, TheNewestRunOfASiteKeepsIt) {
    bool takenOver = false;
    bridge->sessionTakenOver = [&] { takenOver = true; };
    broker.Connect();
    // At connect the bridge publishes its claim with its instance name on the bridge topic and
    // subscribes to that same topic, so it hears other runs of the site.
    const json mine = Last("bridge");
    EXPECT_EQ(mine["instance"], "run-b");
    EXPECT_NE(
        std::find(broker.subscriptions.begin(), broker.subscriptions.end(), "merlux/nord/bridge"),
        broker.subscriptions.end());

    // An older run's claim (it got the session back for a moment) is answered with ours.
    broker.sent.clear();
    broker.Deliver("merlux/nord/bridge", R"({"instance":"run-a","started":"2026-12-13T09:00:00Z"})",
                   true);
    // The claim with the earlier start time does not take the site: sessionTakenOver is not
    // called, and the latest payload on the bridge topic is still this run's claim.
    EXPECT_FALSE(takenOver);
    EXPECT_EQ(Last("bridge"), mine);
    // A payload that is not JSON is ignored and is not taken as a newer run.
    broker.Deliver("merlux/nord/bridge", "not json");
    EXPECT_FALSE(takenOver);

    // A newer run: this one gives the site up, without a word on the topics.
    broker.sent.clear();
    broker.Deliver("merlux/nord/bridge", R"({"instance":"run-c","started":"2026-12-13T11:00:00Z"})",
                   true);
    // A later start time wins: sessionTakenOver is called, a notice names the site, and nothing at
    // all is published.
    EXPECT_TRUE(takenOver);
    EXPECT_TRUE(notices.back().find("nord") != std::string::npos);
    EXPECT_TRUE(broker.sent.empty());
}

TEST(BridgeNames, SiteNamesThatATopicCarries) {
    // Letters, digits, hyphen, underscore and dot pass. The rejected names include an empty one,
    // the topic separator, the wildcards + and #, a blank, 65 characters and a non-ASCII letter.
    for (const char* good : {"nord", "site-7", "A_b.c"}) EXPECT_TRUE(ValidSiteName(good)) << good;
    for (const std::string& bad :
         std::vector<std::string>{"", "a/b", "a+", "#", "a b", std::string(65, 'a'), "ü"}) {
        EXPECT_FALSE(ValidSiteName(bad)) << bad;
    }
}

TEST(BridgeJournal, BoundedNumberedAndListed) {
    const fs::path p =
        fs::temp_directory_path() / ("merlux-journal-" + std::to_string(::getpid()) + ".db");
    fs::remove(p);
    store::Error e;
    {
        // The bound here is 100 entries.
        auto j = Journal::Open(p.string(), "nord", true, 100, e);
        ASSERT_TRUE(j) << e.message;
        for (int i = 0; i < 300; ++i) {
            // Entry i gets minute 10 + i / 60, so entries 240 to 299 fall in minute 14; their seq
            // is i + 1, 241 to 300.
            ASSERT_TRUE(j->Append("2026-12-13T10:" + std::to_string(10 + i / 60) + ":00Z", "fire",
                                  "{\"n\":" + std::to_string(i) + "}"));
        }
        // The test allows up to 64 entries above the bound of 100. Since nothing was published,
        // every dropped entry was unpublished, and the drop is counted.
        EXPECT_LE(j->Count(), 100 + 64);
        EXPECT_GT(j->DroppedUnpublished(), 0) << "dropping unpublished events is counted";
        // The first journal is still open in this block, so a second open fails as Locked.
        EXPECT_FALSE(Journal::Open(p.string(), "nord", true, 100, e)) << "one bridge a journal";
        EXPECT_EQ(e.kind, store::ErrorKind::Locked);
    }
    // Once the block has closed the journal, the site stored in the file decides, and opening it
    // for another site fails as WrongInstallation.
    EXPECT_FALSE(Journal::Open(p.string(), "sued", true, 100, e)) << "another site's journal";
    EXPECT_EQ(e.kind, store::ErrorKind::WrongInstallation);

    // OpenForListing is given no site and takes the site from the file.
    auto j = Journal::OpenForListing(p.string(), e);
    ASSERT_TRUE(j) << e.message;
    EXPECT_EQ(j->Site(), "nord");
    // List takes a time prefix; from minute 14 on it returns seq 241 to 300.
    const auto since = j->List("2026-12-13T10:14");
    ASSERT_FALSE(since.empty());
    EXPECT_EQ(since.front().seq, 241);
    EXPECT_EQ(since.back().seq, 300) << "numbers are never given twice";
    // Payload puts seq in front of the fields stored with the entry.
    EXPECT_EQ(since.back().Payload(), "{\"seq\":300,\"n\":299}");
    fs::remove(p);
}

}  // namespace
}  // namespace merlux::bridge
