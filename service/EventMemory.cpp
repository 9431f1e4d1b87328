// The event-memory reading.
#include "service/EventMemory.h"

#include <algorithm>

#include "base/LangText.h"

namespace merlux::service {

EventMemoryReader::EventMemoryReader(link::PanelLink& link, std::function<link::ClockText()> clock)
    : link_(link), clock_(std::move(clock)) {
    link_.Subscribe(this);
}

EventMemoryReader::~EventMemoryReader() { link_.Unsubscribe(this); }

EventMemoryReader::StartResult EventMemoryReader::Start(const std::string& project) {
    if (project.empty()) return StartResult::NoProject;
    project_ = project;
    text_.clear();
    events_ = 0;
    progress_ = 0;
    if (!link_.PortOpen()) return StartResult::PortClosed;
    link_.Send(link::EventMemoryRead());
    return StartResult::Requested;
}

std::string EventMemoryReader::ProposedFileName(const std::string& dateText) const {
    return LangText(619) + " " + project_ + " " + dateText + ".rtf";
}

void EventMemoryReader::Append(const std::string& piece) {
    if (text_.size() + piece.size() > kEventTextLimitBytes) return;
    text_ += piece;
    if (onAppend) onAppend(piece);
}

void EventMemoryReader::EventMemoryStart(long events) {
    events_ = events;
    progress_ = 0;
    reading_ = true;
    const link::ClockText now = clock_ ? clock_() : link::ClockText{};
    if (onStateChanged) onStateChanged();
    Append(LangText(1176) + " " + project_ + "  " + LangText(1177) + " " + now.date + "  " +
           now.time + "\r\n" + LangText(1178) + " " + std::to_string(events) + "\r\n");
}

void EventMemoryReader::EventMemoryText(const std::string& append, long progress) {
    // A panel that announces fewer events than it sends must not push the bar beyond its end.
    if (progress >= 0) progress_ = std::min(progress, ProgressMaximum());
    Append(append);
}

void EventMemoryReader::EventMemoryEnd(const std::string& append) {
    reading_ = false;
    progress_ = ProgressMaximum();
    Append(append);
    if (onStateChanged) onStateChanged();
}

}  // namespace merlux::service
