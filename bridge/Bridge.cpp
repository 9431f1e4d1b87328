/*
 * Mirrors the panel's reported state entries onto a message broker, one retained state per group,
 * element, control and alarm under a prefix built from the site name. Each entry that comes or
 * goes is classified to an object in EntryAdded/EntryRemoved and Change. The object's flags and
 * state are recomputed in Update, and the change is published retained and recorded as an event.
 * Events are first appended to the journal, then published within a window of unacknowledged
 * message ids; Pump sends the journal's backlog whenever the window or connection allows. After a
 * reconnect to the panel, SkeletonBuilt and Settle frame the re-reported entries, so only real
 * changes become events. Allowed command messages are checked and sent to the panel as telegrams.
 */
#include "bridge/Bridge.h"

#include <nlohmann/json.hpp>
#include <tuple>

#include "base/LangText.h"
#include "base/Text.h"
#include "link/StateTree.h"
#include "model/Installation.h"

namespace merlux::bridge {
namespace {

using namespace link::category;

// Programming-file texts are fixed fields padded with blanks or zero bytes; a dashboard
// wants the name.
std::string Trimmed(const std::string& s) {
    // Only trailing blanks and zero bytes are removed: "Halle  \0" gives "Halle". Leading blanks
    // stay, and an all-padding field gives an empty string.
    size_t end = s.size();
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\0')) --end;
    return s.substr(0, end);
}

// rfind starting at position 0 can only match at the start, so this is a prefix test. An empty
// prefix always matches.
bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Accepts 1 to 6 decimal digits and nothing else, so the result is at most 999999 and cannot
// overflow int. Signs, blanks and an empty string give nullopt. Leading zeros are allowed: "017"
// gives 17.
std::optional<int> Number(const std::string& s) {
    if (s.empty() || s.size() > 6) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

// Joins category and key into one entry id. Settle splits the id at the first separator, so a
// category must not contain this byte.
const char* kSep = "\x1f";

}  // namespace

// Groups in use are named from column 9 of their row. Groups that only elements refer to are added
// with an empty name through try_emplace, which never replaces a name. Elements with raw group 0
// are left out. Controls and alarms are kept when their kind is nonzero or their text is not
// blank. Every number is the shown one, computed by the header from the row index.
Catalogue CatalogueFromModel(const merlux::Installation& model) {
    Catalogue c;
    c.installationName = Trimmed(model.header.installationName);
    c.panelType = model.header.panelType;
    c.groupBase = static_cast<int>(model.header.groupBase);
    c.controlBase = static_cast<int>(model.header.controlBase);
    c.alarmBase = static_cast<int>(model.header.alarmBase);
    for (const GroupRow& g : model.groups) {
        if (g.Used())
            c.groups[static_cast<int>(model.header.GroupNumber(g.index))] = Trimmed(g.columns[9]);
    }
    for (const Element& e : model.elements) {
        if (e.groupRaw == 0) continue;
        c.elements.emplace(e.addr, Trimmed(e.text));
        c.groups.try_emplace(static_cast<int>(e.groupNumber), std::string());
    }
    for (const ControlRow& r : model.controls) {
        if (r.kind != 0 || !Trimmed(r.text).empty()) {
            c.controls[static_cast<int>(model.header.ControlNumber(r.index))] = Trimmed(r.text);
        }
    }
    for (const ControlRow& r : model.alarms) {
        if (r.kind != 0 || !Trimmed(r.text).empty()) {
            c.alarms[static_cast<int>(model.header.AlarmNumber(r.index))] = Trimmed(r.text);
        }
    }
    return c;
}

// By their flags, the element commands need a group and an element, the group commands only a
// group, and buzzer-off neither. Command sends nothing for a name not listed here.
const std::vector<CommandSpec>& KnownCommands() {
    static const std::vector<CommandSpec> commands = {
        {"buzzer-off", false, false}, {"group-off", true, false}, {"group-on", true, false},
        {"element-off", true, true},  {"element-on", true, true},
    };
    return commands;
}

// Allows 1 to 64 letters, digits, '-', '_' and '.'. A slash is excluded, so the site stays a
// single level of the topic prefix.
bool ValidSiteName(const std::string& site) {
    if (site.empty() || site.size() > 64) return false;
    for (char c : site) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

Bridge::Bridge(BridgeOptions options, Catalogue catalogue, BrokerClient& broker, Journal& journal,
               Clock clock, Sender send, std::function<bool()> panelOnline)
    : options_(std::move(options)),
      catalogue_(std::move(catalogue)),
      broker_(broker),
      journal_(journal),
      clock_(std::move(clock)),
      send_(std::move(send)),
      panelOnline_(std::move(panelOnline)),
      prefix_("merlux/" + options_.site + "/") {
    // Every object of the file is there from the start, so that a dashboard sees the whole
    // installation and not only what changed.
    for (const auto& [g, name] : catalogue_.groups) ObjectFor(Kind::Group, Pad3(g)).name = name;
    // Element objects also create their group through ObjectFor, so every group an element names
    // exists even without a group name.
    for (const auto& [a, name] : catalogue_.elements) ObjectFor(Kind::Element, a).name = name;
    for (const auto& [n, name] : catalogue_.controls) {
        ObjectFor(Kind::Control, std::to_string(n)).name = name;
    }
    for (const auto& [n, name] : catalogue_.alarms) {
        ObjectFor(Kind::Alarm, std::to_string(n)).name = name;
    }
    // ObjectFor computed each payload before the names were set, so the payloads are built again
    // here with the names.
    for (auto& [topic, o] : objects_) o.shown = Payload(o);
    // The start time is published in the claim, and Claim compares it to decide which of two runs
    // keeps the site.
    started_ = clock_ ? clock_() : std::string();
    // The broker is given this object as its event target only after every object exists.
    broker_.SetEvents(this);
}

// The result is both the key into objects_ and the topic suffix after the prefix: element
// "005/003" gives "element/005/003". Panel entries share the single suffix "panel".
std::string Bridge::SubTopic(const Object& o) const {
    switch (o.kind) {
        case Kind::Group:
            return "group/" + o.address;
        case Kind::Element:
            return "element/" + o.address;
        case Kind::Control:
            return "control/" + o.address;
        case Kind::Alarm:
            return "alarm/" + o.address;
        case Kind::Panel:
            break;
    }
    return "panel";
}

// Finds or creates the object for a topic. A new object gets the current time as since and its
// payload as shown. A new element is listed under the group named by the first three characters of
// its address, and that group is created too, so a group's element counts can be computed in
// Update.
Bridge::Object& Bridge::ObjectFor(Kind kind, const std::string& address) {
    Object probe;
    probe.kind = kind;
    probe.address = address;
    const std::string topic = SubTopic(probe);
    auto it = objects_.find(topic);
    if (it != objects_.end()) return it->second;
    probe.since = clock_ ? clock_() : std::string();
    Object& o = objects_.emplace(topic, std::move(probe)).first->second;
    o.shown = Payload(o);
    if (kind == Kind::Element) {
        const std::string ggg = address.substr(0, 3);
        groupElements_[ggg].push_back(topic);
        ObjectFor(Kind::Group, ggg);
    }
    return o;
}

std::optional<Bridge::Meaning> Bridge::Classify(const std::string& c,
                                                const std::string& key) const {
    // An address must be "GGG/EEE", with exactly three digits, a slash and three digits (7
    // characters): "005/003" passes, "5/3" does not.
    auto padded = [](const std::string& s) {
        return s.size() == 7 && s[3] == '/' && Number(s.substr(0, 3)) && Number(s.substr(4));
    };
    auto element = [&](const std::string& addr, uint8_t flag,
                       const char* kind) -> std::optional<Meaning> {
        if (!padded(addr)) return std::nullopt;
        return Meaning{Kind::Element, addr, flag, kind};
    };
    // Adds the shown base to the number in the key: "SA4" with a control base of 100 gives the
    // address "104".
    auto index = [&](const std::string& rest, Kind kind, int base, uint8_t flag,
                     const char* ev) -> std::optional<Meaning> {
        const auto n = Number(rest);
        if (!n) return std::nullopt;
        return Meaning{kind, std::to_string(*n + base), flag, ev};
    };
    if (c == kFires && StartsWith(key, "FE")) return element(key.substr(2), kFire, "fire");
    if (c == kInspectionAlarms && StartsWith(key, "IEA")) {
        return element(key.substr(3), kInspectionAlarm, "inspection-alarm");
    }
    if (c == kElementFaults) {
        if (StartsWith(key, "SE")) {
            // The line computers, transmission units, displays and other parts of the panel
            // report faults under numbers above the elements'.
            const std::string addr = key.substr(2);
            // Only element numbers 1 to 128 count as element faults. "SE005/200", and any key
            // whose rest is not a padded address, becomes a panel fault with that rest as address.
            if (padded(addr) && *Number(addr.substr(4)) >= 1 && *Number(addr.substr(4)) <= 128) {
                return Meaning{Kind::Element, addr, kFault, "fault"};
            }
            return Meaning{Kind::Panel, addr, kFault, "panel-fault"};
        }
        if (StartsWith(key, "ES")) {
            const size_t slash = key.find('/');
            if (slash == std::string::npos) return std::nullopt;
            const auto g = Number(key.substr(2, slash - 2));
            const auto e = Number(key.substr(slash + 1));
            if (!g || !e) return std::nullopt;
            // These keys carry the group relative to the base: "ES2/7" with group base 5 gives
            // AddressText(6, 7).
            return Meaning{Kind::Element, AddressText(*g + catalogue_.groupBase - 1, *e), kFault,
                           "fault"};
        }
        return std::nullopt;
    }
    // The last three characters are the element and everything between "EA" and them is the group:
    // "EA12005" gives AddressText(12, 5). A length above 5 ensures at least one group digit, and
    // unlike the "ES" keys no base is added.
    if (c == kElementDisablements && StartsWith(key, "EA") && key.size() > 5) {
        const auto g = Number(key.substr(2, key.size() - 5));
        const auto e = Number(key.substr(key.size() - 3));
        if (!g || !e) return std::nullopt;
        return Meaning{Kind::Element, AddressText(*g, *e), kOff, "off"};
    }
    // Eight characters are "IE" plus three group digits and three element digits: "IE005003"
    // becomes "005/003".
    if (c == kElementInspections && StartsWith(key, "IE") && key.size() == 8) {
        return element(key.substr(2, 3) + "/" + key.substr(5), kInspection, "inspection");
    }
    if ((c == kGroupDisablements && StartsWith(key, "AM")) ||
        (c == kGroupInspections && StartsWith(key, "IM"))) {
        const std::string ggg = key.substr(2);
        if (ggg.size() != 3 || !Number(ggg)) return std::nullopt;
        const bool off = c == kGroupDisablements;
        return Meaning{Kind::Group, ggg, off ? kOff : kInspection, off ? "off" : "inspection"};
    }
    if (c == kControlActivations) {
        // The longer prefixes are tried first, so "SAT4" is read as control 4 with "SAT" and not
        // handed to "SA" with the rest "T4".
        for (const char* p : {"SAT", "SAL", "SA"}) {
            if (StartsWith(key, p)) {
                return index(key.substr(std::string(p).size()), Kind::Control,
                             catalogue_.controlBase, kActive, "active");
            }
        }
        return std::nullopt;
    }
    // Alarm activations and alarm disablements both use "AA"; only the category tells them apart.
    if (c == kAlarmActivations && StartsWith(key, "AA")) {
        return index(key.substr(2), Kind::Alarm, catalogue_.alarmBase, kActive, "active");
    }
    if (c == kControlDisablements && StartsWith(key, "AS")) {
        return index(key.substr(2), Kind::Control, catalogue_.controlBase, kOff, "off");
    }
    if (c == kAlarmDisablements && StartsWith(key, "AA")) {
        return index(key.substr(2), Kind::Alarm, catalogue_.alarmBase, kOff, "off");
    }
    // Entries of these categories have no object; the whole key is the panel address.
    if (c == kOther || c == kOtherFaults) return Meaning{Kind::Panel, key, kFault, "panel-fault"};
    if (c == kOtherDisablements) return Meaning{Kind::Panel, key, kOff, "panel-off"};
    return std::nullopt;
}

// The first matching state wins: fire, then fault, off, inspection, active. A group also reads
// "fire" or "fault" when any of its elements has that flag, even if the group itself has no entry.
std::string Bridge::StateOf(const Object& o) {
    if ((o.flags & kFire) || o.fireElements > 0) return "fire";
    if ((o.flags & kFault) || o.faultElements > 0) return "fault";
    if (o.flags & kOff) return "off";
    if (o.flags & (kInspection | kInspectionAlarm)) return "inspection";
    if (o.flags & kActive) return "active";
    return "normal";
}

// The fire and fault fields are shown separately from state, so a fault under a fire is still
// visible while state says "fire".
std::string Bridge::Payload(const Object& o) const {
    const bool fire = (o.flags & kFire) || o.fireElements > 0;
    const bool fault = (o.flags & kFault) || o.faultElements > 0;
    return "{\"state\":\"" + o.state + "\",\"name\":" + JsonString(o.name) +
           ",\"since\":" + JsonString(o.since) + ",\"fire\":" + Bool(fire) +
           ",\"fault\":" + Bool(fault) + "}";
}

// Returns the last payload published, or built, for the topic. An unknown topic gives an empty
// string.
std::string Bridge::StatePayload(const std::string& subTopic) const {
    auto it = objects_.find(subTopic);
    return it == objects_.end() ? std::string() : it->second.shown;
}

// Rebuilds the flags as the OR of all current entries. For a group, it also recounts its elements
// in fire and fault. since changes only when the state text changes. The payload is published only
// when it differs from the last one. An element then updates its group, so the group's counts
// follow. The return value reports only this object's change.
bool Bridge::Update(Object& o) {
    o.flags = 0;
    for (const auto& [entry, flag] : o.entries) o.flags |= flag;
    if (o.kind == Kind::Group) {
        o.fireElements = o.faultElements = 0;
        for (const std::string& t : groupElements_[o.address]) {
            const Object& e = objects_.at(t);
            o.fireElements += (e.flags & kFire) ? 1 : 0;
            o.faultElements += (e.flags & kFault) ? 1 : 0;
        }
    }
    const std::string state = StateOf(o);
    if (state != o.state) {
        o.state = state;
        o.since = clock_ ? clock_() : std::string();
    }
    std::string payload = Payload(o);
    const bool changed = payload != o.shown;
    if (changed) {
        o.shown = std::move(payload);
        PublishRetained(SubTopic(o), o.shown);
    }
    if (o.kind == Kind::Element) Update(ObjectFor(Kind::Group, o.address.substr(0, 3)));
    return changed;
}

void Bridge::EntryAdded(const std::string& category, const std::string& key,
                        const std::string& text, int) {
    // The fourth argument is not used by the bridge.
    Change(category, key, text, true);
}

void Bridge::EntryRemoved(const std::string& category, const std::string& key) {
    Change(category, key, {}, false);
}

// A repeated come, or a go for an entry that is not present, returns before anything is updated or
// reported. During a resync, an entry that was present before and is reported again (again) still
// updates the state, but raises no event.
void Bridge::Change(const std::string& category, const std::string& key, const std::string& text,
                    bool come) {
    const auto m = Classify(category, key);
    if (!m) return;
    const std::string id = category + kSep + key;
    const bool again = resyncing_ && come && beforeResync_.erase(id) > 0;
    if (m->kind == Kind::Panel) {
        // Panel entries have no object. The set only decides whether this is a real come or go.
        if (come ? !panelEntries_.insert(id).second : panelEntries_.erase(id) == 0) return;
        if (!again) {
            Event(m->eventKind, come, "panel", m->address, text,
                  come ? (m->flag == kOff ? "off" : "fault") : "normal");
        }
        return;
    }
    Object& o = ObjectFor(m->kind, m->address);
    if (come) {
        if (!o.entries.emplace(id, m->flag).second) return;
    } else if (o.entries.erase(id) == 0) {
        return;
    }
    Update(o);
    if (again) return;
    static const char* kinds[] = {"group", "element", "control", "alarm", "panel"};
    // The index is the Kind's underlying value, so this array must list the names in the order of
    // Kind's enumerators.
    Event(m->eventKind, come, kinds[static_cast<int>(o.kind)], o.address,
          o.name.empty() ? text : o.name, o.state);
}

// Entries and flags are cleared, but Update is not called, so state, since and the retained
// payloads stay unchanged until Settle recomputes them. The ids of all entries present before are
// kept in beforeResync_.
void Bridge::SkeletonBuilt() {
    // The panel reports its state again after a connect: what it reports again is no news,
    // what it does not has ended (Settle). The retained states stay as they were until then.
    resyncing_ = true;
    beforeResync_.clear();
    for (auto& [topic, o] : objects_) {
        for (const auto& [id, flag] : o.entries) beforeResync_.insert(id);
        o.entries.clear();
        o.flags = 0;
        o.fireElements = o.faultElements = 0;
    }
    beforeResync_.insert(panelEntries_.begin(), panelEntries_.end());
    panelEntries_.clear();
}

// The ids still in beforeResync_ were not reported again, so each gets a go event, and its object
// is updated. Swapping the set out first leaves beforeResync_ empty. The final pass updates every
// object, so objects whose entries were not reported again drop back to normal and publish that.
void Bridge::Settle() {
    if (!resyncing_) return;
    resyncing_ = false;
    std::set<std::string> ended;
    ended.swap(beforeResync_);
    for (const std::string& id : ended) {
        const size_t sep = id.find(kSep);
        const auto m = Classify(id.substr(0, sep), id.substr(sep + 1));
        if (!m) continue;
        if (m->kind == Kind::Panel) {
            Event(m->eventKind, false, "panel", m->address, {}, "normal");
            continue;
        }
        Object& o = ObjectFor(m->kind, m->address);
        Update(o);
        static const char* kinds[] = {"group", "element", "control", "alarm", "panel"};
        Event(m->eventKind, false, kinds[static_cast<int>(o.kind)], o.address, o.name, o.state);
    }
    for (auto& [topic, o] : objects_) Update(o);
}

// The link topic and a link event go out only when the mapped text changes. Open maps to
// "connecting", Online to "online", everything else to "offline".
void Bridge::LinkStateChanged(link::LinkState s) {
    std::string state;
    switch (s) {
        case link::LinkState::Open:
            state = "connecting";
            break;
        case link::LinkState::Online:
            state = "online";
            break;
        default:
            state = "offline";  // closed, closing, or the panel silent for the watchdog time
            break;
    }
    if (state == linkState_) return;
    linkState_ = state;
    PublishRetained("link", state);
    Event("link", std::nullopt, "link", "", state, state);
}

// come is left out of the body when it has no value. extra is appended as raw JSON, so callers
// pass it with its leading comma. A journalled event goes out at once only when no backlog is
// waiting; otherwise it is left to Pump, so events leave in journal order.
void Bridge::Event(const std::string& kind, std::optional<bool> come, const std::string& object,
                   const std::string& address, const std::string& text, const std::string& state,
                   const std::string& extra) {
    const std::string time = clock_ ? clock_() : std::string();
    std::string body = "{\"time\":" + JsonString(time) + ",\"kind\":" + JsonString(kind);
    if (come) body += std::string(",\"come\":") + Bool(*come);
    body += ",\"object\":" + JsonString(object) + ",\"address\":" + JsonString(address) +
            ",\"text\":" + JsonString(text) + ",\"state\":" + JsonString(state) + extra + "}";
    const std::optional<int64_t> seq = journal_.Append(time, kind, body);
    if (!seq) {
        // Published all the same: a full disk must not silence the alarms.
        Say(LangTextOr(1545, "Journal kann nicht geschrieben werden") + ": " +
            journal_.LastError().message);
        if (broker_.Connected()) broker_.Publish(prefix_ + "event", body, 1, false);
        return;
    }
    const JournalEvent e{*seq, time, kind, body, false};
    if (journalled) journalled(*seq, e.Payload());
    if (!backlog_ && broker_.Connected() && inflight_.size() < options_.window) {
        const int id = broker_.Publish(prefix_ + "event", e.Payload(), 1, false);
        // A positive id means the broker took the message. The id is mapped to the journal
        // sequence until it is acknowledged, and the cursor moves past it.
        if (id > 0) {
            inflight_[id] = *seq;
            cursor_ = *seq;
            return;
        }
    }
    backlog_ = true;
    Pump();
}

// Sends unpublished journal events after the cursor, no more than the window has room for: with a
// window of 10 and 3 in flight, up to 7. An empty batch ends the backlog. A refused publish stops
// here with the backlog still set, so the next acknowledgement or connect tries again.
void Bridge::Pump() {
    while (backlog_ && broker_.Connected() && inflight_.size() < options_.window) {
        const std::vector<JournalEvent> batch =
            journal_.Unpublished(cursor_, options_.window - inflight_.size());
        if (batch.empty()) {
            backlog_ = false;
            return;
        }
        for (const JournalEvent& e : batch) {
            const int id = broker_.Publish(prefix_ + "event", e.Payload(), 1, false);
            if (id <= 0) return;
            inflight_[id] = e.seq;
            cursor_ = e.seq;
        }
    }
}

// Nothing is sent while disconnected; BrokerConnected republishes every retained state.
void Bridge::PublishRetained(const std::string& subTopic, const std::string& payload) {
    if (broker_.Connected()) broker_.Publish(prefix_ + subTopic, payload, 1, true);
}

void Bridge::PublishAll() {
    for (const auto& [topic, o] : objects_) PublishRetained(topic, o.shown);
}

// Announces two binary sensors per group, fire and fault, under the homeassistant/ discovery
// topics. Both read the group's retained state payload through a value template. The node id is
// the site with dots replaced by underscores. availability_mode "all" makes the sensors depend on
// both the status and link topics.
void Bridge::PublishDiscovery() {
    std::string node = "merlux_" + options_.site;
    for (char& c : node) {
        if (c == '.') c = '_';
    }
    const std::string device =
        "{\"identifiers\":[" + JsonString(node) + "],\"name\":" +
        JsonString(catalogue_.installationName.empty() ? options_.site
                                                       : catalogue_.installationName) +
        ",\"model\":" + JsonString(catalogue_.panelType) + "}";
    const std::string availability = "[{\"topic\":" + JsonString(prefix_ + "status") +
                                     "},{\"topic\":" + JsonString(prefix_ + "link") + "}]";
    for (const auto& [topic, o] : objects_) {
        if (o.kind != Kind::Group) continue;
        const std::string name =
            o.name.empty() ? LangTextOr(238, "Meldergruppe") + " " + o.address : o.name;
        struct Sensor {
            const char* id;
            const char* field;
            const char* deviceClass;
            std::string caption;
        };
        const Sensor sensors[] = {
            {"fire", "fire", "smoke", LangTextOr(1540, "Feuer")},
            {"fault", "fault", "problem", LangTextOr(1541, "Störung")},
        };
        for (const Sensor& s : sensors) {
            const std::string uid = node + "_g" + o.address + "_" + s.id;
            const std::string payload =
                "{\"name\":" + JsonString(name + " " + s.caption) +
                ",\"unique_id\":" + JsonString(uid) +
                ",\"state_topic\":" + JsonString(prefix_ + topic) + ",\"value_template\":" +
                JsonString(std::string("{{ 'ON' if value_json.") + s.field + " else 'OFF' }}") +
                ",\"device_class\":\"" + s.deviceClass + "\",\"availability\":" + availability +
                ",\"availability_mode\":\"all\",\"device\":" + device + "}";
            if (broker_.Connected()) {
                broker_.Publish("homeassistant/binary_sensor/" + node + "/g" + o.address + "_" +
                                    s.id + "/config",
                                payload, 1, true);
            }
        }
    }
}

// The window and cursor are reset and the backlog is set, so Pump sends everything the journal
// still marks as unpublished, including events that were in flight when the connection dropped.
void Bridge::BrokerConnected() {
    Say(LangTextOr(1542, "Mit dem Broker verbunden"));
    inflight_.clear();
    cursor_ = 0;
    backlog_ = true;
    // Subscribed before the claim goes out: a newer run's claim, retained, arrives
    // before ours replaces it.
    broker_.Subscribe(prefix_ + "bridge", 1);
    PublishRetained("bridge", "{\"instance\":" + JsonString(options_.instance) +
                                  ",\"started\":" + JsonString(started_) + "}");
    PublishRetained("status", "online");
    PublishRetained("link", linkState_);
    PublishAll();
    PublishDiscovery();
    broker_.Subscribe("homeassistant/status", 1);
    for (const std::string& c : options_.allowedCommands)
        broker_.Subscribe(prefix_ + "command/" + c, 1);
    Pump();
}

// When another client took the session, the message and callback happen only once, whatever number
// of times this is reported.
void Bridge::BrokerDisconnected(const std::string& reason, bool takenOver) {
    // What was handed over and not acknowledged goes again from the journal.
    inflight_.clear();
    cursor_ = 0;
    backlog_ = true;
    if (takenOver) {
        if (givenUp_) return;
        givenUp_ = true;
        Say(LangTextOr(1544,
                       "Ein anderes Programm hat sich mit demselben Standortnamen am Broker "
                       "angemeldet") +
            ": " + options_.site);
        if (sessionTakenOver) sessionTakenOver();
        return;
    }
    Say(LangTextOr(1543, "Verbindung zum Broker getrennt, neuer Versuch folgt") + ": " + reason);
}

// Ids that are not in flight, such as acknowledgements arriving after a reconnect cleared the
// window, are ignored. A journal write failure is reported, but the slot is still freed and more
// events are sent.
void Bridge::BrokerAcknowledged(int messageId) {
    auto it = inflight_.find(messageId);
    if (it == inflight_.end()) return;
    if (!journal_.MarkPublished(it->second)) {
        Say(LangTextOr(1545, "Journal kann nicht geschrieben werden") + ": " +
            journal_.LastError().message);
    }
    inflight_.erase(it);
    Pump();
}

// Marks both topics offline. Like every retained publish, this is sent only if the broker is
// connected.
void Bridge::Stop() {
    linkState_ = "offline";
    PublishRetained("link", "offline");
    PublishRetained("status", "offline");
}

void Bridge::BrokerMessage(const std::string& topic, const std::string& payload, bool retained) {
    if (topic == "homeassistant/status") {
        if (payload == "online") PublishDiscovery();
        return;
    }
    // The retained claim of another run arrives here after the subscription made in
    // BrokerConnected.
    if (topic == prefix_ + "bridge") return Claim(payload);
    const std::string commands = prefix_ + "command/";
    if (StartsWith(topic, commands)) Command(topic.substr(commands.size()), payload, retained);
}

// Payloads that are not valid JSON, lack either field or are this run's own echo are ignored. The
// pair (started, instance) is compared as strings, started first, with instance breaking ties. So
// the start time text must sort in time order: a claim started "B" beats ours started "A", and
// this run gives up the site.
void Bridge::Claim(const std::string& payload) {
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (!j.is_object() || !j.contains("instance") || !j["instance"].is_string() ||
        !j.contains("started") || !j["started"].is_string()) {
        return;
    }
    const std::string instance = j["instance"].get<std::string>();
    const std::string started = j["started"].get<std::string>();
    if (instance == options_.instance) return;
    // The newer run keeps the site: it was started on purpose, most likely to replace
    // this one. The older run ends; a newer one answers an older claim with its own.
    if (std::tie(started, instance) > std::tie(started_, options_.instance)) {
        BrokerDisconnected({}, true);
    } else {
        PublishRetained("bridge", "{\"instance\":" + JsonString(options_.instance) +
                                      ",\"started\":" + JsonString(started_) + "}");
    }
}

// Every refusal is both said and journalled as an event carrying the name, the client and the
// reason.
void Bridge::Refuse(const std::string& name, const std::string& client, const std::string& reason) {
    Say(LangTextOr(1546, "Befehl vom Broker abgelehnt") + ": " + name + " (" + reason + ")" +
        (client.empty() ? "" : " " + LangTextOr(1547, "von") + " " + client));
    Event("command-refused", std::nullopt, "command", "", name, "refused",
          ",\"command\":" + JsonString(name) + ",\"client\":" + JsonString(client) +
              ",\"reason\":" + JsonString(reason));
}

// Checks run in a fixed order, and the first failure refuses the command. The name must be known
// and allowed, and the message must not be retained. The payload must not exceed the size limit,
// and it must be a JSON object with a client of 1 to 128 characters. The group and element must
// exist in the catalogue when needed, and the panel must be online. Only then is a telegram sent.
void Bridge::Command(const std::string& name, const std::string& payload, bool retained) {
    // The name is outside input: only a listed command goes further, and it is quoted.
    const CommandSpec* spec = nullptr;
    for (const CommandSpec& c : KnownCommands()) {
        if (name == c.name) spec = &c;
    }
    // An unknown name is cut to 64 characters for the refusal text and event.
    const std::string shownName = name.size() > 64 ? name.substr(0, 64) : name;
    if (!spec || !options_.allowedCommands.contains(name))
        return Refuse(shownName, "", "not-allowed");
    // A retained command would run again at every subscription: never.
    if (retained) return Refuse(name, "", "retained");
    if (payload.size() > options_.maxCommandBytes) return Refuse(name, "", "too-large");
    const nlohmann::json j = nlohmann::json::parse(payload, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("client") || !j["client"].is_string()) {
        return Refuse(name, "", "malformed");
    }
    const std::string client = j["client"].get<std::string>();
    if (client.empty() || client.size() > 128) return Refuse(name, "", "malformed");
    int group = 0, element = 0;
    std::string address;
    if (spec->needsGroup) {
        if (!j.contains("group") || !j["group"].is_number_integer()) {
            return Refuse(name, client, "malformed");
        }
        const long long g = j["group"].get<long long>();
        if (g < 0 || g > 9999 || !catalogue_.groups.contains(static_cast<int>(g))) {
            return Refuse(name, client, "unknown-group");
        }
        group = static_cast<int>(g);
        address = Pad3(group);
    }
    if (spec->needsElement) {
        if (!j.contains("element") || !j["element"].is_number_integer()) {
            return Refuse(name, client, "malformed");
        }
        const long long e = j["element"].get<long long>();
        if (e < 1 || e > 255 ||
            !catalogue_.elements.contains(AddressText(group, static_cast<int>(e)))) {
            return Refuse(name, client, "unknown-element");
        }
        element = static_cast<int>(e);
        address = AddressText(group, element);
    }
    if (panelOnline_ && !panelOnline_()) return Refuse(name, client, "panel-offline");
    // The command carries the shown group number; the telegram needs the group index derived from
    // it with the group base.
    const int gi = link::GroupIndexFromShown(group, catalogue_.groupBase);
    link::CommandTelegram t;
    const std::string n = name;
    // The last branch stands for element-on, the only allowed name left by then.
    if (n == "buzzer-off")
        t = link::BuzzerOff();
    else if (n == "group-off")
        t = link::GroupSwitch(gi, false);
    else if (n == "group-on")
        t = link::GroupSwitch(gi, true);
    else if (n == "element-off")
        t = link::ElementSwitch(gi, element, false);
    else
        t = link::ElementSwitch(gi, element, true);
    if (send_) send_(t);
    Say(LangTextOr(1548, "Befehl vom Broker ausgeführt") + ": " + name +
        (address.empty() ? "" : " " + address) + " " + LangTextOr(1547, "von") + " " + client);
    Event("command", std::nullopt, "command", address, name, "sent",
          ",\"command\":" + JsonString(name) + ",\"client\":" + JsonString(client));
}

}  // namespace merlux::bridge
