// The walk-test record of one installation: every detector the technician triggered while
// its group was in inspection, with its time, visit, element type and text and the
// technician's name. Four visits a year add up, so the record lives in a file beside the
// programming file; the rules of what counts as a test live here, the file behind the small
// RecordStore interface. No Qt.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Installation.h"

namespace merlux::walktest {

// The technician's name in the settings.
inline constexpr const char* kTechnicianSection = "Begehung";
inline constexpr const char* kTechnicianKey = "Techniker";

// Automatic detectors are tested every year; manual call points by their own rota; other
// elements (inputs, outputs, sounders) are no detectors.
enum class DetectorKind { Automatic, Manual, None };
DetectorKind KindOfType(int type);

// Which installation a record belongs to: a record of another one is never written into.
struct Identity {
    std::string panelType;
    std::string installationName;  // as the file holds it, trailing blanks removed
    bool operator==(const Identity&) const = default;
    std::string Text() const;  // "KKH Südstadt (Volmar 3000)"
};
Identity IdentityOf(const Installation& model);

struct Visit {
    int64_t id = 0;
    std::string started;  // "YYYY-MM-DD HH:MM:SS", the PC's local time
    std::string technician;
    // The panel's clock minus the PC's at the visit, in minutes, when the panel told it.
    std::optional<long> clockOffsetMinutes;
    int Year() const;
};

struct TestRecord {
    int64_t visit = 0;
    std::string when;  // "YYYY-MM-DD HH:MM:SS", the PC's local time
    long group = 0;    // shown number
    int element = 0;
    int type = 0;      // the element's type then; 0: the programming file did not know it
    std::string text;  // the element's text then, trailing blanks removed
    std::string technician;
    int Year() const;
};

struct RecordData {
    std::vector<Visit> visits;  // oldest first
    std::vector<TestRecord> tests;
};

// Where a record is kept. Every method answers "" on success or why it failed.
class RecordStore {
  public:
    enum class Opened { Ready, Foreign, Unusable };
    virtual ~RecordStore() = default;
    // Reads what the store holds for `id` into `data`. A store that belongs to another
    // installation answers Foreign and is left untouched; one that cannot be read or
    // written (damaged, locked by another program) answers Unusable, also untouched.
    virtual Opened Open(const Identity& id, RecordData& data, std::string& why) = 0;
    virtual std::string AddVisit(Visit& visit) = 0;  // assigns visit.id
    virtual std::string AddTest(const TestRecord& test) = 0;
    virtual std::string Describe() const = 0;  // the file's name, for messages
};

// A store that keeps nothing beyond the run (tests, and a record without a file).
class MemoryStore : public RecordStore {
  public:
    Opened Open(const Identity&, RecordData&, std::string&) override { return Opened::Ready; }
    std::string AddVisit(Visit& visit) override {
        visit.id = ++lastVisit_;
        return "";
    }
    std::string AddTest(const TestRecord&) override { return ""; }
    std::string Describe() const override { return "-"; }

  private:
    int64_t lastVisit_ = 0;
};

// The PC's clock as seconds since the epoch (tests inject theirs).
using Clock = std::function<std::time_t()>;
std::string LocalStamp(std::time_t t);  // "YYYY-MM-DD HH:MM:SS"

// The record during a visit: loads what the store holds, takes the panel's live events and
// writes each new test through. When the store fails the record goes on in memory and keeps
// the tests the store has not taken; they are offered to it again with every later test.
class WalkRecord {
  public:
    WalkRecord(const Installation& model, std::unique_ptr<RecordStore> store, Clock clock);

    enum class OpenResult { Ready, Foreign, InMemory };
    // Loads the record. Foreign and InMemory are told through onNotice as well.
    OpenResult Open();
    bool InMemoryOnly() const { return inMemory_; }

    void SetTechnician(std::string name) { technician_ = std::move(name); }
    const std::string& Technician() const { return technician_; }

    enum class Taken { Recorded, Repeated, UnknownElement };
    // An alarm during inspection of a detector (shown group number, element): a test. The
    // same detector again in this visit is not recorded twice. The visit begins with its
    // first test.
    Taken InspectionAlarm(long group, int element);
    // A fire is never a test: it is only remembered so the window can say it was not counted.
    void Fire(long group, int element);
    const std::vector<std::pair<long, int>>& Fires() const { return fires_; }
    // The panel's clock ("HH:MM DD.MM.YY" as the link shows it): a difference of more than
    // kClockToleranceMinutes from the PC's is told once and kept with the visit.
    void PanelClock(int hour, int minute, int day, int month, int year2);
    static constexpr long kClockToleranceMinutes = 10;

    const RecordData& Data() const { return data_; }
    // The visit in progress (id 0 until its first test).
    const Visit& CurrentVisit() const { return visit_; }
    size_t Unsaved() const { return unsaved_.size(); }

    // Messages for the user: the record refused or kept in memory only, the clock.
    std::function<void(const std::string&)> onNotice;
    // An alarm during inspection was taken: the test recorded, or the one of this visit it
    // repeats (the window and merlux-cli follow the record).
    std::function<void(const TestRecord&, Taken)> onTest;
    // A fire came during the visit: not counted.
    std::function<void(long group, int element)> onFire;

  private:
    void Notice(const std::string& text);
    void Flush();
    bool BeginVisit();

    const Installation& model_;
    std::unique_ptr<RecordStore> store_;
    Clock clock_;
    RecordData data_;
    Visit visit_;
    bool visitStored_ = false;
    bool inMemory_ = false;
    bool foreign_ = false;
    bool clockTold_ = false;
    std::string technician_;
    std::vector<TestRecord> unsaved_;
    std::vector<std::pair<long, int>> fires_;
};

}  // namespace merlux::walktest
