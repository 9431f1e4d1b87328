// The walk-test record's rules and the year's coverage, over small installations built in
// code and a store in memory (or one that fails on purpose).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "tests/model/ModelFixture.h"
#include "walktest/Coverage.h"
#include "walktest/WalkRecord.h"

namespace merlux::walktest {
namespace {

using nlohmann::json;

// Builds one element entry of a test installation's description; the group and number give its
// address, so Element(2, "Flur 1", 1, 1) appears as "001/001" in the coverage.
json Element(int type, const char* text, int group, int number) {
    return {{"type", type}, {"text", text}, {"group", group}, {"number", number}};
}

// Group 1: three automatic detectors and a manual call point; group 2: a sounder (no
// detector) and a heat detector.
Installation Site(std::vector<json> elements = {}) {
    // An empty list stands for the default six elements, so Site() and Site({}) build the same
    // installation; any other list replaces all six.
    if (elements.empty()) {
        elements = {Element(2, "Flur 1", 1, 1), Element(2, "Flur 2", 1, 2),
                    Element(1, "Küche", 1, 3),  Element(4, "Ausgang", 1, 4),
                    Element(5, "Hupe", 2, 1),   Element(1, "Heizung", 2, 2)};
    }
    // Starts from the shared fixture description and puts every element on the single line of the
    // single place; the group texts matter because the filter test finds 002/002 by "Keller".
    json d = testing::Describe();
    d["installationName"] = "Schule Nord";
    d["places"] = json::array(
        {{{"place", 1}, {"type", 0}, {"lines", {{{"kind", 0}, {"elements", elements}}}}}});
    d["groups"] = json::array({{{"index", 1}, {"kind", 0}, {"text", "Erdgeschoss"}},
                               {{"index", 2}, {"kind", 0}, {"text", "Keller"}}});
    return testing::Load(testing::Build(d));
}

// A clock the test moves: seconds since the epoch of a local time.
struct TestClock {
    // Starts at zero until Set is called; Set goes through mktime, and tm_isdst = -1 lets it pick
    // summer or winter time itself.
    std::time_t now = 0;
    void Set(int year, int month, int day, int hour, int minute) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_isdst = -1;
        now = std::mktime(&tm);
    }
    // The lambda reads now through this, so a later Set or now += 60 is seen by every WalkRecord
    // holding it, and the TestClock must outlive them.
    Clock Get() {
        return [this] { return now; };
    }
};

// A store that keeps what it is given and can be told to refuse.
struct KeptStore : RecordStore {
    // Points at a RecordData owned by the test, so writes land there and survive the store and the
    // WalkRecord.
    RecordData* kept;
    int refuse = 0;  // the next this many writes fail
    Opened opened = Opened::Ready;
    explicit KeptStore(RecordData* into) : kept(into) {}
    // Only a Ready store copies the kept data into the record; Foreign or Unusable leave it alone
    // and give "refused" as the reason.
    Opened Open(const Identity&, RecordData& data, std::string& why) override {
        if (opened != Opened::Ready) why = "refused";
        if (opened == Opened::Ready) data = *kept;
        return opened;
    }
    // refuse counts down on each failed write, so with refuse = 2 the first two writes of any kind
    // answer "locked". Visit ids are the list size plus one, giving 1, 2, ... in the order visits
    // are stored.
    std::string AddVisit(Visit& v) override {
        if (refuse > 0 && refuse--) return "locked";
        v.id = static_cast<int64_t>(kept->visits.size()) + 1;
        kept->visits.push_back(v);
        return "";
    }
    std::string AddTest(const TestRecord& t) override {
        if (refuse > 0 && refuse--) return "locked";
        kept->tests.push_back(t);
        return "";
    }
    // The name a notice must show when this store is refused or fails.
    std::string Describe() const override { return "schule.walktest.db"; }
};

// Opens the store and names the technician before any event; Open's result is not checked here, so
// the refused-store test reads it back through InMemoryOnly.
std::unique_ptr<WalkRecord> StartVisit(const Installation& model, RecordData& file,
                                       TestClock& clock,
                                       std::vector<std::string>* notices = nullptr, int refuse = 0,
                                       RecordStore::Opened opened = RecordStore::Opened::Ready) {
    auto store = std::make_unique<KeptStore>(&file);
    store->refuse = refuse;
    store->opened = opened;
    auto r = std::make_unique<WalkRecord>(model, std::move(store), clock.Get());
    if (notices) r->onNotice = [notices](const std::string& t) { notices->push_back(t); };
    r->Open();
    r->SetTechnician("M. Keller");
    return r;
}

// Flattens the groups into address to status; only detectors are listed, so an address missing
// from the map (the sounder 002/001) is no detector.
std::map<std::string, Status> StatusByAddress(const Coverage& c) {
    std::map<std::string, Status> m;
    for (const GroupState& g : c.groups) {
        for (const DetectorState& d : g.detectors) m[d.Address()] = d.status;
    }
    return m;
}

TEST(WalkRecord, TestsAreCountedOncePerVisitAndAFireIsNeverATest) {
    const Installation site = Site();
    RecordData file;
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    auto r = StartVisit(site, file, clock);
    // The same detector in the same visit gives Repeated and is not stored again. The fire is
    // never stored as a test, but the unknown 9/9 is, so two tests reach the file.
    EXPECT_EQ(r->InspectionAlarm(1, 1), WalkRecord::Taken::Recorded);
    clock.now += 60;
    EXPECT_EQ(r->InspectionAlarm(1, 1), WalkRecord::Taken::Repeated) << "the gas did not clear";
    r->Fire(1, 2);
    EXPECT_EQ(r->InspectionAlarm(9, 9), WalkRecord::Taken::UnknownElement);
    ASSERT_EQ(file.tests.size(), 2u) << "written through";
    EXPECT_EQ(file.tests[0].text, "Flur 1") << "the element's text, trailing blanks gone";
    EXPECT_EQ(file.tests[0].type, 2);
    EXPECT_EQ(file.tests[0].technician, "M. Keller");
    EXPECT_EQ(file.tests[0].when, "2026-03-10 09:00:00");
    EXPECT_EQ(file.tests[1].type, 0) << "an element the file does not know";
    ASSERT_EQ(file.visits.size(), 1u);
    EXPECT_EQ(r->Fires().size(), 1u);

    const Coverage c = ComputeCoverage(site, r->Data(), {2026, r->CurrentVisit().id, "2026-03-10"});
    const auto s = StatusByAddress(c);
    EXPECT_EQ(s.at("001/001"), Status::ThisVisit);
    EXPECT_EQ(s.at("001/002"), Status::Never) << "the fire counted for nothing";
    EXPECT_FALSE(s.contains("002/001")) << "a sounder is no detector";
    // Four automatic detectors (both Flur, Küche, Heizung) and one call point make five; one
    // tested gives 1/5 = 20 %, written with a decimal comma.
    EXPECT_EQ(c.automatic, 4);
    EXPECT_EQ(c.manual, 1);
    EXPECT_EQ(c.TestedDetectors(), 1);
    EXPECT_EQ(c.PercentText(), "20,0 %");
    ASSERT_EQ(c.unknown.size(), 1u);
    EXPECT_EQ(c.unknown[0].group, 9);

    // The window's filter: by text in any case, by type, by group; "open only" drops 001/001.
    const struct {
        const char* filter;
        bool openOnly;
        std::vector<std::string> shown;
    } filters[] = {
        {"flur", false, {"001/001", "001/002"}},
        {"flur", true, {"001/002"}},
        {"HM", false, {"001/004"}},
        {"Keller", false, {"002/002"}},
        {"", true, {"001/002", "001/003", "001/004", "002/002"}},
    };
    for (const auto& f : filters) {
        std::vector<std::string> shown;
        for (const GroupState& g : FilterGroups(c, f.filter, f.openOnly)) {
            for (const DetectorState& d : g.detectors) shown.push_back(d.Address());
        }
        EXPECT_EQ(shown, f.shown) << f.filter << " " << f.openOnly;
    }
}

TEST(WalkRecord, ASecondVisitAddsToTheYearAndTheNextYearStartsAgain) {
    const Installation site = Site();
    RecordData file;
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    StartVisit(site, file, clock)->InspectionAlarm(1, 1);
    // A new StartVisit makes a new visit, so 001/001 is Recorded again and the file holds three
    // tests over two visits.
    clock.Set(2026, 6, 2, 10, 0);
    auto second = StartVisit(site, file, clock);
    EXPECT_EQ(second->InspectionAlarm(1, 1), WalkRecord::Taken::Recorded)
        << "a new visit tests again";
    second->InspectionAlarm(1, 4);
    ASSERT_EQ(file.visits.size(), 2u);
    EXPECT_EQ(file.tests.size(), 3u);

    auto s = StatusByAddress(ComputeCoverage(site, file, {2026, file.visits[1].id, "2026-06-02"}));
    EXPECT_EQ(s.at("001/001"), Status::ThisVisit);
    EXPECT_EQ(s.at("001/004"), Status::ThisVisit);
    // The first visit's report: only its own test is "this visit".
    s = StatusByAddress(ComputeCoverage(site, file, {2026, file.visits[0].id, "2026-06-02"}));
    EXPECT_EQ(s.at("001/004"), Status::ThisYear);

    // Next spring the tests of last year are due, and after twelve months overdue.
    s = StatusByAddress(ComputeCoverage(site, file, {2027, 0, "2027-04-01"}));
    EXPECT_EQ(s.at("001/001"), Status::Due);
    EXPECT_EQ(s.at("001/002"), Status::Never);
    s = StatusByAddress(ComputeCoverage(site, file, {2027, 0, "2027-06-03"}));
    EXPECT_EQ(s.at("001/001"), Status::Overdue);
}

TEST(WalkRecord, AChangedFileShowsVanishedDetectorsAndNewOnesAsNeverTested) {
    RecordData file;
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    {
        const Installation before = Site();
        auto r = StartVisit(before, file, clock);
        for (int e = 1; e <= 4; ++e) r->InspectionAlarm(1, e);
    }
    // 001/003 is gone, 001/004 became a smoke detector, 002/003 is new.
    const Installation after = Site({Element(2, "Flur 1", 1, 1), Element(2, "Flur 2", 1, 2),
                                     Element(2, "Ausgang neu", 1, 4), Element(1, "Heizung", 2, 2),
                                     Element(2, "Lager", 2, 3)});
    // Visit id 0 still shows the only visit's test of 001/001 as this visit.
    const Coverage c = ComputeCoverage(after, file, {2026, 0, "2026-04-01"});
    const auto s = StatusByAddress(c);
    EXPECT_EQ(s.at("001/001"), Status::ThisVisit);
    // The record's test of 001/004 was of a call point; now that the element is a smoke detector,
    // it no longer counts, and it also appears among the vanished.
    EXPECT_EQ(s.at("001/004"), Status::Never) << "a call point's test is no smoke detector's";
    EXPECT_EQ(s.at("002/003"), Status::Never);
    ASSERT_EQ(c.vanished.size(), 2u);
    EXPECT_EQ(AddressText(c.vanished[0].group, c.vanished[0].element), "001/003");
    // A vanished element keeps the text stored with its test, not any text from the new file.
    EXPECT_EQ(c.vanished[0].text, "Küche") << "as the record knew it";
    EXPECT_EQ(AddressText(c.vanished[1].group, c.vanished[1].element), "001/004");
    EXPECT_TRUE(c.unknown.empty());
}

TEST(WalkRecord, TheUntestedAreSpreadOverTheVisitsLeftLongestUntestedFirst) {
    // Eight smoke detectors in group 1.
    std::vector<json> elements;
    for (int e = 1; e <= 8; ++e) elements.push_back(Element(2, "Raum", 1, e));
    const Installation site = Site(elements);
    RecordData file;
    TestClock clock;
    clock.Set(2025, 5, 1, 9, 0);
    // The 2025 test of 001/005 leaves it open in 2026 but makes it the least urgent of the open
    // ones.
    StartVisit(site, file, clock)->InspectionAlarm(1, 5);  // last year
    clock.Set(2026, 2, 1, 9, 0);
    StartVisit(site, file, clock)->InspectionAlarm(1, 1);

    // One of four visits done, the second begins: 7 open over 3 visits -> 3 due now,
    // never-tested first.
    Coverage c = ComputeCoverage(site, file, {2026, -1, "2026-05-01", 4, true});
    EXPECT_EQ(c.remainingVisits, 3);
    ASSERT_EQ(c.dueNext.size(), 3u);
    EXPECT_EQ(c.dueNext[0].Address(), "001/002");
    EXPECT_EQ(c.dueNext[2].Address(), "001/004");
    // Two of them tested during the visit: one of its share is left.
    auto visit = StartVisit(site, file, clock);
    visit->InspectionAlarm(1, 2);
    visit->InspectionAlarm(1, 3);
    // The visit's share stays three; two tested during it leave one, 001/004.
    c = ComputeCoverage(site, visit->Data(),
                        {2026, visit->CurrentVisit().id, "2026-05-01", 4, true});
    ASSERT_EQ(c.dueNext.size(), 1u);
    EXPECT_EQ(c.dueNext[0].Address(), "001/004");
    // The report after it: the 5 open over the 2 visits left.
    c = ComputeCoverage(site, visit->Data(), {2026, 0, "2026-05-01"});
    EXPECT_EQ(c.remainingVisits, 2);
    EXPECT_EQ(c.dueNext.size(), 3u);
    // At the last visit of the year everything open is due.
    c = ComputeCoverage(site, visit->Data(), {2026, -1, "2026-11-01", 3, true});
    EXPECT_EQ(c.remainingVisits, 1);
    EXPECT_EQ(c.dueNext.size(), 5u);
    EXPECT_EQ(c.dueNext.back().Address(), "001/005") << "tested last year: least urgent";
}

TEST(WalkRecord, AStoreThatFailsKeepsTheTestsInMemoryAndTakesThemLater) {
    const Installation site = Site();
    RecordData file;
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    std::vector<std::string> notices;
    // The first two writes fail: the visit is not in the file, the test waits in memory counted by
    // Unsaved, and one notice is given.
    auto r = StartVisit(site, file, clock, &notices, /*refuse=*/2);
    r->InspectionAlarm(1, 1);
    EXPECT_TRUE(file.visits.empty());
    EXPECT_EQ(r->Unsaved(), 1u);
    ASSERT_EQ(notices.size(), 1u) << "the user is told";
    EXPECT_EQ(r->Data().tests.size(), 1u) << "the record goes on";
    // The next test's writes succeed and carry the waiting visit and test along; the visit keeps
    // the id the store gave it late.
    r->InspectionAlarm(1, 2);
    EXPECT_EQ(r->Unsaved(), 0u);
    ASSERT_EQ(file.visits.size(), 1u);
    ASSERT_EQ(file.tests.size(), 2u);
    EXPECT_EQ(file.tests[0].visit, file.visits[0].id) << "the late visit keeps its tests";
    EXPECT_EQ(r->CurrentVisit().id, file.visits[0].id);
}

TEST(WalkRecord, ARefusedOrUnusableFileIsNeverWrittenAndTheRecordGoesOnInMemory) {
    const Installation site = Site();
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    for (auto opened : {RecordStore::Opened::Foreign, RecordStore::Opened::Unusable}) {
        RecordData file;
        // A visit already in the file shows that a refused store's contents are neither read nor
        // changed.
        file.visits.push_back({1, "2025-01-01 08:00:00", "A", {}});
        std::vector<std::string> notices;
        auto r = StartVisit(site, file, clock, &notices, 0, opened);
        EXPECT_TRUE(r->InMemoryOnly());
        r->InspectionAlarm(1, 1);
        EXPECT_EQ(file.visits.size(), 1u);
        EXPECT_TRUE(file.tests.empty());
        EXPECT_EQ(r->Data().tests.size(), 1u);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("schule.walktest.db"), std::string::npos) << notices[0];
    }
}

TEST(WalkRecord, APanelClockFarFromThePcsIsToldOnceAndKeptWithTheVisit) {
    const Installation site = Site();
    RecordData file;
    TestClock clock;
    clock.Set(2026, 3, 10, 9, 0);
    std::vector<std::string> notices;
    auto r = StartVisit(site, file, clock, &notices);
    // The arguments read as hour, minute, day, month and two-digit year: 09:05 on 10.3.26 against
    // the PC's 09:00 is five minutes.
    r->PanelClock(9, 5, 10, 3, 26);  // five minutes: within the tolerance
    EXPECT_TRUE(notices.empty());
    // 12.12.25 is about 88 days behind the PC; the second reading is just as far off and gives no
    // second notice.
    r->PanelClock(14, 3, 12, 12, 25);  // months behind
    r->PanelClock(14, 4, 12, 12, 25);
    EXPECT_EQ(notices.size(), 1u);
    r->InspectionAlarm(1, 1);
    ASSERT_EQ(file.visits.size(), 1u);
    ASSERT_TRUE(file.visits[0].clockOffsetMinutes);
    // The offset is kept in minutes; -60 * 24 * 80 is eighty days, which the December reading
    // exceeds.
    EXPECT_LT(*file.visits[0].clockOffsetMinutes, -60L * 24 * 80);
    EXPECT_EQ(file.tests[0].when.substr(0, 10), "2026-03-10") << "the times stay the PC's";
}

}  // namespace
}  // namespace merlux::walktest
