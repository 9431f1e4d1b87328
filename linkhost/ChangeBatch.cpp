/*
 * Queues each observer, sink and tap call as a closure over copies of its arguments and runs them
 * in order when Deliver is called. Most notifications append a new entry. Activity and
 * QueueCountShown remember the index of their entry and overwrite it, so a batch holds at most one
 * of each, at the position of its first call. Deliver swaps the queue out and clears both indices
 * before running anything, so calls made during delivery start a fresh batch.
 */
#include "linkhost/ChangeBatch.h"

#include <utility>

namespace merlux::linkhost {

using link::LinkObserver;

void ChangeBatch::Deliver() {
    std::vector<std::function<void()>> now;
    // After the swap pending_ is empty while the closures run, so a notification that re-enters
    // the batch lands in the next batch instead of in the vector being iterated.
    now.swap(pending_);
    // The slot indices point into the old vector; left set, a later TellLatest would write to an
    // index past the end of the new pending_.
    activitySlot_.reset();
    queueCountSlot_.reset();
    for (auto& f : now) f();
}

void ChangeBatch::Tell(std::function<void(LinkObserver&)> f) {
    // The closure reads observers_ only when it runs, so the observers told are those subscribed
    // at Deliver, not at this call.
    pending_.push_back([this, f = std::move(f)] { observers_.Notify(f); });
}

// Example: Activity(1,2), Message, Activity(3,4) before one delivery leave two entries,
// Activity(3,4) at index 0 and then Message. The latest value keeps the first call's position.
void ChangeBatch::TellLatest(std::optional<size_t>& slot, std::function<void(LinkObserver&)> f) {
    auto call = [this, f = std::move(f)] { observers_.Notify(f); };
    if (slot) {
        pending_[*slot] = std::move(call);
    } else {
        slot = pending_.size();
        pending_.push_back(std::move(call));
    }
}

void ChangeBatch::LinkStateChanged(link::LinkState s) {
    Tell([s](LinkObserver& o) { o.LinkStateChanged(s); });
}
void ChangeBatch::Message(const std::string& text) {
    // Strings are captured by value, so each closure owns its text until delivery.
    Tell([text](LinkObserver& o) { o.Message(text); });
}
void ChangeBatch::PortOpenFailed(const std::string& reason) {
    Tell([reason](LinkObserver& o) { o.PortOpenFailed(reason); });
}
void ChangeBatch::TrafficConfirmed() {
    Tell([](LinkObserver& o) { o.TrafficConfirmed(); });
}
void ChangeBatch::Activity(int trayPicture, int activityBar) {
    TellLatest(activitySlot_, [trayPicture, activityBar](LinkObserver& o) {
        o.Activity(trayPicture, activityBar);
    });
}
void ChangeBatch::TelegramSent(std::span<const uint8_t> t) {
    // The span only views the caller's bytes, so they are copied into the closure to outlive this
    // call.
    Tell([b = link::Bytes(t.begin(), t.end())](LinkObserver& o) { o.TelegramSent(b); });
}
void ChangeBatch::TelegramReceived(std::span<const uint8_t> t) {
    Tell([b = link::Bytes(t.begin(), t.end())](LinkObserver& o) { o.TelegramReceived(b); });
}
void ChangeBatch::QueueCountShown(size_t n) {
    TellLatest(queueCountSlot_, [n](LinkObserver& o) { o.QueueCountShown(n); });
}
void ChangeBatch::InitWindowChanged(const link::InitWindowState& s) {
    Tell([s](LinkObserver& o) { o.InitWindowChanged(s); });
}
void ChangeBatch::ValueChanged(link::PanelValue v, int index) {
    Tell([v, index](LinkObserver& o) { o.ValueChanged(v, index); });
}
void ChangeBatch::FileMismatch(const link::FileMismatchNotice& n) {
    Tell([n](LinkObserver& o) { o.FileMismatch(n); });
}
void ChangeBatch::ElementState(const std::string& address, const std::string& state) {
    Tell([address, state](LinkObserver& o) { o.ElementState(address, state); });
}
void ChangeBatch::GroupAlarmCount(int groupIndex, long count) {
    Tell([groupIndex, count](LinkObserver& o) { o.GroupAlarmCount(groupIndex, count); });
}
void ChangeBatch::CustomerTextRead(const std::string& part1, const std::string& part2) {
    Tell([part1, part2](LinkObserver& o) { o.CustomerTextRead(part1, part2); });
}
void ChangeBatch::EventMemoryStart(long events) {
    Tell([events](LinkObserver& o) { o.EventMemoryStart(events); });
}
void ChangeBatch::EventMemoryText(const std::string& append, long progress) {
    Tell([append, progress](LinkObserver& o) { o.EventMemoryText(append, progress); });
}
void ChangeBatch::EventMemoryEnd(const std::string& append) {
    Tell([append](LinkObserver& o) { o.EventMemoryEnd(append); });
}
void ChangeBatch::PrinterText(const std::string& append) {
    Tell([append](LinkObserver& o) { o.PrinterText(append); });
}
void ChangeBatch::PrinterCaptureCleared() {
    Tell([](LinkObserver& o) { o.PrinterCaptureCleared(); });
}
void ChangeBatch::ControlsSwitchAllAnswer(uint8_t state) {
    Tell([state](LinkObserver& o) { o.ControlsSwitchAllAnswer(state); });
}
void ChangeBatch::SkeletonBuilt() {
    Tell([](LinkObserver& o) { o.SkeletonBuilt(); });
}
void ChangeBatch::EntryAdded(const std::string& category, const std::string& key,
                             const std::string& text, int icon) {
    Tell([category, key, text, icon](LinkObserver& o) { o.EntryAdded(category, key, text, icon); });
}
void ChangeBatch::EntryRemoved(const std::string& category, const std::string& key) {
    Tell([category, key](LinkObserver& o) { o.EntryRemoved(category, key); });
}
void ChangeBatch::CaptionChanged(const std::string& category, const std::string& text) {
    Tell([category, text](LinkObserver& o) { o.CaptionChanged(category, text); });
}
void ChangeBatch::ColoursReset() {
    Tell([](LinkObserver& o) { o.ColoursReset(); });
}
void ChangeBatch::ColourChanged(link::TreeKind tree, const std::string& key, link::Highlight h) {
    Tell([tree, key, h](LinkObserver& o) { o.ColourChanged(tree, key, h); });
}
void ChangeBatch::PrinterStateChanged(bool on) {
    Tell([on](LinkObserver& o) { o.PrinterStateChanged(on); });
}
void ChangeBatch::EventLogLine(link::LogCategory c, const std::string& line) {
    Tell([c, line](LinkObserver& o) { o.EventLogLine(c, line); });
}
void ChangeBatch::InspectionAlarmCount(long n) {
    Tell([n](LinkObserver& o) { o.InspectionAlarmCount(n); });
}

void ChangeBatch::ServiceTelegramArrived(link::ServiceTelegram kind, std::span<const uint8_t> t) {
    // With no sink at call time nothing is queued. The sink is tested again when the closure runs
    // because SetServiceSink may have replaced or cleared it in between.
    if (!sink_) return;
    pending_.push_back([this, kind, b = link::Bytes(t.begin(), t.end())] {
        if (sink_) sink_->ServiceTelegramArrived(kind, b);
    });
}

// Without a tap the line's bytes (a poll every few milliseconds) are not kept at all.
void ChangeBatch::Received(std::span<const uint8_t> bytes) {
    if (!tap_) return;
    // As with the sink, the tap is tested both now and at delivery, and the closure calls
    // whichever tap is set then.
    pending_.push_back([this, b = link::Bytes(bytes.begin(), bytes.end())] {
        if (tap_) tap_->Received(b);
    });
}

// Mirrors Received for the bytes written to the line.
void ChangeBatch::Written(std::span<const uint8_t> bytes) {
    if (!tap_) return;
    pending_.push_back([this, b = link::Bytes(bytes.begin(), bytes.end())] {
        if (tap_) tap_->Written(b);
    });
}

}  // namespace merlux::linkhost
