// What the walk-test record means for one year: per group, which detectors of the
// programming file were tested at this visit, earlier this year, within the last twelve
// months or not for longer; the coverage in per cent; detectors the record knows that the
// file no longer has; and the untested ones spread over the visits left in the year, the
// most overdue first. The window, the report and `merlux-cli walktest status` all show it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Installation.h"
#include "walktest/WalkRecord.h"

namespace merlux::walktest {

enum class Status { ThisVisit, ThisYear, Due, Overdue, Never };
const char* StatusName(Status s);  // "thisVisit", "thisYear", "due", "overdue", "never"
std::string StatusText(Status s);  // the language table's wording
bool Tested(Status s);             // ThisVisit or ThisYear

struct DetectorState {
    long group = 0;
    int element = 0;
    int type = 0;
    DetectorKind kind = DetectorKind::None;
    std::string text;
    Status status = Status::Never;
    std::string lastTest;  // "YYYY-MM-DD HH:MM:SS" of the last test counted, "" for none
    std::string technician;
    std::string Address() const;
};

struct GroupState {
    long group = 0;
    std::string text;  // the group's text from the file
    std::vector<DetectorState> detectors;
    int Tested() const;
};

struct Coverage {
    int year = 0;
    std::vector<GroupState> groups;
    int automatic = 0, automaticTested = 0, manual = 0, manualTested = 0;
    // Tests of addresses that are no detector of this file any more (or of another kind).
    std::vector<TestRecord> vanished;
    // Tests of elements the programming file did not know when they were recorded.
    std::vector<TestRecord> unknown;
    std::vector<Visit> visits;           // the year's visits, oldest first
    std::vector<int> visitTests;         // the detectors tested at each of them
    std::optional<Visit> current;        // the visit the report is about
    int remainingVisits = 0;             // a visit in progress included
    std::vector<DetectorState> dueNext;  // the share of the next visit

    int Detectors() const { return automatic + manual; }
    int TestedDetectors() const { return automaticTested + manualTested; }
    // Tested detectors of the year over all detectors, in per cent (100 without detectors).
    double Percent() const;
    std::string PercentText() const;  // "43,5 %"
};

struct CoverageOptions {
    int year = 0;
    // The visit in progress, or 0: the year's last visit; -1: a visit that has no test yet.
    int64_t currentVisit = 0;
    // The day the twelve months count back from ("YYYY-MM-DD"); empty: the end of the year.
    std::string today;
    int visitsPerYear = 4;
    // The current visit still runs (the window): its share of the open detectors is what is
    // due next. Otherwise (a report after the visit) the next visit's share is.
    bool visitInProgress = false;
};

Coverage ComputeCoverage(const Installation& model, const RecordData& data,
                         const CoverageOptions& options);

// The window's list: the groups with the detectors whose address, type or text holds
// `filter` (any case; a group's number or text matches its whole group), only the untested
// ones when `openOnly`; groups left empty are dropped.
std::vector<GroupState> FilterGroups(const Coverage& c, const std::string& filter, bool openOnly);

// The coverage as the JSON object `merlux-cli walktest status --json` prints.
std::string CoverageJson(const Coverage& c, const Identity& id);

}  // namespace merlux::walktest
