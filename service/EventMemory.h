// Reading the panel's event memory over the link (FrmEreignis): "Start" asks for it, the
// panel's F5 answers grow the event text (head with project, date, time and event count,
// one record per event, end line), the progress follows the events, and closing offers
// saving once.
#pragma once

#include <functional>
#include <string>

#include "link/PanelLink.h"

namespace merlux::service {

// The event text stops growing beyond this (a memory of 65535 events is far below it).
inline constexpr size_t kEventTextLimitBytes = 32u << 20;

class EventMemoryReader : public link::LinkObserver {
  public:
    // `clock`: time of day and date for the head line.
    EventMemoryReader(link::PanelLink& link, std::function<link::ClockText()> clock);
    ~EventMemoryReader() override;
    EventMemoryReader(const EventMemoryReader&) = delete;
    EventMemoryReader& operator=(const EventMemoryReader&) = delete;

    enum class StartResult { NoProject, PortClosed, Requested };
    // Empty project: nothing happens (the window shows text 625). Otherwise the text is
    // emptied and the request queued when the link's port is open.
    StartResult Start(const std::string& project);

    const std::string& Text() const { return text_; }
    long Events() const { return events_; }
    long ProgressMaximum() const { return 100 * events_; }
    long Progress() const { return progress_; }
    bool Reading() const { return reading_; }

    // Closing: ask once whether to save a text that was never offered.
    bool AskOnClose() const { return !text_.empty() && !offered_; }
    void MarkOffered() { offered_ = true; }
    // Text 619, the project designation, the date and ".rtf".
    std::string ProposedFileName(const std::string& dateText) const;

    // Called with each appended piece (the view appends, the caret stays at the end).
    std::function<void(const std::string&)> onAppend;
    // Called when the reading starts or ends (busy pointer, progress maximum).
    std::function<void()> onStateChanged;

    // LinkObserver
    void EventMemoryStart(long events) override;
    void EventMemoryText(const std::string& append, long progress) override;
    void EventMemoryEnd(const std::string& append) override;

  private:
    void Append(const std::string& piece);

    link::PanelLink& link_;
    std::function<link::ClockText()> clock_;
    std::string project_;
    std::string text_;
    long events_ = 0;
    long progress_ = 0;
    bool reading_ = false;
    bool offered_ = false;
};

}  // namespace merlux::service
