// What the link tells a window, gathered while the engine runs on the link thread and told
// on the window's own thread in one go: the batch stands between the engine and the
// window's observers, service sink and wire tap, as all three. Notifications keep their
// order; the activity indicator and the queue count keep only their latest value.
//
// Not thread-safe by itself: the engine lock of LinkThread guards it (the engine fills it
// while holding the lock; Deliver() is called holding the lock, so that what the observers
// read of the engine then is the latest state).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "link/LinkObserver.h"
#include "link/Observers.h"
#include "link/Telegram.h"

namespace merlux::linkhost {

class ChangeBatch : public link::LinkEvents,
                    public link::LinkObserver,
                    public link::ServiceTelegramSink,
                    public link::WireTap {
  public:
    // link::LinkEvents: the far side, told at Deliver().
    void Subscribe(link::LinkObserver* o) override { observers_.Add(o); }
    void Unsubscribe(link::LinkObserver* o) override { observers_.Remove(o); }
    void SetServiceSink(link::ServiceTelegramSink* sink) override { sink_ = sink; }
    void SetWireTap(link::WireTap* tap) override { tap_ = tap; }

    bool Empty() const { return pending_.empty(); }
    // Tells the far side everything gathered since the last delivery, in order.
    void Deliver();

    // link::LinkObserver
    void LinkStateChanged(link::LinkState s) override;
    void Message(const std::string& text) override;
    void PortOpenFailed(const std::string& reason) override;
    void TrafficConfirmed() override;
    void Activity(int trayPicture, int activityBar) override;
    void TelegramSent(std::span<const uint8_t> t) override;
    void TelegramReceived(std::span<const uint8_t> t) override;
    void QueueCountShown(size_t n) override;
    void InitWindowChanged(const link::InitWindowState& s) override;
    void ValueChanged(link::PanelValue v, int index) override;
    void FileMismatch(const link::FileMismatchNotice& n) override;
    void ElementState(const std::string& address, const std::string& state) override;
    void GroupAlarmCount(int groupIndex, long count) override;
    void CustomerTextRead(const std::string& part1, const std::string& part2) override;
    void EventMemoryStart(long events) override;
    void EventMemoryText(const std::string& append, long progress) override;
    void EventMemoryEnd(const std::string& append) override;
    void PrinterText(const std::string& append) override;
    void PrinterCaptureCleared() override;
    void ControlsSwitchAllAnswer(uint8_t state) override;
    void SkeletonBuilt() override;
    void EntryAdded(const std::string& category, const std::string& key, const std::string& text,
                    int icon) override;
    void EntryRemoved(const std::string& category, const std::string& key) override;
    void CaptionChanged(const std::string& category, const std::string& text) override;
    void ColoursReset() override;
    void ColourChanged(link::TreeKind tree, const std::string& key, link::Highlight h) override;
    void PrinterStateChanged(bool on) override;
    void EventLogLine(link::LogCategory c, const std::string& line) override;
    void InspectionAlarmCount(long n) override;
    // link::ServiceTelegramSink
    void ServiceTelegramArrived(link::ServiceTelegram kind, std::span<const uint8_t> t) override;
    // link::WireTap
    void Received(std::span<const uint8_t> bytes) override;
    void Written(std::span<const uint8_t> bytes) override;

  private:
    // One notification for every observer of the far side.
    void Tell(std::function<void(link::LinkObserver&)> f);
    // One that only its latest value matters for: it overwrites its earlier one in place.
    void TellLatest(std::optional<size_t>& slot, std::function<void(link::LinkObserver&)> f);

    std::vector<std::function<void()>> pending_;
    std::optional<size_t> activitySlot_, queueCountSlot_;
    link::Observers observers_;
    link::ServiceTelegramSink* sink_ = nullptr;
    link::WireTap* tap_ = nullptr;
};

}  // namespace merlux::linkhost
