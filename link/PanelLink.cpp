/*
 * Runs the serial link to a panel: a byte-level receive routine, a poll/want-line/grant handshake
 * for sending, a queue of sequence-stamped telegrams, three host timers and the connect/disconnect
 * sequence. Incoming bytes are either control bytes or part of a telegram whose first byte gives
 * its length; a complete telegram is checksum-tested, answered with ACK or NAK and, for mid and
 * long lengths, dispatched. The link state is derived from flags rather than stored, and
 * AnnounceState runs after every byte and timer event so observers hear each change once.
 * LiveState reads the host clock and the online flag through lambdas.
 */
#include "link/PanelLink.h"

#include "base/LangText.h"

namespace merlux::link {

// Gives each value's text name; a value outside the enum gives an empty string, as in the three
// functions below.
const char* LinkStateName(LinkState s) {
    switch (s) {
        case LinkState::Closed:
            return "closed";
        case LinkState::Open:
            return "open";
        case LinkState::Online:
            return "online";
        case LinkState::Stalled:
            return "stalled";
        case LinkState::Closing:
            return "closing";
    }
    return "";
}

const char* TreeKindName(TreeKind t) {
    switch (t) {
        case TreeKind::Installation:
            return "installation";
        case TreeKind::Groups:
            return "groups";
        case TreeKind::Controls:
            return "controls";
        case TreeKind::Alarms:
            return "alarms";
    }
    return "";
}

const char* ServiceTelegramName(ServiceTelegram t) {
    switch (t) {
        case ServiceTelegram::LineReadoutProgress:
            return "line-readout-progress";
        case ServiceTelegram::LineReadoutElement:
            return "line-readout-element";
        case ServiceTelegram::GroupStateLeds:
            return "leds";
        case ServiceTelegram::QuiescentValue:
            return "quiescent-value";
        case ServiceTelegram::AccessReply:
            return "access-reply";
        case ServiceTelegram::DisplayFill:
            return "display-fill";
        case ServiceTelegram::DisplayText:
            return "display-text";
    }
    return "";
}

const char* HighlightName(Highlight h) {
    switch (h) {
        case Highlight::White:
            return "white";
        case Highlight::Blue:
            return "blue";
        case Highlight::Yellow:
            return "yellow";
        case Highlight::Magenta:
            return "magenta";
        case Highlight::Red:
            return "red";
        case Highlight::Green:
            return "green";
    }
    return "";
}

// The lambdas capture this, so LiveState reads panelOnline_ and the host clock at each call, not
// at construction.
PanelLink::PanelLink(LinkHost& host, const Installation& installation)
    : host_(host),
      inst_(installation),
      live_(
          installation, observers_, [this] { return host_.Now(); },
          [this] { return panelOnline_; }) {}

// Checks in priority order: a pending close outranks everything, and an open port with a dead link
// is Stalled even if panelOnline_ is still true.
LinkState PanelLink::State() const {
    if (closeRequested_) return LinkState::Closing;
    if (!portOpen_) return LinkState::Closed;
    if (!linkAlive_) return LinkState::Stalled;
    if (panelOnline_) return LinkState::Online;
    return LinkState::Open;
}

// announced_ holds the last state sent, so calling this after every byte notifies only on a real
// change.
void PanelLink::AnnounceState() {
    const LinkState s = State();
    if (announced_ == s) return;
    announced_ = s;
    observers_.Notify([s](LinkObserver& o) { o.LinkStateChanged(s); });
}

void PanelLink::WriteControlByte(uint8_t b) {
    if (portOpen_) WriteToPort(std::span<const uint8_t>(&b, 1));
}

void PanelLink::WriteToPort(std::span<const uint8_t> bytes) {
    host_.Write(bytes);
    if (tap_) tap_->Written(bytes);
}

void PanelLink::Send(const CommandTelegram& c) {
    Bytes bytes = Stamp(c, txSequence_);
    // The telegram is stamped with the current number, which then runs 1 to 255 and wraps to 1,
    // never 0: 254 becomes 255, and 255 becomes 1.
    txSequence_ = static_cast<uint8_t>((txSequence_ > 254 ? 0 : txSequence_) + 1);
    switch (c.place) {
        case QueuePlace::End:
            queue_.QueueTelegram(std::move(bytes));
            break;
        case QueuePlace::HeadAfterPurge:
            // Ack telegrams are purged only when the queue holds more than kPurgeThreshold; either
            // way the telegram then goes to the head as with Head.
            if (queue_.QueueCount() > kPurgeThreshold) queue_.PurgeAckTelegrams();
            [[fallthrough]];
        case QueuePlace::Head:
            queue_.QueueTelegramFront(std::move(bytes));
            break;
    }
}

// ---- Receive routine ----

void PanelLink::BytesReceived(std::span<const uint8_t> bytes) {
    if (tap_) tap_->Received(bytes);
    for (uint8_t b : bytes) ReceiveByte(b);
}

void PanelLink::ByteReceived(uint8_t b) {
    if (tap_) tap_->Received(std::span<const uint8_t>(&b, 1));
    ReceiveByte(b);
}

void PanelLink::ReceiveByte(uint8_t b) {
    // While a telegram is being read, every byte is telegram data; otherwise it is a control byte
    // or the length byte that starts a telegram.
    if (rxState_ == RxState::AwaitTelegramRest) {
        ContinueTelegram(b);
    } else {
        HandleControlByte(b);
        AfterByte();
    }
    AnnounceState();
}

void PanelLink::AdvanceActivity() {
    // The tray picture cycles 0 to 5 and the activity bar 0 to 9.
    trayPicture_ = (trayPicture_ + 1) % 6;
    activityBar_ = (activityBar_ + 1) % 10;
    const int tray = trayPicture_, bar = activityBar_;
    observers_.Notify([tray, bar](LinkObserver& o) { o.Activity(tray, bar); });
}

void PanelLink::HandleControlByte(uint8_t b) {
    switch (b) {
        // With nothing queued, or right after yielding, the poll is returned; otherwise the link
        // asks for the line, and clearing pollYield_ lets the next poll ask again.
        case kPoll:
            ++linkActivityCount_;
            if (queue_.Empty() || pollYield_) {
                WriteControlByte(kPoll);
                pollYield_ = false;
            } else {
                WriteControlByte(kWantLine);
            }
            AdvanceActivity();
            break;
        case kWantLine:
            // Granting the panel the line sets pollYield_, so the next poll is returned instead of
            // claiming the line back at once.
            WriteControlByte(kGrant);
            ++linkActivityCount_;
            pollYield_ = true;
            AdvanceActivity();
            break;
        case kGrant:
            ++linkActivityCount_;
            if (!queue_.Empty()) {
                if (monitorOpen_) {
                    const size_t n = queue_.QueueCount();
                    observers_.Notify([n](LinkObserver& o) { o.QueueCountShown(n); });
                }
                pollYield_ = true;
                const Bytes head = *queue_.WriteHead();
                if (portOpen_) WriteToPort(head);
                if (monitorOpen_) observers_.Notify([&](LinkObserver& o) { o.TelegramSent(head); });
            }
            AdvanceActivity();
            break;
        case kAck:
            queue_.AcknowledgeWritten();
            break;
        case kNak:
            // After a NAK the line is requested again only if something is queued.
            if (!queue_.Empty()) WriteControlByte(kWantLine);
            break;
        default:
            if (IsTelegramStart(b)) StartTelegram(b);
            break;
    }
}

// The length byte stays as rx_[0] and counts toward the length, so a length of 10 means 9 more
// bytes; FinishTelegram reads rx_[0] to choose dispatch.
void PanelLink::StartTelegram(uint8_t length) {
    pollYield_ = true;
    rx_.assign(1, length);
    rxLength_ = length;
    // Even when stalled, the buffer is reset and pollYield_ set, but the state stays on control
    // bytes.
    if (!linkAlive_) return;  // a stalled link reads no telegram; nothing is answered
    rxState_ = RxState::AwaitTelegramRest;
    host_.StartTimer(LinkTimer::InterByte, kInterByteTimeoutMs);
}

void PanelLink::AbandonTelegram() {
    rxState_ = RxState::AwaitControlByte;
    host_.StopTimer(LinkTimer::InterByte);
}

void PanelLink::ContinueTelegram(uint8_t b) {
    if (!linkAlive_) {
        // The telegram is dropped unanswered; the byte is read as what it is.
        AbandonTelegram();
        HandleControlByte(b);
        AfterByte();
        return;
    }
    rx_.push_back(b);
    if (rx_.size() < rxLength_) {
        // Restarted after each byte; if it fires before the next byte, TimerFired finishes the
        // telegram as incomplete and a NAK goes out.
        host_.StartTimer(LinkTimer::InterByte, kInterByteTimeoutMs);
        return;
    }
    host_.StopTimer(LinkTimer::InterByte);
    FinishTelegram(true);
    AfterByte();
}

void PanelLink::FinishTelegram(bool complete) {
    rxState_ = RxState::AwaitControlByte;
    // NAK unless the telegram is complete and its checksum is good; any good telegram resets the
    // run of bad ones.
    uint8_t reply = kNak;
    if (complete && ChecksumGood(rx_)) {
        reply = kAck;
        badTelegramCount_ = 0;
        const Bytes telegram = rx_;
        if (monitorOpen_) {
            observers_.Notify([&](LinkObserver& o) { o.TelegramReceived(telegram); });
        }
        if (telegram[0] == kMidLength || telegram[0] == kLongLength) DispatchTelegram(telegram);
        // The ack telegram goes to the end of the queue, after dispatch, and the control-byte
        // reply below is written afterward.
        if (NeedsAckTelegram(telegram)) queue_.QueueTelegram(AckTelegramFor(telegram));
    } else {
        ++badTelegramCount_;
    }
    WriteControlByte(reply);
    rx_.clear();
}

void PanelLink::AfterByte() {
    // A run of more than kBadTelegramLimit bad telegrams counts one link error and drops the
    // queue's head telegram.
    if (badTelegramCount_ > kBadTelegramLimit) {
        ++linkErrorCount_;
        queue_.RemoveHead();
        badTelegramCount_ = 0;
    }
}

// ---- Timers ----

void PanelLink::TimerFired(LinkTimer timer) {
    switch (timer) {
        case LinkTimer::InterByte:
            if (rxState_ == RxState::AwaitTelegramRest) {
                if (linkAlive_) {
                    FinishTelegram(false);
                } else {
                    AbandonTelegram();
                }
                AfterByte();
            }
            break;
        case LinkTimer::Watchdog:
            if (watchdogRunning_) WatchdogTick();
            break;
        case LinkTimer::Disconnect:
            if (closeRequested_) CloseLink();
            break;
    }
    AnnounceState();
}

void PanelLink::WatchdogTick() {
    // Any activity since the last tick keeps the link alive; example: last 10, now 12 sets last to
    // 12, so the next tick needs new activity.
    if (linkActivityCount_ > lastActivityCount_) {
        lastActivityCount_ = linkActivityCount_;
        // Resetting both counters to 1 together keeps them bounded without looking like new
        // activity.
        if (lastActivityCount_ >= 256) linkActivityCount_ = lastActivityCount_ = 1;
        linkAlive_ = true;
        trafficConfirmed_ = true;
        observers_.Notify([](LinkObserver& o) { o.TrafficConfirmed(); });
        return;
    }
    // No activity since the last tick: the link is marked stalled, any partial telegram is dropped
    // and the watchdog stops until the next Connect.
    const std::string text = LangText(1172) + "\n" + LangText(1173);
    observers_.Notify([&](LinkObserver& o) { o.Message(text); });
    linkAlive_ = false;
    trafficConfirmed_ = false;
    if (rxState_ == RxState::AwaitTelegramRest) AbandonTelegram();
    host_.StopTimer(LinkTimer::Watchdog);
    watchdogRunning_ = false;
    CloseInitWindow();
}

// ---- Connect and disconnect ----

ConnectOutcome PanelLink::ConnectButton() {
    // Only the connect needs a file: an open link (whose file was since rejected) closes.
    if (!portOpen_ && inst_.LoadedFilePath().empty()) {
        const std::string text = LangText(82);
        observers_.Notify([&](LinkObserver& o) { o.Message(text); });
        return ConnectOutcome::NoFile;
    }
    // Each non-empty panel text is cleared and reported by its index before either connecting or
    // disconnecting.
    for (int i = 0; i < static_cast<int>(values_.panelTexts.size()); ++i) {
        if (values_.panelTexts[i].empty()) continue;
        values_.panelTexts[i].clear();
        SetValue(PanelValue::PanelTexts, i);
    }
    observers_.Notify([](LinkObserver& o) { o.PrinterCaptureCleared(); });
    if (portOpen_) {
        // The port stays open here; CloseLink runs when the disconnect timer fires.
        Disconnect();
        return ConnectOutcome::Disconnecting;
    }
    Connect();
    AnnounceState();
    // Connect leaves portOpen_ false when the open failed.
    return portOpen_ ? ConnectOutcome::Connected : ConnectOutcome::OpenFailed;
}

// Resets receive, queue and counters, but leaves portOpen_, the timers and txSequence_ to
// OpenLink.
void PanelLink::ResetForConnect() {
    rx_.clear();
    rxState_ = RxState::AwaitControlByte;
    queue_.ClearQueue();
    pollYield_ = false;
    badTelegramCount_ = 0;
    linkActivityCount_ = lastActivityCount_ = 0;
    trafficConfirmed_ = false;
    panelOnline_ = false;
    initPending_ = false;
}

void PanelLink::Connect() {
    // A close still pending from a failed open would end this connection 500 ms from now.
    if (closeRequested_) CloseLink();
    // The tree is reset before the open, so a failed open still leaves an empty skeleton; it is
    // built again once the port is open.
    live_.ResetColours();
    live_.BuildStateSkeleton();
    ResetForConnect();
    if (!OpenLink()) return;
    host_.StartTimer(LinkTimer::Watchdog, kWatchdogMs);
    watchdogRunning_ = true;
    initWindow_ = InitWindowState{};
    ShowInitWindow();
    host_.FlushInput();
    live_.BuildStateSkeleton();
    // The five start-up requests are sent twice, in the same order.
    for (int round = 0; round < 2; ++round) {
        Send(link::InitRequest());
        Send(link::VersionRequest());
        Send(link::Command38());
        Send(link::ProgrammingDateRequest());
        Send(link::TimeRequest());
    }
}

bool PanelLink::OpenLink() {
    // Each open restarts the telegram numbering at 1.
    txSequence_ = 1;
    std::string error;
    // An already open port counts as a failure too; the failure schedules a close through the
    // disconnect timer, so State reports Closing until it fires.
    if (portOpen_ || !host_.OpenPort(error)) {
        lastPortError_ = portOpen_ ? "port already open" : error;
        observers_.Notify([this](LinkObserver& o) { o.PortOpenFailed(lastPortError_); });
        const std::string text = LangText(1121);
        observers_.Notify([&](LinkObserver& o) { o.Message(text); });
        connectFailed_ = true;
        closeRequested_ = true;
        host_.StartTimer(LinkTimer::Disconnect, kDisconnectDelayMs);
        AnnounceState();
        return false;
    }
    portOpen_ = true;
    host_.FlushInput();
    linkAlive_ = true;
    rx_.clear();
    // The first poll goes out only after stale input has been flushed.
    WriteControlByte(kPoll);
    AnnounceState();
    return true;
}

void PanelLink::Disconnect() {
    // The init request is queued and the port kept open for kDisconnectDelayMs so it can still be
    // sent before CloseLink.
    Send(link::InitRequest());
    closeRequested_ = true;
    host_.StartTimer(LinkTimer::Disconnect, kDisconnectDelayMs);
    AnnounceState();
}

// All three timers are stopped and every flag and the queue are cleared; the port is closed only
// if it is open, so calling this on a closed link just resets state.
void PanelLink::CloseLink() {
    closeRequested_ = false;
    host_.StopTimer(LinkTimer::Disconnect);
    if (portOpen_) {
        host_.FlushInput();
        host_.ClosePort();
        portOpen_ = false;
    }
    CloseInitWindow();
    linkErrorCount_ = 0;
    panelOnline_ = false;
    initPending_ = false;
    host_.StopTimer(LinkTimer::Watchdog);
    watchdogRunning_ = false;
    linkAlive_ = false;
    trafficConfirmed_ = false;
    connectFailed_ = false;
    queue_.ClearQueue();
    rx_.clear();
    rxState_ = RxState::AwaitControlByte;
    host_.StopTimer(LinkTimer::InterByte);
    AnnounceState();
}

}  // namespace merlux::link
