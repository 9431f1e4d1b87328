// The MQTT bridge's core: the panel's live state as retained topics, its changes as an
// event stream written to the journal first, the availability of the bridge and of the
// panel link, discovery for building-management dashboards, and the commands a broker may
// give, none unless named. It hears the link as any view does (a link::LinkObserver over
// the state tree's entries) and the broker through BrokerClient, on one thread.
//
// Topics under merlux/SITE/:
//   status                 "online"; the client's last will "offline" (retained)
//   link                   "connecting", "online", "offline" (retained)
//   group/GGG, element/GGG/EEE, control/N, alarm/N
//                          {"state","name","since","fire","fault"} (retained)
//   event                  {"seq","time","kind","come","object","address","text","state"}
//                          (QoS 1, never retained)
//   command/NAME           only the allowed commands are subscribed
//   bridge                 {"instance","started"} (retained): which run of the bridge has the
//                          site; two runs of one site would push each other off the broker
//                          (one client id a site), so the older one ends
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bridge/BrokerClient.h"
#include "bridge/Journal.h"
#include "link/Commands.h"
#include "link/LinkObserver.h"

namespace merlux {
struct Installation;
}

namespace merlux::bridge {

// The installation as the bridge names it: every group, element, control and alarm device
// of the programming file by the number the user sees, with its text.
struct Catalogue {
    std::string installationName;
    std::string panelType;
    int groupBase = 1;
    int controlBase = 0;
    int alarmBase = 0;
    std::map<int, std::string> groups;            // shown group -> text
    std::map<std::string, std::string> elements;  // "GGG/EEE" -> text
    std::map<int, std::string> controls;          // shown number -> text
    std::map<int, std::string> alarms;
};
Catalogue CatalogueFromModel(const merlux::Installation& model);

// The commands a broker may give when named in --allow-commands.
struct CommandSpec {
    const char* name;
    bool needsGroup;
    bool needsElement;
};
const std::vector<CommandSpec>& KnownCommands();
// A site name a topic can carry: letters, digits, '-', '_' and '.', 1 to 64 of them.
bool ValidSiteName(const std::string& site);

struct BridgeOptions {
    std::string site;
    std::set<std::string> allowedCommands;
    size_t maxCommandBytes = 1024;
    // QoS 1 messages handed to the client and not yet acknowledged, at most.
    size_t window = 1000;
    // This run of the bridge among others of the same site (random): the newest run
    // keeps the site, an older one ends (see Bridge::Claim).
    std::string instance;
};

class Bridge : public link::LinkObserver, public BrokerEvents {
  public:
    using Clock = std::function<std::string()>;  // ISO 8601 time of now
    using Sender = std::function<void(const link::CommandTelegram&)>;

    Bridge(BridgeOptions options, Catalogue catalogue, BrokerClient& broker, Journal& journal,
           Clock clock, Sender send, std::function<bool()> panelOnline);

    // Things worth a line on the console: the broker came or went, a command was taken
    // or refused, the journal failed. German texts.
    std::function<void(const std::string&)> notice;
    // Every event once it is in the journal (seq, kind, the whole JSON object).
    std::function<void(int64_t seq, const std::string& payload)> journalled;
    // The broker took the session over for another client of this site name.
    std::function<void()> sessionTakenOver;

    // Some seconds after the link is online again: what the panel did not report again
    // since it came back has ended.
    void Settle();
    // Before the bridge ends: link and status "offline", published while connected.
    void Stop();

    std::string Prefix() const { return prefix_; }
    std::string LinkTopicState() const { return linkState_; }
    // The retained payload of a state topic below the prefix ("group/001"), "" if none.
    std::string StatePayload(const std::string& subTopic) const;
    size_t InFlight() const { return inflight_.size(); }
    bool Backlog() const { return backlog_; }

    // LinkObserver
    void LinkStateChanged(link::LinkState s) override;
    void SkeletonBuilt() override;
    void EntryAdded(const std::string& category, const std::string& key, const std::string& text,
                    int icon) override;
    void EntryRemoved(const std::string& category, const std::string& key) override;

    // BrokerEvents
    void BrokerConnected() override;
    void BrokerDisconnected(const std::string& reason, bool sessionTakenOver) override;
    void BrokerAcknowledged(int messageId) override;
    void BrokerMessage(const std::string& topic, const std::string& payload,
                       bool retained) override;

  private:
    enum Flag : uint8_t {
        kFire = 1,
        kFault = 2,
        kOff = 4,
        kInspection = 8,
        kInspectionAlarm = 16,
        kActive = 32,
    };
    enum class Kind { Group, Element, Control, Alarm, Panel };
    struct Object {
        Kind kind = Kind::Panel;
        std::string address;  // "001", "001/002", "201"
        std::string name;
        std::map<std::string, uint8_t> entries;  // state-tree entry -> its flag
        uint8_t flags = 0;
        int fireElements = 0, faultElements = 0;  // a group's elements
        std::string state = "normal";
        std::string since;
        std::string shown;  // the payload of the state now, published whenever connected
    };
    // What a state-tree entry says about which object.
    struct Meaning {
        Kind kind;
        std::string address;
        uint8_t flag;
        const char* eventKind;
    };
    std::optional<Meaning> Classify(const std::string& category, const std::string& key) const;
    Object& ObjectFor(Kind kind, const std::string& address);
    std::string SubTopic(const Object& o) const;
    static std::string StateOf(const Object& o);
    std::string Payload(const Object& o) const;
    // Recomputes o's state; publishes and returns true when it changed.
    bool Update(Object& o);
    void Change(const std::string& category, const std::string& key, const std::string& text,
                bool come);
    void Event(const std::string& kind, std::optional<bool> come, const std::string& object,
               const std::string& address, const std::string& text, const std::string& state,
               const std::string& extra = {});
    void Pump();
    void PublishAll();
    void PublishDiscovery();
    void PublishRetained(const std::string& subTopic, const std::string& payload);
    void Command(const std::string& name, const std::string& payload, bool retained);
    void Refuse(const std::string& name, const std::string& client, const std::string& reason);
    void Claim(const std::string& payload);
    void Say(const std::string& text) {
        if (notice) notice(text);
    }

    BridgeOptions options_;
    Catalogue catalogue_;
    BrokerClient& broker_;
    Journal& journal_;
    Clock clock_;
    Sender send_;
    std::function<bool()> panelOnline_;
    std::string prefix_;
    std::string linkState_ = "offline";
    std::string started_;  // when this run began, in its claim on the site
    bool givenUp_ = false;
    std::map<std::string, Object> objects_;                          // by sub-topic
    std::map<std::string, std::vector<std::string>> groupElements_;  // "GGG" -> element topics
    std::map<std::string, std::string> entryObject_;                 // category + key -> sub-topic
    // Entries the panel reported before the link was built afresh; those it reports again
    // are no new event.
    std::set<std::string> beforeResync_;
    std::set<std::string> panelEntries_;  // category + key of entries about the panel itself
    bool resyncing_ = false;
    std::map<int, int64_t> inflight_;  // message id -> journal seq
    int64_t cursor_ = 0;               // last seq handed to the broker in this connection
    bool backlog_ = true;              // the journal may hold events not handed over
};

}  // namespace merlux::bridge
