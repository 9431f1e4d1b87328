// The live state of the installation while a panel is connected: the state overview tree,
// the highlight colours of the four overview trees, the printer state and the event-log
// lines, all fed by the panel's state telegrams.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "link/Installation.h"
#include "link/Observers.h"
#include "link/StateTree.h"

namespace merlux::link {

// The event log's switches (its window owns them; the monitor turns everything on).
struct EventLogSettings {
    bool running = false;
    bool filterDuplicates = false;
    std::set<LogCategory> categories;
    static EventLogSettings AllOn();
};

class LiveState {
  public:
    LiveState(const Installation& installation, Observers& observers,
              std::function<ClockText()> clock, std::function<bool()> panelOnline);

    // Empty skeleton (at connect and when a file is opened).
    void BuildStateSkeleton();
    // Every highlight back to its connect colour.
    void ResetColours();

    // One handler per state telegram code (0x63, 0x80, 0x82, 0x83, 0x86, 0x91 to 0x95,
    // 0x9D, 0x9E, 0xB2, 0xB3, 0xFF); other codes are ignored.
    void Handle(std::span<const uint8_t> telegram);

    void SetEventLog(EventLogSettings s);
    // A new log run: forgets the elements already logged and the alarm count.
    void StartLogRun();

    const StateTree& Tree() const { return tree_; }
    bool PrinterOn() const { return printerOn_; }
    void SetPrinterOn(bool on);
    // Current highlight of a node (White when never changed since the reset).
    Highlight ColourOf(TreeKind tree, const std::string& nodeKey) const;
    long InspectionAlarmLogCount() const { return alarmLogCount_; }

  private:
    enum class Caption {
        Fire,
        InspectionAlarm,
        Disablement,
        GroupDisablement63,
        Inspection,
        Activation,
        ElementFault,
        ElementFault93,
        OtherFault,
        OtherFault93,
    };
    void Add(const char* category, const std::string& key, const std::string& text, int icon,
             Caption caption);
    void Remove(const char* category, const std::string& key, Caption caption);
    void Recaption(const char* category, Caption caption);
    void Colour(TreeKind tree, const std::optional<std::string>& key, Highlight h);
    void Log(LogCategory c, const std::string& line);

    void Fire(std::span<const uint8_t> t, bool code86);
    void InspectionAlarm(std::span<const uint8_t> t);
    void Activation(std::span<const uint8_t> t);
    void Fault91(std::span<const uint8_t> t);
    void Fault92(std::span<const uint8_t> t);
    void Fault93(std::span<const uint8_t> t);
    void Fault9495(std::span<const uint8_t> t, bool earth);
    void Fault9D9E(std::span<const uint8_t> t);
    void Disablement(std::span<const uint8_t> t);
    void Inspection(std::span<const uint8_t> t);
    void GroupState(std::span<const uint8_t> t);
    void GroupMark(std::span<const uint8_t> t);

    const Installation& inst_;
    Observers& observers_;
    std::function<ClockText()> clock_;
    std::function<bool()> panelOnline_;
    StateTree tree_;
    std::map<std::pair<TreeKind, std::string>, Highlight> colours_;
    bool printerOn_ = true;
    EventLogSettings log_;
    std::set<std::string> loggedAlarms_, loggedAlarmEnds_;
    long alarmLogCount_ = 0;
};

}  // namespace merlux::link
