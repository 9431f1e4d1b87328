// The event log.
#include "service/EventLog.h"

namespace merlux::service {

EventLog::EventLog(link::PanelLink& link) : link_(link) { link_.Subscribe(this); }

EventLog::~EventLog() {
    link_.SetEventLog({});
    link_.Unsubscribe(this);
}

void EventLog::Apply() {
    link::EventLogSettings s;
    s.running = running_;
    s.filterDuplicates = filterDuplicates_;
    s.categories = categories_;
    link_.SetEventLog(std::move(s));
}

void EventLog::SetCategory(link::LogCategory c, bool on) {
    if (on) {
        categories_.insert(c);
    } else {
        categories_.erase(c);
    }
    Apply();
}

void EventLog::SetFilterDuplicates(bool on) {
    filterDuplicates_ = on;
    Apply();
}

void EventLog::Start() {
    running_ = true;
    alarmCount_ = 0;
    link_.Live().StartLogRun();
    Apply();
    if (onAlarmCount) onAlarmCount(alarmCount_);
}

void EventLog::Clear() { text_.clear(); }

void EventLog::EventLogLine(link::LogCategory, const std::string& line) {
    if (!running_ || text_.size() + line.size() > kEventLogLimitBytes) return;
    text_ += line;
    if (onLine) onLine(line);
}

void EventLog::InspectionAlarmCount(long n) {
    if (!running_) return;
    alarmCount_ = n;
    if (onAlarmCount) onAlarmCount(n);
}

}  // namespace merlux::service
