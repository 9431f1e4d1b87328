/*
 * Turns the panel's event telegrams into the live overview: open entries per category with counted
 * captions, node colours for the four trees, and event-log lines. Handle dispatches on byte 7 to
 * one handler per code. Each handler decodes bytes 8 to 11 through Read, then calls Add/Remove,
 * Colour and Log. Those helpers update tree_ and colours_ and tell every observer. The log's
 * duplicate filter and alarm count live across telegrams until StartLogRun clears them.
 */
#include "link/LiveState.h"

#include "base/LangText.h"
#include "base/Text.h"
#include "link/Telegram.h"

namespace merlux::link {
namespace {

// Values of byte 10: events come and go with 0x01/0xFF, while disablements and inspections switch
// with 0xFE/0x02.
constexpr uint8_t kCome = 0x01;      // fire, alarm, activation, fault: the event comes
constexpr uint8_t kGo = 0xFF;        // ... the event goes
constexpr uint8_t kOffState = 0xFE;  // disablement / inspection: switched off, inspection off
constexpr uint8_t kOnState = 0x02;   // ... switched on again, inspection on

// Icon numbers handed unchanged to observers with each added entry.
constexpr int kIconFire = 38;
constexpr int kIconInspectionAlarm = 39;
constexpr int kIconFault = 40;
constexpr int kIconInspection = 41;
constexpr int kIconActivation = 42;
constexpr int kIconDisablement = 36;

std::string Dec(long n) { return std::to_string(n); }

}  // namespace

EventLogSettings EventLogSettings::AllOn() {
    EventLogSettings s;
    s.running = true;
    s.categories = {LogCategory::Inspektionsalarm, LogCategory::Feueralarm, LogCategory::Ausloesung,
                    LogCategory::Stoerung, LogCategory::Abschaltung};
    return s;
}

// The skeleton is built here without telling observers; BuildStateSkeleton rebuilds it and
// announces SkeletonBuilt.
LiveState::LiveState(const Installation& installation, Observers& observers,
                     std::function<ClockText()> clock, std::function<bool()> panelOnline)
    : inst_(installation),
      observers_(observers),
      clock_(std::move(clock)),
      panelOnline_(std::move(panelOnline)) {
    tree_.BuildSkeleton();
}

void LiveState::BuildStateSkeleton() {
    tree_.BuildSkeleton();
    observers_.Notify([](LinkObserver& o) { o.SkeletonBuilt(); });
}

// After this, ColourOf answers White for every node until a telegram colours it again.
void LiveState::ResetColours() {
    colours_.clear();
    observers_.Notify([](LinkObserver& o) { o.ColoursReset(); });
}

void LiveState::SetEventLog(EventLogSettings s) { log_ = std::move(s); }

// Clears the duplicate filter and the count, so an address already logged is logged again and
// InspectionAlarmCount restarts at 1.
void LiveState::StartLogRun() {
    loggedAlarms_.clear();
    loggedAlarmEnds_.clear();
    alarmLogCount_ = 0;
}

// Observers hear only real changes; repeating the current state is silent.
void LiveState::SetPrinterOn(bool on) {
    if (printerOn_ == on) return;
    printerOn_ = on;
    observers_.Notify([on](LinkObserver& o) { o.PrinterStateChanged(on); });
}

Highlight LiveState::ColourOf(TreeKind tree, const std::string& nodeKey) const {
    auto it = colours_.find({tree, nodeKey});
    return it == colours_.end() ? Highlight::White : it->second;
}

// The count is taken after the change, so three fires give LangText(1127) + " (3)". Four of the
// captions have no space before the parenthesis.
void LiveState::Recaption(const char* category, Caption caption) {
    const std::string n = Dec(static_cast<long>(tree_.Count(category)));
    std::string text;
    switch (caption) {
        case Caption::Fire:
            text = LangText(1127) + " (" + n + ")";
            break;
        case Caption::InspectionAlarm:
            text = LangText(592) + "(" + n + ")";
            break;
        case Caption::Disablement:
            text = LangText(589) + " (" + n + ")";
            break;
        case Caption::GroupDisablement63:
            text = LangText(1125) + " (" + n + ")";
            break;
        case Caption::Inspection:
            text = LangText(1124) + " (" + n + ")";
            break;
        case Caption::Activation:
            text = LangText(596) + "(" + n + ")";
            break;
        case Caption::ElementFault:
            text = LangText(1129) + " (" + n + ")";
            break;
        case Caption::ElementFault93:
            text = LangText(590) + "(" + n + ")";
            break;
        case Caption::OtherFault:
            text = "Störungen (" + n + ")";
            break;
        case Caption::OtherFault93:
            text = LangText(602) + "(" + n + ")";
            break;
    }
    tree_.SetCaption(category, text);
    observers_.Notify([&](LinkObserver& o) { o.CaptionChanged(category, text); });
}

// A repeated come that tree_.Add rejects raises no EntryAdded, but the caption is still refreshed.
void LiveState::Add(const char* category, const std::string& key, const std::string& text, int icon,
                    Caption caption) {
    if (tree_.Add(category, key, text, icon)) {
        observers_.Notify([&](LinkObserver& o) { o.EntryAdded(category, key, text, icon); });
    }
    Recaption(category, caption);
}

void LiveState::Remove(const char* category, const std::string& key, Caption caption) {
    if (tree_.Remove(category, key)) {
        observers_.Notify([&](LinkObserver& o) { o.EntryRemoved(category, key); });
    }
    Recaption(category, caption);
}

// A node the installation lacks (nullopt) is skipped. Otherwise the colour is stored and announced
// even when unchanged.
void LiveState::Colour(TreeKind tree, const std::optional<std::string>& key, Highlight h) {
    if (!key) return;
    colours_[{tree, *key}] = h;
    observers_.Notify([&](LinkObserver& o) { o.ColourChanged(tree, *key, h); });
}

// Lines are dropped unless logging runs and the category is enabled. Without a clock, the time and
// date are empty.
void LiveState::Log(LogCategory c, const std::string& line) {
    if (!log_.running || !log_.categories.contains(c)) return;
    const ClockText now = clock_ ? clock_() : ClockText{};
    const std::string full = line + "\t" + now.time + "  " + now.date + "\n\n";
    observers_.Notify([&](LinkObserver& o) { o.EventLogLine(c, full); });
}

// Byte 7 is the telegram code; any code not listed is ignored.
void LiveState::Handle(std::span<const uint8_t> t) {
    switch (ByteAt(t, 7)) {
        case 0x63:
            GroupState(t);
            break;
        case 0x80:
            Fire(t, false);
            break;
        case 0x86:
            Fire(t, true);
            break;
        case 0x82:
            InspectionAlarm(t);
            break;
        case 0x83:
            Activation(t);
            break;
        case 0x91:
            Fault91(t);
            break;
        case 0x92:
            Fault92(t);
            break;
        case 0x93:
            Fault93(t);
            break;
        case 0x94:
            Fault9495(t, false);
            break;
        case 0x95:
            Fault9495(t, true);
            break;
        case 0x9D:
        case 0x9E:
            Fault9D9E(t);
            break;
        case 0xB2:
            Disablement(t);
            break;
        case 0xB3:
            Inspection(t);
            break;
        case 0xFF:
            GroupMark(t);
            break;
        default:
            break;
    }
}

// Shorthands of the telegram's numbers: GGG (display group, three digits), EEE, NNN, G.
namespace {
// Decoded telegram bytes shared by all handlers; state is byte 10.
struct Fields {
    int b8, b9, b10, b11, state, shownGroup;
    std::string ggg, eee, nnn, g;
};
// With groupBase 1, byte 8 = 5 and byte 9 = 17 give shownGroup 5, ggg "005", eee "017" and g "5".
// nnn pads byte 8 itself, without the base.
Fields Read(std::span<const uint8_t> t, int groupBase) {
    Fields f;
    f.b8 = ByteAt(t, 8);
    f.b9 = ByteAt(t, 9);
    f.b10 = ByteAt(t, 10);
    f.b11 = ByteAt(t, 11);
    f.state = f.b10;
    f.shownGroup = f.b8 + groupBase - 1;
    f.ggg = Pad3(f.shownGroup);
    f.eee = Pad3(f.b9);
    f.nnn = Pad3(f.b8);
    f.g = Dec(f.shownGroup);
    return f;
}
std::string OnOff(bool on) { return LangText(on ? 666 : 667); }
}  // namespace

// Only come and go count; any other state changes neither the tree nor the log. Code 0x86 only
// changes the log line's head.
void LiveState::Fire(std::span<const uint8_t> t, bool code86) {
    const Fields f = Read(t, inst_.GroupBase());
    if (f.state != kCome && f.state != kGo) return;
    const std::string addr = f.ggg + "/" + f.eee;
    if (f.state == kCome) {
        Add(category::kFires, "FE" + addr, addr, kIconFire, Caption::Fire);
    } else {
        Remove(category::kFires, "FE" + addr, Caption::Fire);
    }
    const std::string head = code86 ? LangText(643) + ": " : LangText(643) + " " + LangText(655);
    Log(LogCategory::Feueralarm, head + addr + " " + OnOff(f.state == kCome));
}

// The tree follows every come and go whatever the log settings; only the logging below is
// filtered.
void LiveState::InspectionAlarm(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    if (f.state != kCome && f.state != kGo) return;
    const std::string addr = f.ggg + "/" + f.eee;
    if (f.state == kCome) {
        Add(category::kInspectionAlarms, "IEA" + addr, addr, kIconInspectionAlarm,
            Caption::InspectionAlarm);
    } else {
        Remove(category::kInspectionAlarms, "IEA" + addr, Caption::InspectionAlarm);
    }
    // Returning here also leaves alarmLogCount_ unchanged, so the count covers logged comes only.
    if (!log_.running || !log_.categories.contains(LogCategory::Inspektionsalarm)) return;
    // With filtering on, each address is logged once as come and once as go until StartLogRun. A
    // second insert fails and ends the call.
    if (log_.filterDuplicates) {
        auto& seen = f.state == kCome ? loggedAlarms_ : loggedAlarmEnds_;
        if (!seen.insert(addr).second) return;
    }
    Log(LogCategory::Inspektionsalarm,
        LangText(652) + " " + LangText(655) + addr + " " + LangText(f.state == kCome ? 653 : 654));
    if (f.state == kCome) {
        ++alarmLogCount_;
        const long n = alarmLogCount_;
        observers_.Notify([n](LinkObserver& o) { o.InspectionAlarmCount(n); });
    }
}

// Byte 9 names the kind of object; any other value ends the call before the tree, colours or log
// are touched.
void LiveState::Activation(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    if (f.state != kCome && f.state != kGo) return;
    const bool on = f.state == kCome;
    const char* keyPrefix = nullptr;
    int logText = 0;
    switch (f.b9) {
        case 0xFE:
            keyPrefix = "SA";
            logText = 656;
            break;
        case 0xEA:
            keyPrefix = "SAT";
            logText = 658;
            break;
        case 0xEF:
            keyPrefix = "SAL";
            logText = 659;
            break;
        case 0xFD:
            keyPrefix = "AA";
            logText = 657;
            break;
        default:
            return;
    }
    const bool alarm = f.b9 == 0xFD;
    // The entry key uses the stored index, while the text and log use the shown number. With
    // ControlBase 0, index 4 is shown as 4.
    const int shown = f.b8 + (alarm ? inst_.AlarmBase() : inst_.ControlBase());
    const std::string objectText = alarm ? inst_.AlarmText(f.b8) : inst_.ControlText(f.b8);
    const char* cat = alarm ? category::kAlarmActivations : category::kControlActivations;
    const std::string key = keyPrefix + Dec(f.b8);
    if (on) {
        Add(cat, key, Pad3(shown) + " " + objectText, kIconActivation, Caption::Activation);
    } else {
        Remove(cat, key, Caption::Activation);
    }
    Colour(alarm ? TreeKind::Alarms : TreeKind::Controls,
           alarm ? inst_.AlarmNodeKey(f.b8) : inst_.ControlNodeKey(f.b8),
           on ? Highlight::Red : Highlight::White);
    Log(LogCategory::Ausloesung,
        LangText(logText) + " " + Dec(shown) + " " + objectText + " " + LangText(on ? 660 : 661));
}

// The order of the checks matters. 0xBF sets the printer on only while the panel is not online.
// When online, 0xBF falls through to an element fault with the "Drucker" text.
void LiveState::Fault91(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const bool come = f.state == kCome, go = f.state == kGo;
    if (f.b9 == 0xBF && !panelOnline_()) {
        SetPrinterOn(true);
        return;
    }
    // Byte 9 = 0 only marks the group node magenta and adds no entry.
    if (f.b9 == 0x00) {
        Colour(TreeKind::Groups, inst_.GroupNodeKey(f.b8), Highlight::Magenta);
        return;
    }
    // Connection faults of another computer or a remote unit are keyed by the unshifted byte 8, so
    // the two kinds never share a key.
    if (f.b9 == 0xBB || f.b9 == 0xBE) {
        const bool foreign = f.b9 == 0xBB;
        const std::string key = (foreign ? "SSFR" : "SSFB") + f.nnn;
        if (come) {
            Add(category::kOtherFaults, key,
                (foreign ? "Fremdrechner " : "Fernbedienung ") + f.nnn + " Info:Verbindungsstörung",
                kIconFault, Caption::OtherFault);
        } else if (go) {
            Remove(category::kOtherFaults, key, Caption::OtherFault);
        }
        return;
    }
    // Every remaining fault is keyed by address, whatever the text chosen below.
    const std::string key = "SE" + f.ggg + "/" + f.eee;
    if (come) {
        std::string text;
        switch (f.b9) {
            case 0xF1:
                text = "Linienrechner: " + f.ggg;
                break;
            case 0xF8:
                text = "ÜE: " + f.ggg;
                break;
            case 0xFC:
                text = "Anzeige: " + f.ggg;
                break;
            case 0xFE:
                // Byte 8 counts devices here, so with groupBase 1 and ControlBase 0, byte 8 = 3
                // names control 002.
                text = "Steuerung: " + Pad3(inst_.ControlBase() + f.shownGroup - 1);
                break;
            case 0xBF:
                text = "Drucker: " + f.ggg;
                break;
            case 0xFD:
                text = "Alarmierung: " + Pad3(inst_.AlarmBase() + f.shownGroup - 1);
                break;
            default:
                text = f.ggg + "/" + f.eee;
                break;
        }
        Add(category::kElementFaults, key, text, kIconFault, Caption::ElementFault);
    } else if (go) {
        Remove(category::kElementFaults, key, Caption::ElementFault);
    }
}

// The alarm or control node turns magenta on come and back to white on any other state. The entry,
// however, changes only on come or go.
void LiveState::Fault92(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const Highlight h = f.state == kCome ? Highlight::Magenta : Highlight::White;
    if (f.b9 == 0xFD) Colour(TreeKind::Alarms, inst_.AlarmNodeKey(f.b8), h);
    if (f.b9 == 0xFE) Colour(TreeKind::Controls, inst_.ControlNodeKey(f.b8), h);
    const std::string addr = f.ggg + "/" + f.eee;
    if (f.state == kCome) {
        Add(category::kElementFaults, "SE" + addr, addr, kIconFault, Caption::ElementFault);
    } else if (f.state == kGo) {
        Remove(category::kElementFaults, "SE" + addr, Caption::ElementFault);
    }
}

void LiveState::Fault93(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const bool come = f.state == kCome, go = f.state == kGo;
    if (!come && !go) return;
    // The panel itself (byte 8 = 1, byte 9 = 0xBA) reports a battery failure here.
    if (f.b8 == 1 && f.b9 == 0xBA) {
        // Its own key: nothing else in the tree is keyed so.
        const std::string key = "SSBA001";
        if (come) {
            Add(category::kOtherFaults, key, "Batterieausfall Zentrale", kIconFault,
                Caption::OtherFault93);
        } else {
            Remove(category::kOtherFaults, key, Caption::OtherFault93);
        }
        return;
    }
    // These three go to the kOther category through tree_ directly, so no caption is recomputed
    // for it.
    if (f.b9 == 0xBB || f.b9 == 0xB8 || f.b9 == 0xBE) {
        const int textNo = f.b9 == 0xBB ? 662 : f.b9 == 0xB8 ? 663 : 669;
        const std::string key = "SS" + f.nnn;
        if (come) {
            const std::string text = LangText(textNo) + " " + f.nnn + " " + LangText(668);
            if (tree_.Add(category::kOther, key, text, kIconFault)) {
                observers_.Notify([&](LinkObserver& o) {
                    o.EntryAdded(category::kOther, key, text, kIconFault);
                });
            }
        } else if (tree_.Remove(category::kOther, key)) {
            observers_.Notify([&](LinkObserver& o) { o.EntryRemoved(category::kOther, key); });
        }
        return;
    }
    // The key uses the raw bytes unpadded: byte 8 = 3 and byte 9 = 12 give "ES3/12". The text uses
    // the shown group.
    const std::string key = "ES" + Dec(f.b8) + "/" + Dec(f.b9);
    if (come) {
        Add(category::kElementFaults, key, f.g + "/" + Dec(f.b9) + " " + LangText(670), kIconFault,
            Caption::ElementFault93);
    } else {
        Remove(category::kElementFaults, key, Caption::ElementFault93);
    }
    Log(LogCategory::Stoerung, LangText(664) + " " + f.g + "/" + Dec(f.b9) + " " + OnOff(come));
}

void LiveState::Fault9495(std::span<const uint8_t> t, bool earth) {
    const Fields f = Read(t, inst_.GroupBase());
    if (f.b8 != 1 || f.b9 != 0xBA) return;
    const std::string key = earth ? "SSER001" : "SSLA001";
    if (f.state == kCome) {
        Add(category::kOtherFaults, key, earth ? "Erdschluß Zentrale" : "Ladungsausfall Zentrale",
            kIconFault, Caption::OtherFault);
    } else if (f.state == kGo) {
        Remove(category::kOtherFaults, key, Caption::OtherFault);
    }
}

// Only logged; byte 10 and byte 11 give the second group and element. Code 0x9D is reported as on,
// 0x9E as off. With groupBase 1, bytes 2, 5, 3, 7 read "2/5 - 3/7".
void LiveState::Fault9D9E(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const int otherGroup = f.b10 + inst_.GroupBase() - 1;
    Log(LogCategory::Stoerung, LangText(1182) + " " + f.g + "/" + Dec(f.b9) + " - " +
                                   Dec(otherGroup) + "/" + Dec(f.b11) + " " +
                                   OnOff(ByteAt(t, 7) == 0x9D));
}

void LiveState::Disablement(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const bool off = f.state == kOffState, on = f.state == kOnState;
    // This branch switches on come/go (0x01/0xFF), unlike the rest of the method, which uses
    // off/on (0xFE/0x02).
    if (f.b9 == 0xBB) {
        // An external computer; keyed apart from the printer of the same number, which
        // shares the category.
        const std::string key = "ASoFR" + f.nnn;
        if (f.state == kCome) {
            Add(category::kOtherDisablements, key, "Fremdrechner " + f.nnn, kIconFault,
                Caption::Disablement);
        } else if (f.state == kGo) {
            Remove(category::kOtherDisablements, key, Caption::Disablement);
        }
        return;
    }
    if (!off && !on) return;
    const std::string onOff = OnOff(off);
    // An element needs a nonzero group byte and an element from 1 to 127. With groupBase 1, bytes
    // 5 and 17 give key "EA5017" and text "5/017".
    if (f.b8 != 0 && f.b9 >= 1 && f.b9 <= 127) {
        Colour(TreeKind::Installation, inst_.ElementNodeKey(f.shownGroup, f.b9),
               off ? Highlight::Blue : Highlight::White);
        const std::string key = "EA" + f.g + f.eee;
        if (off) {
            Add(category::kElementDisablements, key, f.g + "/" + f.eee, kIconDisablement,
                Caption::Disablement);
        } else {
            Remove(category::kElementDisablements, key, Caption::Disablement);
        }
        Log(LogCategory::Abschaltung,
            LangText(671) + " " + LangText(655) + f.g + "/" + f.eee + " " + onOff);
        return;
    }
    // The printer flag follows the panel's state: 0x02 sets it on, 0xFE sets it off.
    if (f.b9 == 0xBF) {
        SetPrinterOn(on);
        const std::string key = "ASo" + f.nnn;
        if (off) {
            Add(category::kOtherDisablements, key, "Drucker" + f.nnn, kIconDisablement,
                Caption::Disablement);
        } else {
            Remove(category::kOtherDisablements, key, Caption::Disablement);
        }
        return;
    }
    if (f.b9 == 0x00) {
        Colour(TreeKind::Groups, inst_.GroupNodeKey(f.b8),
               off ? Highlight::Blue : Highlight::White);
        if (off) {
            Add(category::kGroupDisablements, "AM" + f.ggg, f.ggg, kIconDisablement,
                Caption::Disablement);
        } else {
            Remove(category::kGroupDisablements, "AM" + f.ggg, Caption::Disablement);
        }
        // A group is named "Meldergruppe" (238), not "Melder" (655) as its elements are.
        Log(LogCategory::Abschaltung,
            LangText(671) + " " + LangText(238) + " " + f.ggg + " " + onOff);
        return;
    }
    // 0xEC changes the entry and the colour like other controls, but the switch below leaves it
    // unlogged.
    const bool control = f.b9 == 0xFE || f.b9 == 0xEA || f.b9 == 0xEF || f.b9 == 0xEC;
    const bool alarm = f.b9 == 0xFD;
    if (!control && !alarm) return;
    const int shown = f.b8 + (alarm ? inst_.AlarmBase() : inst_.ControlBase());
    const std::string objectText = alarm ? inst_.AlarmText(f.b8) : inst_.ControlText(f.b8);
    const char* cat = alarm ? category::kAlarmDisablements : category::kControlDisablements;
    const std::string key = (alarm ? "AA" : "AS") + Dec(f.b8);
    Colour(alarm ? TreeKind::Alarms : TreeKind::Controls,
           alarm ? inst_.AlarmNodeKey(f.b8) : inst_.ControlNodeKey(f.b8),
           off ? Highlight::Blue : Highlight::White);
    if (off) {
        Add(cat, key, Pad3(shown) + " " + objectText, kIconDisablement, Caption::Disablement);
    } else {
        Remove(cat, key, Caption::Disablement);
    }
    int kindText = 0;
    switch (f.b9) {
        case 0xFE:
            kindText = 571;
            break;
        case 0xEF:
            kindText = 578;
            break;
        case 0xEA:
            kindText = 580;
            break;
        case 0xFD:
            kindText = 572;
            break;
        default:
            return;  // 0xEC is not logged
    }
    Log(LogCategory::Abschaltung,
        LangText(671) + " " + LangText(kindText) + ": " + Dec(shown) + " " + onOff);
}

// Only 0x02 (on, yellow) and 0xFE (off, white) count. Byte 9 = 0 means the whole group; any other
// value means one element.
void LiveState::Inspection(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const bool on = f.state == kOnState;
    if (!on && f.state != kOffState) return;
    const Highlight h = on ? Highlight::Yellow : Highlight::White;
    if (f.b9 == 0) {
        Colour(TreeKind::Groups, inst_.GroupNodeKey(f.b8), h);
        if (on) {
            Add(category::kGroupInspections, "IM" + f.ggg, f.ggg, kIconInspection,
                Caption::Inspection);
        } else {
            Remove(category::kGroupInspections, "IM" + f.ggg, Caption::Inspection);
        }
        return;
    }
    Colour(TreeKind::Installation, inst_.ElementNodeKey(f.shownGroup, f.b9), h);
    const std::string key = "IE" + f.ggg + f.eee;
    if (on) {
        Add(category::kElementInspections, key, f.ggg + "/" + f.eee, kIconInspection,
            Caption::Inspection);
    } else {
        Remove(category::kElementInspections, key, Caption::Inspection);
    }
}

// Byte 10 is the group's status. 0x11 marks inspection, and 0x12 or 0x13 colour blue without
// adding an entry. 0x00 whites the node and removes both the inspection entry and the disablement
// entry.
void LiveState::GroupState(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    const auto node = inst_.GroupNodeKey(f.b8);
    switch (f.b10) {
        case 0x11:
            Colour(TreeKind::Groups, node, Highlight::Yellow);
            Add(category::kGroupInspections, "IM" + f.ggg, f.ggg, kIconInspection,
                Caption::Inspection);
            break;
        case 0x12:
        case 0x13:
            Colour(TreeKind::Groups, node, Highlight::Blue);
            // Only the caption is refreshed, using the group-disablement wording.
            Recaption(category::kGroupDisablements, Caption::GroupDisablement63);
            break;
        case 0x00:
            Colour(TreeKind::Groups, node, Highlight::White);
            Remove(category::kGroupInspections, "IM" + f.ggg, Caption::Inspection);
            Remove(category::kGroupDisablements, "AM" + f.ggg, Caption::GroupDisablement63);
            break;
        default:
            break;
    }
}

// Come colours the group magenta and go restores white; any other state leaves it as it is.
void LiveState::GroupMark(std::span<const uint8_t> t) {
    const Fields f = Read(t, inst_.GroupBase());
    if (f.state == kCome) Colour(TreeKind::Groups, inst_.GroupNodeKey(f.b8), Highlight::Magenta);
    if (f.state == kGo) Colour(TreeKind::Groups, inst_.GroupNodeKey(f.b8), Highlight::White);
}

}  // namespace merlux::link
