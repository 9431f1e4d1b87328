// A simulated Volmar panel: the master of the line. It polls, grants and acknowledges,
// plays the panel side of the initialisation handshake, answers the PC's requests with
// data drawn from the programming file, reports events given as text commands, and can
// be told to misbehave by name (bad checksums, truncated telegrams, rejections, silence).
// Pure logic: bytes and a millisecond clock in, bytes out; the pty program and the tests'
// virtual wire drive it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "link/Telegram.h"
#include "model/Installation.h"
#include "tools/panelsim/PanelFront.h"

namespace merlux::panelsim {

using link::Bytes;

class SimPanel {
  public:
    using Sink = std::function<void(std::span<const uint8_t>)>;

    // `model` may be an empty installation; it must outlive the panel.
    SimPanel(const Installation& model, Sink toPc);
    // The panel's printer interface (a second line): the event-memory printout and, in the
    // main operating panel's mode, the raw network text go here.
    void SetPrinterSink(Sink toPrinter) { toPrinter_ = std::move(toPrinter); }

    // Bytes from the PC and the passing of time (milliseconds, never decreasing).
    void Receive(uint8_t b, uint64_t nowMs);
    void Tick(uint64_t nowMs);

    // One event or fault command (see Usage()); returns "" or an error text.
    std::string Command(const std::string& line, uint64_t nowMs);
    static const char* Usage();

    // What the panel saw and did, for tests and the status line.
    bool Initialised() const { return initialised_; }
    int CommandsReceived(uint8_t code) const;
    int BadTelegramsReceived() const { return badReceived_; }
    int RejectionsReceived() const { return nakReceived_; }
    // The PC's telegrams refused by the "reject" fault, and the last one taken of a code.
    const std::vector<Bytes>& Rejected() const { return rejected_; }
    Bytes LastReceived(uint8_t code) const;
    size_t Pending() const { return outbox_.size(); }
    // The panel's view of a group's switch state, by index (true = off).
    bool GroupOff(int groupIndex) const { return groupOff_.contains(groupIndex); }
    std::string FileBaseName() const { return fileBase_; }
    // The file name the panel holds (8 characters, upper case, without ".big"); by default
    // the stem of the model's file.
    void SetFileBaseName(const std::string& name);
    // One event of the event memory: its text and "HH:MM DD.MM.YY".
    struct MemoryEvent {
        std::string text;
        std::string when;
    };
    const std::deque<MemoryEvent>& EventMemory() const { return memory_; }
    // Alarm counters of a group (index): fire alarms and inspection alarms since the reset.
    std::pair<int, int> AlarmCounts(int groupIndex) const;
    // The event memory as the panel's printer prints it (OEM, CR LF): a six-line head, then
    // two lines per event.
    std::string EventMemoryPrintout() const;
    // The panel keeps this many events; the oldest go first.
    static constexpr size_t kEventMemorySize = 9999;
    const PanelFront& Front() const { return front_; }
    bool Unlocked() const { return unlocked_; }
    bool DayMode() const { return dayMode_; }

    // Lengths of the line's waits.
    static constexpr uint64_t kPollIntervalMs = 5;
    static constexpr uint64_t kAnswerTimeoutMs = 200;
    // A PC silent this long is gone (the PC's own watchdog gives the panel as long); one that
    // is only busy for a moment keeps what the panel has to tell it.
    static constexpr uint64_t kPcGoneMs = 12000;
    static constexpr uint64_t kInterByteTimeoutMs = 50;
    static constexpr uint64_t kVersionIntervalMs = 1000;
    // A detector's quiescent value is measured this often; "quiescent-interval MS" changes it.
    static constexpr uint64_t kQuiescentIntervalMs = 250;
    // A detector's alarm during inspection ends by itself this long after it came.
    static constexpr uint64_t kInspectionAlarmMs = 3000;

  private:
    enum class Turn { Idle, AwaitPollAnswer, AwaitPcTelegram, AwaitGrant, AwaitAck };

    void Send(std::initializer_list<uint8_t> bytes);
    void SendBytes(std::span<const uint8_t> bytes);
    // Queues a panel telegram: 15 bytes unless `longTelegram`; params from byte 8 on.
    void Report(uint8_t code, std::vector<uint8_t> params, bool longTelegram = false,
                uint64_t dueMs = 0);
    void ReportText(uint8_t code, std::vector<uint8_t> head, const std::string& oem20);
    void HandlePcTelegram(const Bytes& t, uint64_t nowMs);
    void BeginTurn(uint64_t nowMs);
    int GroupIndex(long shown) const;
    const Element* ElementOf(int groupIndex, int number) const;
    std::string CustomerText(int number, int byte9) const;
    void ShowFront();
    void ReportLeds();
    // After the handshake: every group and element off, inspection, fault and fire held.
    void ReportHeldState();
    // The answer to "Zustand" of an element: fire, fault, off, inspection or normal.
    uint8_t ElementStateCode(uint8_t groupIndex, uint8_t element) const;
    void Remember(const std::string& text);
    void SendEventMemory();
    std::string ClockStamp() const;
    void PrintEvent(const std::string& what, long group, long element);
    void ResetFires();
    void QuiescentAnswer(uint8_t group, uint8_t element, uint64_t nowMs);

    const Installation& model_;
    Sink toPc_;
    Turn turn_ = Turn::Idle;
    uint64_t now_ = 0;
    uint64_t turnStarted_ = 0;
    uint64_t lastByte_ = 0;
    uint64_t silentUntil_ = 0;
    Bytes rx_;
    struct Outgoing {
        Bytes bytes;
        uint64_t dueMs;
    };
    std::deque<Outgoing> outbox_;
    uint8_t sequence_ = 1;

    bool initialised_ = false;
    bool handshakeStarted_ = false;
    int unanswered_ = 0;
    uint64_t nextVersionMs_ = 0;
    std::map<uint8_t, int> received_;
    std::map<uint8_t, Bytes> lastReceived_;
    std::vector<Bytes> rejected_;
    int badReceived_ = 0;
    int nakReceived_ = 0;
    int faultBadChecksum_ = 0;
    int faultTruncate_ = 0;
    int faultReject_ = 0;
    std::map<int, bool> groupOff_;  // groups switched off, by index
    std::set<long> fires_, faults_, disabledElements_, inspections_;
    bool unlocked_ = false;
    bool dayMode_ = true;
    PanelFront front_;
    std::map<int, int> quiescentReads_;  // by group index * 256 + element
    uint64_t quiescentIntervalMs_ = kQuiescentIntervalMs;
    std::map<int, std::string> customerTexts_;  // written by the PC, by number * 256 + byte9
    std::string fileBase_;
    Sink toPrinter_;
    std::deque<MemoryEvent> memory_;
    std::map<int, std::pair<int, int>> alarmCounts_;  // by group index: fires, inspection alarms
    std::pair<int, int> totalCount_{12, 0};           // the alarms of the panel's life so far
    int clockHour_ = 14, clockMinute_ = 3, year_ = 26, month_ = 12, day_ = 12,
        weekday_ = 5;  // Saturday
};

}  // namespace merlux::panelsim
