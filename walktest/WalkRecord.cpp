// The walk-test record's rules: what is a test, once per visit, and a record that goes on
// in memory when its file cannot take it.
#include "walktest/WalkRecord.h"

#include <algorithm>
#include <cstdlib>

#include "walktest/WalkTexts.h"

namespace merlux::walktest {
namespace {

// Removes only trailing blanks and NUL bytes; leading ones stay.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// atoi stops at the first '-', so "2024-03-05 10:00:00" gives 2024. A stamp shorter than four
// characters gives 0.
int YearOf(const std::string& stamp) { return stamp.size() >= 4 ? std::atoi(stamp.c_str()) : 0; }

}  // namespace

// Any type not listed, including 0 for an element the file did not know, is no detector.
DetectorKind KindOfType(int type) {
    switch (type) {
        case 1:   // WM heat
        case 2:   // OM optical smoke
        case 3:   // IM ionisation smoke
        case 17:  // AM ZL automatic detector on a zone line
        case 24:  // MS multi-sensor
            return DetectorKind::Automatic;
        case 4:   // HM manual call point
        case 16:  // HM ZL manual call point on a zone line
            return DetectorKind::Manual;
        default:
            return DetectorKind::None;
    }
}

std::string Identity::Text() const { return installationName + " (" + panelType + ")"; }

Identity IdentityOf(const Installation& model) {
    return {model.header.panelType, TrimRight(model.header.installationName)};
}

int Visit::Year() const { return YearOf(started); }
int TestRecord::Year() const { return YearOf(when); }

std::string LocalStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

WalkRecord::WalkRecord(const Installation& model, std::unique_ptr<RecordStore> store, Clock clock)
    : model_(model), store_(std::move(store)), clock_(std::move(clock)) {
    if (!store_) store_ = std::make_unique<MemoryStore>();
    if (!clock_) clock_ = [] { return std::time(nullptr); };
}

void WalkRecord::Notice(const std::string& text) {
    if (onNotice) onNotice(text);
}

WalkRecord::OpenResult WalkRecord::Open() {
    RecordData loaded;
    std::string why;
    // Only Ready takes the loaded data. Foreign and Unusable leave data_ as it was and set
    // inMemory_, so Flush never writes and BeginVisit numbers the visit itself.
    switch (store_->Open(IdentityOf(model_), loaded, why)) {
        case RecordStore::Opened::Ready:
            data_ = std::move(loaded);
            return OpenResult::Ready;
        case RecordStore::Opened::Foreign:
            foreign_ = inMemory_ = true;
            Notice(Text(kTextForeign) + " " + store_->Describe() +
                   (why.empty() ? "" : " (" + why + ")"));
            return OpenResult::Foreign;
        case RecordStore::Opened::Unusable:
            break;
    }
    inMemory_ = true;
    Notice(Text(kTextInMemory) + " " + store_->Describe() + (why.empty() ? "" : " (" + why + ")"));
    return OpenResult::InMemory;
}

bool WalkRecord::BeginVisit() {
    // Returns at once when the visit has already begun, which is the case for every test after the
    // first in a visit.
    if (visit_.id != 0) return true;
    visit_.started = LocalStamp(clock_());
    visit_.technician = technician_;
    // With stored visits 3 and 7, a visit the store refuses gets the provisional id 8.
    int64_t last = 0;
    for (const Visit& v : data_.visits) last = std::max(last, v.id);
    if (!inMemory_) {
        Visit stored = visit_;
        if (store_->AddVisit(stored).empty()) {
            visit_.id = stored.id;
            visitStored_ = true;
        }
    }
    // A visit the store did not take keeps a number of its own until it does.
    if (!visitStored_) visit_.id = last + 1;
    data_.visits.push_back(visit_);
    return visitStored_;
}

void WalkRecord::Flush() {
    // Nothing is written in memory-only mode or when the store has already taken every test.
    if (inMemory_ || unsaved_.empty()) return;
    std::string why;
    // A visit the store refused earlier is offered again first. On success its provisional id is
    // replaced in visits, tests and the queue, so stored tests point to the stored visit.
    if (!visitStored_) {
        Visit stored = visit_;
        why = store_->AddVisit(stored);
        if (why.empty()) {
            const int64_t provisional = visit_.id;
            visit_.id = stored.id;
            visitStored_ = true;
            for (Visit& v : data_.visits) {
                if (v.id == provisional) v.id = stored.id;
            }
            for (TestRecord& t : data_.tests) {
                if (t.visit == provisional) t.visit = stored.id;
            }
            for (TestRecord& t : unsaved_) t.visit = stored.id;
        }
    }
    // Tests go in order and stop at the first refusal. With three unsaved and the second refused,
    // done is 1, so the first is dropped and two wait for the next test. A refused visit leaves
    // done at 0.
    size_t done = 0;
    if (why.empty()) {
        for (; done < unsaved_.size(); ++done) {
            why = store_->AddTest(unsaved_[done]);
            if (!why.empty()) break;
        }
    }
    unsaved_.erase(unsaved_.begin(), unsaved_.begin() + static_cast<long>(done));
    if (!unsaved_.empty())
        Notice(Text(kTextNotSaved) + " " + store_->Describe() + " (" + why + ")");
}

WalkRecord::Taken WalkRecord::InspectionAlarm(long group, int element) {
    // Only a test of this visit counts as a repeat. Before the first test visit_.id is 0 and
    // nothing matches, and a detector tested at an earlier visit is taken again.
    for (const TestRecord& t : data_.tests) {
        if (visit_.id != 0 && t.visit == visit_.id && t.group == group && t.element == element) {
            if (onTest) onTest(t, Taken::Repeated);
            return Taken::Repeated;
        }
    }
    BeginVisit();
    TestRecord t;
    t.visit = visit_.id;
    t.when = LocalStamp(clock_());
    t.group = group;
    t.element = element;
    t.technician = technician_;
    // Elements without a group (groupRaw 0) are skipped, and the first match by shown group and
    // number wins.
    const Element* known = nullptr;
    for (const Element& e : model_.elements) {
        if (e.groupRaw != 0 && e.groupNumber == group && e.number == element) {
            known = &e;
            break;
        }
    }
    // An address the file does not know is still recorded, with type 0 and an empty text, and is
    // answered as UnknownElement.
    if (known) {
        t.type = known->type;
        t.text = TrimRight(known->text);
    }
    // The test is kept in data_ at once and queued in unsaved_, so it is counted even when the
    // store refuses it.
    data_.tests.push_back(t);
    unsaved_.push_back(t);
    Flush();
    const Taken taken = known ? Taken::Recorded : Taken::UnknownElement;
    if (onTest) onTest(t, taken);
    return taken;
}

void WalkRecord::Fire(long group, int element) {
    fires_.emplace_back(group, element);
    if (onFire) onFire(group, element);
}

void WalkRecord::PanelClock(int hour, int minute, int day, int month, int year2) {
    // Negative hours, minutes or years, and a zero day or month, are dropped without effect.
    if (hour < 0 || minute < 0 || day <= 0 || month <= 0 || year2 < 0) return;
    std::tm tm{};
    // tm_year counts from 1900, so year2 24 becomes 124, the year 2024. Setting tm_isdst to -1
    // lets mktime decide summer time.
    tm.tm_year = 100 + year2;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const std::time_t panel = std::mktime(&tm);
    if (panel == static_cast<std::time_t>(-1)) return;
    // The offset is in whole minutes, truncated toward zero: the panel at 10:15 against the PC at
    // 10:00:30 is 870 s, an offset of 14.
    const long offset = static_cast<long>(std::difftime(panel, clock_()) / 60.0);
    if (std::labs(offset) <= kClockToleranceMinutes) {
        // Within tolerance, an offset noted before the visit began is forgotten again; once the
        // visit has begun it is kept.
        if (visit_.id == 0) visit_.clockOffsetMinutes.reset();
        return;
    }
    // Kept with the visit when it begins; a visit already stored keeps what it began with.
    if (visit_.id == 0) visit_.clockOffsetMinutes = offset;
    // The offset is told once per WalkRecord, however often the clock is off.
    if (!clockTold_) {
        clockTold_ = true;
        Notice(Text(kTextClock) + " " + std::to_string(offset));
    }
}

}  // namespace merlux::walktest
