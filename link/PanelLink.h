// The panel link as a pure state machine: the single-byte turn-taking protocol, the send
// queue and sequence counter, the receive routine, watchdog and disconnect timing, the
// connect and disconnect paths, the dispatcher of the panel's telegrams with the
// initialisation handshake, and the live state. It never touches a port or a clock: the
// host (LinkHost) feeds it received bytes and timer ticks and carries out what it asks.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "link/Commands.h"
#include "link/Installation.h"
#include "link/LinkObserver.h"
#include "link/LiveState.h"
#include "link/Observers.h"
#include "link/SendQueue.h"
#include "link/Telegram.h"

namespace merlux::link {

// The link's clocks. 9600 baud 8E1 is 11 bits a character: 1.146 ms a byte.
inline constexpr int kWatchdogMs = 12000;
inline constexpr int kDisconnectDelayMs = 500;
// A telegram whose next byte has not come within this time is incomplete. The panel sends
// a telegram back to back (a 35-byte one takes 40 ms), so a gap of 50 ms (about 44
// character times) means the rest is lost; the margin covers a USB adapter's 16 ms latency
// timer and the scheduler, and the 0x02 still reaches the panel long before it gives up
// on the turn.
inline constexpr int kInterByteTimeoutMs = 50;
// More than this many bad telegrams in a row drop the head of the queue.
inline constexpr int kBadTelegramLimit = 128;
// With more than this many queued, the acknowledgement telegrams are purged before a
// version request goes to the head.
inline constexpr size_t kPurgeThreshold = 20;

enum class LinkTimer { Watchdog, Disconnect, InterByte };

// What the engine asks of its host.
class LinkHost {
  public:
    virtual ~LinkHost() = default;
    // Opens the port ("9600,E,8,1", no flow control); on failure returns false with a
    // reason in `error` (the port already being open counts as a failure).
    virtual bool OpenPort(std::string& error) = 0;
    virtual void ClosePort() = 0;
    virtual void FlushInput() = 0;
    // Writes the bytes in one write.
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    // Arms a timer (restarting it when it runs); the watchdog repeats, the others fire once.
    virtual void StartTimer(LinkTimer timer, int ms) = 0;
    virtual void StopTimer(LinkTimer timer) = 0;
    // Time of day and date for the logs.
    virtual ClockText Now() const = 0;
};

// Where the receive routine stands: waiting for a control byte or a telegram's first
// byte, or waiting for the rest of a telegram.
enum class RxState { AwaitControlByte, AwaitTelegramRest };

// The values the dispatcher keeps.
struct PanelClockValue {
    int hour = -1, minute = -1, year = -1, month = -1, day = -1, weekday = -1;
};

struct PanelValues {
    std::string cpuVersionText;
    PanelClockValue panelClock;
    std::string panelFileName;
    std::string progVersionText;
    std::string progDateText;
    std::string progTimeText;
    std::optional<long> panelAlarmCount;
    std::array<std::string, 11> panelTexts;
    std::string customerTextPart1;
    std::string customerTextPart2;
    int printerLinesLeft = 0;
    long eventCounter = 1;
};
// A value as text (PanelClock: "HH:MM DD.MM.YY", unknown parts as "--").
std::string PanelValueText(const PanelValues& v, PanelValue which, int index = 0);

// What the connect button did.
enum class ConnectOutcome { NoFile, Connected, OpenFailed, Disconnecting };

class PanelLink : public LinkEvents {
  public:
    PanelLink(LinkHost& host, const Installation& installation);
    PanelLink(const PanelLink&) = delete;
    PanelLink& operator=(const PanelLink&) = delete;

    // The tap that sees every byte read and written (nullptr: none).
    void SetWireTap(WireTap* tap) override { tap_ = tap; }
    void Subscribe(LinkObserver* o) override { observers_.Add(o); }
    void Unsubscribe(LinkObserver* o) override { observers_.Remove(o); }
    // The service layer that decodes the service answers (nullptr: they go nowhere).
    void SetServiceSink(ServiceTelegramSink* sink) override { serviceSink_ = sink; }

    // --- Inputs from the host ---
    void BytesReceived(std::span<const uint8_t> bytes);
    void ByteReceived(uint8_t b);
    void TimerFired(LinkTimer timer);

    // --- The connect button and the link operations ---
    // Refuses without a loaded file (text 82), empties the panel texts and the printer
    // capture, then connects when the port is closed or disconnects when it is open.
    ConnectOutcome ConnectButton();
    // OpenLink(): sequence 1, opens the port, writes one poll answer. On failure: text 1121,
    // ConnectFailed, CloseLink() requested. Returns whether the port opened.
    bool OpenLink();
    // Queues a last initialisation request and requests CloseLink() in 500 ms.
    void Disconnect();
    // The disconnect routine (normally run by the 500 ms one-shot).
    void CloseLink();

    // --- Queue ---
    // Stamps TxSequence and the checksum, advances the sequence and queues the telegram
    // where the command belongs.
    void Send(const CommandTelegram& c);
    void QueueTelegram(Bytes telegram) { queue_.QueueTelegram(std::move(telegram)); }
    void QueueTelegramFront(Bytes telegram) { queue_.QueueTelegramFront(std::move(telegram)); }
    void RemoveHead() { queue_.RemoveHead(); }
    void PurgeAckTelegrams() { queue_.PurgeAckTelegrams(); }
    void ClearQueue() { queue_.ClearQueue(); }
    size_t QueueCount() const { return queue_.QueueCount(); }
    void WriteControlByte(uint8_t b);
    const SendQueue& Queue() const { return queue_; }

    // --- Commands that keep state beside their telegram ---
    // Customer text of an element (group index and element), a group (element 0), a control
    // (byte9 254) or an alarm device (253): queues part 1 and part 2 together.
    void RequestCustomerText(int number, int byte9);
    // The printer pane: switches the panel's printer to the other state.
    void TogglePrinter();
    // Windows that want quiescent values or a line read-out say so here.
    void SetQuiescentValuesWanted(bool on) { quiescentWanted_ = on; }
    void SetLineReadoutRunning(bool on) { lineReadoutRunning_ = on; }
    void SetMonitorOpen(bool on) { monitorOpen_ = on; }
    void SetEventLog(EventLogSettings s) { live_.SetEventLog(std::move(s)); }

    // --- State ---
    LinkState State() const;
    bool PortOpen() const { return portOpen_; }
    bool LinkAlive() const { return linkAlive_; }
    // A watchdog period has ended with traffic since the port opened, and the link has not
    // stalled since.
    bool TrafficConfirmed() const { return trafficConfirmed_; }
    bool PanelOnline() const { return panelOnline_; }
    bool InitPending() const { return initPending_; }
    bool ConnectFailed() const { return connectFailed_; }
    // The reason the port gave when it last failed to open.
    const std::string& LastPortError() const { return lastPortError_; }
    bool PollYield() const { return pollYield_; }
    bool MonitorOpen() const { return monitorOpen_; }
    uint8_t TxSequence() const { return txSequence_; }
    void SetTxSequence(uint8_t s) { txSequence_ = s; }
    long LinkActivityCount() const { return linkActivityCount_; }
    long LastActivityCount() const { return lastActivityCount_; }
    int BadTelegramCount() const { return badTelegramCount_; }
    int LinkErrorCount() const { return linkErrorCount_; }
    RxState ReceiveState() const { return rxState_; }
    const Bytes& RxBytes() const { return rx_; }
    const PanelValues& Values() const { return values_; }
    // Whose customer text was asked for last (RequestCustomerText's arguments).
    int CustomerTextNumber() const { return customerTextNumber_; }
    int CustomerTextByte9() const { return customerTextByte9_; }
    const InitWindowState& InitWindow() const { return initWindow_; }
    const LiveState& Live() const { return live_; }
    LiveState& Live() { return live_; }
    const Installation& Facts() const { return inst_; }

    // Handles one good telegram (the receive routine calls it before its 0x01).
    void DispatchTelegram(std::span<const uint8_t> telegram);

  private:
    void ReceiveByte(uint8_t b);
    void WriteToPort(std::span<const uint8_t> bytes);
    void HandleControlByte(uint8_t b);
    void StartTelegram(uint8_t length);
    void ContinueTelegram(uint8_t b);
    void FinishTelegram(bool complete);
    void AfterByte();
    void AbandonTelegram();
    void WatchdogTick();
    void AdvanceActivity();
    void Connect();
    void AnnounceState();
    void ResetForConnect();

    // Dispatcher.
    void InitStep(int step);
    void MarkStep(int doneStep, int currentStep);
    void ShowInitWindow();
    void CloseInitWindow();
    void SetValue(PanelValue which, int index = 0);
    void Version(std::span<const uint8_t> t);
    void Time(std::span<const uint8_t> t);
    void Date(std::span<const uint8_t> t, bool sideEffects);
    void ProgrammingDate(std::span<const uint8_t> t);
    void FileNameAndVersion(std::span<const uint8_t> t);
    void ElementStateAnswer(std::span<const uint8_t> t);
    void AlarmCounterAnswer(std::span<const uint8_t> t);
    void CustomerTextHalf(std::span<const uint8_t> t);
    void EventMemory(std::span<const uint8_t> t);
    void PrinterStart(std::span<const uint8_t> t);
    void PrinterLine(std::span<const uint8_t> t);
    void PanelText(std::span<const uint8_t> t);
    void SwitchAllAnswer(std::span<const uint8_t> t);

    LinkHost& host_;
    const Installation& inst_;
    Observers observers_;
    ServiceTelegramSink* serviceSink_ = nullptr;
    WireTap* tap_ = nullptr;
    SendQueue queue_;
    LiveState live_;
    PanelValues values_;
    InitWindowState initWindow_;

    uint8_t txSequence_ = 1;
    bool portOpen_ = false;
    bool linkAlive_ = false;
    bool trafficConfirmed_ = false;
    bool pollYield_ = false;
    bool panelOnline_ = false;
    bool initPending_ = false;
    bool connectFailed_ = false;
    bool monitorOpen_ = false;
    bool closeRequested_ = false;
    bool watchdogRunning_ = false;
    long linkActivityCount_ = 0;
    long lastActivityCount_ = 0;
    int badTelegramCount_ = 0;
    int linkErrorCount_ = 0;
    int trayPicture_ = 0;
    int activityBar_ = 0;
    RxState rxState_ = RxState::AwaitControlByte;
    Bytes rx_;
    size_t rxLength_ = 0;

    bool quiescentWanted_ = false;
    bool lineReadoutRunning_ = false;
    int customerTextNumber_ = 0;
    int customerTextByte9_ = 0;
    std::optional<LinkState> announced_;
    std::string lastPortError_;
    std::map<std::pair<PanelValue, int>, std::string> announcedValues_;
};

}  // namespace merlux::link
