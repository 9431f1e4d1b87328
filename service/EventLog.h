// The event log (FrmInspektion): while it runs, the live state writes one line per event of
// a ticked category; the log keeps them, counts the logged inspection alarms and is saved
// as RTF.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "link/PanelLink.h"

namespace merlux::service {

inline constexpr size_t kEventLogLimitBytes = 16u << 20;

// The check boxes of the frame "Protokollieren" with their captions.
struct EventLogCategory {
    link::LogCategory category;
    int caption;
};
inline constexpr EventLogCategory kEventLogCategories[] = {
    {link::LogCategory::Inspektionsalarm, 641}, {link::LogCategory::Feueralarm, 643},
    {link::LogCategory::Ausloesung, 644},       {link::LogCategory::Stoerung, 645},
    {link::LogCategory::Abschaltung, 646},
};

class EventLog : public link::LinkObserver {
  public:
    explicit EventLog(link::PanelLink& link);
    // Closing ends the logging.
    ~EventLog() override;
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void SetCategory(link::LogCategory c, bool on);
    bool Category(link::LogCategory c) const { return categories_.contains(c); }
    void SetFilterDuplicates(bool on);
    bool FilterDuplicates() const { return filterDuplicates_; }

    // "Protokoll starten": a new run (the inspection alarms already seen are forgotten).
    void Start();
    bool Running() const { return running_; }
    // "Löschen".
    void Clear();

    const std::string& Text() const { return text_; }
    long AlarmCount() const { return alarmCount_; }

    std::function<void(const std::string&)> onLine;
    std::function<void(long)> onAlarmCount;

    void EventLogLine(link::LogCategory, const std::string& line) override;
    void InspectionAlarmCount(long n) override;

  private:
    void Apply();

    link::PanelLink& link_;
    std::set<link::LogCategory> categories_;
    bool filterDuplicates_ = false;
    bool running_ = false;
    std::string text_;
    long alarmCount_ = 0;
};

}  // namespace merlux::service
