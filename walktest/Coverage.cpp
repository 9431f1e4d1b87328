// The year's coverage of the walk-test record over the detectors of the programming file.
#include "walktest/Coverage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "base/Text.h"
#include "model/ElementTypes.h"
#include "walktest/WalkTexts.h"

namespace merlux::walktest {
namespace {

// Strips only trailing spaces and NULs; a text made only of these becomes empty.
std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// Days since 1970-01-01 of a "YYYY-MM-DD..." stamp (the civil calendar, no time zone).
long DayNumber(const std::string& stamp) {
    // A stamp shorter than 10 characters gives day 0, the same as 1970-01-01. Non-digit fields
    // read as 0 through atol without any error.
    if (stamp.size() < 10) return 0;
    long y = std::atol(stamp.substr(0, 4).c_str());
    const long m = std::atol(stamp.substr(5, 2).c_str());
    const long d = std::atol(stamp.substr(8, 2).c_str());
    // Counts years from March, so January and February belong to the previous year and a leap day
    // falls at the end of the counted year.
    y -= m <= 2;
    // Each era is 400 years of 146097 days. Subtracting 399 makes the division round down for
    // negative years.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the counted year from March 1. As a worked case, 1970-01-01 gives y=1969, era=4,
    // yoe=369, doy=306 and doe=135080. That makes 4*146097+135080 = 719468, so the result is 0.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// A type of 0 matches any kind.
bool Matches(const TestRecord& t, DetectorKind kind) {
    // A test of an element the file did not know then counts for the detector the file now
    // has there; otherwise only a test of the same kind of detector counts: a call point
    // replaced by a smoke detector must be tested anew.
    return t.type == 0 || KindOfType(t.type) == kind;
}

}  // namespace

const char* StatusName(Status s) {
    switch (s) {
        case Status::ThisVisit:
            return "thisVisit";
        case Status::ThisYear:
            return "thisYear";
        case Status::Due:
            return "due";
        case Status::Overdue:
            return "overdue";
        case Status::Never:
            return "never";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::string StatusText(Status s) {
    switch (s) {
        case Status::ThisVisit:
            return Text(kTextThisVisit);
        case Status::ThisYear:
            return Text(kTextThisYear);
        case Status::Due:
            return Text(kTextDue);
        case Status::Overdue:
            return Text(kTextOverdue);
        case Status::Never:
            return Text(kTextNever);
    }
    return "";
}

// Only ThisVisit and ThisYear count as tested; Due, Overdue and Never do not.
bool Tested(Status s) { return s == Status::ThisVisit || s == Status::ThisYear; }

std::string DetectorState::Address() const { return AddressText(group, element); }

int GroupState::Tested() const {
    return static_cast<int>(
        std::count_if(detectors.begin(), detectors.end(),
                      [](const DetectorState& d) { return walktest::Tested(d.status); }));
}

double Coverage::Percent() const {
    // With no detectors the coverage counts as complete, 100.
    return Detectors() == 0 ? 100.0 : 100.0 * TestedDetectors() / Detectors();
}

std::string Coverage::PercentText() const {
    char buf[32];
    // Rounds down to one decimal and uses a decimal comma. For example, 99.96 becomes "99,9 %",
    // never "100,0 %".
    std::snprintf(buf, sizeof buf, "%.1f %%", std::floor(Percent() * 10.0) / 10.0);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

Coverage ComputeCoverage(const Installation& model, const RecordData& data,
                         const CoverageOptions& options) {
    Coverage c;
    c.year = options.year;
    const std::string yearEnd = std::to_string(options.year) + "-12-31 23:59:59";
    // The reference day is today if given, otherwise the last day of the year. DayNumber reads
    // only the date part of the stamp.
    const long reference = DayNumber(options.today.empty() ? yearEnd : options.today);

    for (const Visit& v : data.visits) {
        // Keeps only this year's visits.
        if (v.Year() == options.year) c.visits.push_back(v);
    }
    for (const Visit& v : c.visits) {
        // Picks the visit whose id is currentVisit. When currentVisit is 0, the last visit of the
        // year is picked instead. If none fits, current stays empty.
        if (options.currentVisit == 0 || v.id == options.currentVisit) c.current = v;
    }
    for (const Visit& v : c.visits) {
        // visitTests runs parallel to c.visits. Each entry counts all tests of that visit id in
        // the whole record, whatever their year.
        c.visitTests.push_back(
            static_cast<int>(std::count_if(data.tests.begin(), data.tests.end(),
                                           [&](const TestRecord& t) { return t.visit == v.id; })));
    }
    // A visit in progress does not count as done. For example, 4 visits a year and 3 recorded with
    // one in progress give done 2 and 2 remaining. The floor of 1 keeps the share division below
    // from dividing by zero.
    const int done =
        static_cast<int>(c.visits.size()) - (options.visitInProgress && c.current ? 1 : 0);
    c.remainingVisits = std::max(1, options.visitsPerYear - done);
    // -1 stands for no current visit.
    const int64_t currentId = c.current ? c.current->id : -1;

    // Tests by address, up to the end of the year, in time order.
    std::map<std::pair<long, int>, std::vector<const TestRecord*>> byAddress;
    for (const TestRecord& t : data.tests) {
        // Tests after the chosen year are left out; earlier years stay in for the due and overdue
        // check.
        if (t.Year() <= options.year) byAddress[{t.group, t.element}].push_back(&t);
    }
    for (auto& [address, list] : byAddress) {
        std::stable_sort(list.begin(), list.end(), [](const TestRecord* a, const TestRecord* b) {
            // The times are compared as text, which gives time order for "YYYY-MM-DD..." stamps.
            // stable_sort keeps record order for equal times.
            return a->when < b->when;
        });
    }

    std::map<long, GroupState> groups;
    std::map<std::pair<long, int>, DetectorKind> detectors;
    for (const Element& e : model.elements) {
        const DetectorKind kind = KindOfType(e.type);
        // Skips elements without a group and types that are no detector.
        if (e.groupRaw == 0 || kind == DetectorKind::None) continue;
        // When an address appears twice, only the first element counts.
        if (!detectors.emplace(std::pair{e.groupNumber, static_cast<int>(e.number)}, kind).second) {
            continue;  // the same address twice: the panel knows the first
        }
        DetectorState d;
        d.group = e.groupNumber;
        d.element = e.number;
        d.type = e.type;
        d.kind = kind;
        d.text = TrimRight(e.text);
        const TestRecord* inYear = nullptr;
        const TestRecord* before = nullptr;
        bool thisVisit = false;
        if (auto it = byAddress.find({d.group, d.element}); it != byAddress.end()) {
            // Because the list is in time order, inYear ends as the latest matching test of the
            // year and before as the latest earlier one. thisVisit is set if any matching test of
            // the year belongs to the current visit.
            for (const TestRecord* t : it->second) {
                if (!Matches(*t, kind)) continue;
                if (t->Year() == options.year) {
                    inYear = t;
                    thisVisit = thisVisit || t->visit == currentId;
                } else {
                    before = t;
                }
            }
        }
        // A test this year wins. Otherwise an earlier test gives Overdue when it is more than 365
        // days before the reference, else Due. For example, a last test on 2023-06-01 against
        // 2024-12-31 is 579 days old, so Overdue. With no matching test, the status keeps its
        // initial value.
        if (inYear) {
            d.status = thisVisit ? Status::ThisVisit : Status::ThisYear;
            d.lastTest = inYear->when;
            d.technician = inYear->technician;
        } else if (before) {
            d.status = reference - DayNumber(before->when) > 365 ? Status::Overdue : Status::Due;
            d.lastTest = before->when;
            d.technician = before->technician;
        }
        (kind == DetectorKind::Automatic ? c.automatic : c.manual) += 1;
        if (Tested(d.status))
            (kind == DetectorKind::Automatic ? c.automaticTested : c.manualTested) += 1;
        GroupState& g = groups[d.group];
        if (g.detectors.empty()) {
            g.group = d.group;
            // The group text comes from the group of the first detector found in it.
            g.text = TrimRight(model.Group(e.groupRaw).rawText);
        }
        g.detectors.push_back(std::move(d));
    }
    // The map yields groups in ascending number. Detectors within each group are then sorted by
    // element number.
    for (auto& [number, g] : groups) {
        std::sort(
            g.detectors.begin(), g.detectors.end(),
            [](const DetectorState& a, const DetectorState& b) { return a.element < b.element; });
        c.groups.push_back(std::move(g));
    }

    // What the record holds that the file has no such detector for: the last test of each.
    for (const auto& [address, list] : byAddress) {
        const auto known = detectors.find(address);
        const TestRecord* last = nullptr;
        for (const TestRecord* t : list) {
            if (known == detectors.end() || !Matches(*t, known->second)) last = t;
        }
        if (!last) continue;
        (last->type == 0 ? c.unknown : c.vanished).push_back(*last);
    }

    // The untested ones over the visits left, the longest untested first.
    std::vector<DetectorState> open;
    size_t testedNow = 0;
    for (const GroupState& g : c.groups) {
        for (const DetectorState& d : g.detectors) {
            // Open collects every untested detector. testedNow counts those tested in the current
            // visit, but only while a visit is in progress.
            if (!Tested(d.status)) open.push_back(d);
            testedNow += d.status == Status::ThisVisit;
        }
    }
    if (!options.visitInProgress) testedNow = 0;
    // lastTest is compared as text, so never-tested detectors come first, then the oldest tests.
    std::stable_sort(open.begin(), open.end(), [](const DetectorState& a, const DetectorState& b) {
        return a.lastTest < b.lastTest;  // never tested ("") first
    });
    // A visit in progress owes its share of what was open when it began, less what it tested.
    const size_t visits = static_cast<size_t>(c.remainingVisits);
    // share is the ceiling of (open + testedNow) / visits. For example, 10 open, 2 tested now and
    // 3 visits left give (12 + 2) / 3 = 4, so dueNext keeps 2. When testedNow reaches the share,
    // dueNext is empty.
    const size_t share = (open.size() + testedNow + visits - 1) / visits;
    open.resize(std::min(open.size(), share > testedNow ? share - testedNow : 0));
    c.dueNext = std::move(open);
    return c;
}

// Compares in upper case Latin-1. An empty filter, or a match on the padded group number or group
// text, keeps every detector of the group. Otherwise each detector must match its address, short
// type name or text. openOnly drops tested detectors first, and groups left empty are dropped.
std::vector<GroupState> FilterGroups(const Coverage& c, const std::string& filter, bool openOnly) {
    const std::string f = ToUpperLatin1(filter);
    auto holds = [&f](const std::string& text) {
        return ToUpperLatin1(text).find(f) != std::string::npos;
    };
    std::vector<GroupState> out;
    for (const GroupState& g : c.groups) {
        const bool wholeGroup = f.empty() || holds(Pad3(g.group)) || holds(g.text);
        GroupState kept{g.group, g.text, {}};
        for (const DetectorState& d : g.detectors) {
            if (openOnly && Tested(d.status)) continue;
            if (wholeGroup || holds(d.Address()) || holds(ShortTypeName(d.type)) || holds(d.text)) {
                kept.detectors.push_back(d);
            }
        }
        if (!kept.detectors.empty()) out.push_back(std::move(kept));
    }
    return out;
}

// Builds the JSON by concatenation. Texts go through JsonString and numbers are written as they
// are.
std::string CoverageJson(const Coverage& c, const Identity& id) {
    auto addresses = [](const auto& list) {
        std::string s = "[";
        for (const auto& d : list) {
            if (s.size() > 1) s += ",";
            s += JsonString(AddressText(d.group, d.element));
        }
        return s + "]";
    };
    char percent[32];
    // Uses the same rounding down as PercentText, but with a decimal point.
    std::snprintf(percent, sizeof percent, "%.1f", std::floor(c.Percent() * 10.0) / 10.0);
    std::string s =
        "{\"installation\":" + JsonString(id.installationName) +
        ",\"panelType\":" + JsonString(id.panelType) + ",\"year\":" + std::to_string(c.year) +
        ",\"detectors\":" + std::to_string(c.Detectors()) +
        ",\"tested\":" + std::to_string(c.TestedDetectors()) + ",\"percent\":" + percent +
        ",\"automatic\":{\"total\":" + std::to_string(c.automatic) +
        ",\"tested\":" + std::to_string(c.automaticTested) +
        "},\"manual\":{\"total\":" + std::to_string(c.manual) +
        ",\"tested\":" + std::to_string(c.manualTested) + "},\"visits\":[";
    bool first = true;
    for (const Visit& v : c.visits) {
        s += first ? "" : ",";
        first = false;
        // A visit without a clock offset writes null.
        s += "{\"id\":" + std::to_string(v.id) + ",\"started\":" + JsonString(v.started) +
             ",\"technician\":" + JsonString(v.technician) + ",\"clockOffsetMinutes\":" +
             (v.clockOffsetMinutes ? std::to_string(*v.clockOffsetMinutes) : "null") + "}";
    }
    // Both lists come out in group order, then element order.
    std::vector<DetectorState> tested, untested;
    for (const GroupState& g : c.groups) {
        for (const DetectorState& d : g.detectors)
            (Tested(d.status) ? tested : untested).push_back(d);
    }
    s += "],\"remainingVisits\":" + std::to_string(c.remainingVisits) +
         ",\"testedDetectors\":" + addresses(tested) +
         ",\"untestedDetectors\":" + addresses(untested) + ",\"dueNext\":" + addresses(c.dueNext) +
         ",\"vanished\":" + addresses(c.vanished) + ",\"unknown\":" + addresses(c.unknown) +
         ",\"groups\":[";
    // Each group entry gives its number, its text, its detector count and how many of those are
    // tested.
    first = true;
    for (const GroupState& g : c.groups) {
        s += first ? "" : ",";
        first = false;
        s += "{\"group\":" + std::to_string(g.group) + ",\"text\":" + JsonString(g.text) +
             ",\"detectors\":" + std::to_string(g.detectors.size()) +
             ",\"tested\":" + std::to_string(g.Tested()) + "}";
    }
    return s + "]}";
}

}  // namespace merlux::walktest
