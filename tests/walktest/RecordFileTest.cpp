// The walk-test record file: visits add up across runs; a file of another installation, a
// damaged one and one another program holds are never changed, and the record goes on in
// memory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/model/ModelFixture.h"
#include "walktest/RecordFile.h"

namespace merlux::walktest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds a site with one place and one line holding two elements in group 1: type 2 'Flur' and
// type 4 'Ausgang'. Only the name differs between the sites in these tests.
Installation Site(const char* name) {
    json d = testing::Describe();
    d["installationName"] = name;
    d["places"] =
        json::array({{{"place", 1},
                      {"type", 0},
                      {"lines",
                       {{{"kind", 0},
                         {"elements",
                          {{{"type", 2}, {"text", "Flur"}, {"group", 1}, {"number", 1}},
                           {{"type", 4}, {"text", "Ausgang"}, {"group", 1}, {"number", 2}}}}}}}}});
    d["groups"] = json::array({{{"index", 1}, {"kind", 0}, {"text", "EG"}}});
    return testing::Load(testing::Build(d));
}

// Reads the whole file as bytes, to show that a refused file was left unchanged.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("merlux-walkfile-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The record path is derived from the installation file's path: schule.big gives
        // schule.walktest.db.
        path_ = RecordPathFor(dir_ / "schule.big");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // One visit's record over the file; the notices it gave.
    std::unique_ptr<WalkRecord> Record(const Installation& site, std::vector<std::string>& notices,
                                       WalkRecord::OpenResult expected) {
        auto r = std::make_unique<WalkRecord>(
            site, std::make_unique<RecordFile>(path_, RecordFile::Mode::Record), nullptr);
        r->onNotice = [&notices](const std::string& t) { notices.push_back(t); };
        EXPECT_EQ(r->Open(), expected);
        r->SetTechnician("M. Keller");
        return r;
    }
    // Read mode is expected to report Ready, even for a missing file, which gives empty data.
    RecordData Read(const Installation& site) {
        RecordFile f(path_, RecordFile::Mode::Read);
        RecordData d;
        std::string why;
        EXPECT_EQ(f.Open(IdentityOf(site), d, why), RecordStore::Opened::Ready) << why;
        return d;
    }

    fs::path dir_, path_;
};

TEST_F(RecordFileTest, VisitsAddUpAcrossRuns) {
    const Installation site = Site("Schule Nord");
    EXPECT_EQ(path_.filename(), "schule.walktest.db");
    EXPECT_TRUE(Read(site).visits.empty()) << "no file: an empty record, nothing created";
    EXPECT_FALSE(fs::exists(path_));
    std::vector<std::string> notices;
    // The temporary record is destroyed at the end of this statement, and the next open finds its
    // visit.
    Record(site, notices, WalkRecord::OpenResult::Ready)->InspectionAlarm(1, 1);
    {
        auto second = Record(site, notices, WalkRecord::OpenResult::Ready);
        EXPECT_EQ(second->Data().tests.size(), 1u) << "the first visit is there";
        second->InspectionAlarm(1, 2);
        // A second recorder on the same file at the same time keeps its visit in memory.
        std::vector<std::string> other;
        // While the second recorder holds the file, a third gets InMemory and one notice. Its
        // visit never reaches the file: two visits, not three.
        Record(site, other, WalkRecord::OpenResult::InMemory)->InspectionAlarm(1, 1);
        EXPECT_EQ(other.size(), 1u);
    }
    const RecordData d = Read(site);
    ASSERT_EQ(d.visits.size(), 2u);
    ASSERT_EQ(d.tests.size(), 2u);
    // The second visit's test points at that visit and carries position 2's text and type from the
    // site.
    EXPECT_EQ(d.tests[1].visit, d.visits[1].id);
    EXPECT_EQ(d.tests[1].text, "Ausgang");
    EXPECT_EQ(d.tests[1].type, 4);
    EXPECT_EQ(d.visits[0].technician, "M. Keller");
    EXPECT_TRUE(notices.empty());
}

TEST_F(RecordFileTest, AFileOfAnotherInstallationIsRefusedAndLeftAsItWas) {
    std::vector<std::string> notices;
    Record(Site("Schule Nord"), notices, WalkRecord::OpenResult::Ready)->InspectionAlarm(1, 1);
    // Bytes are taken after the first record is closed, to compare with after the foreign attempt.
    const std::string before = Bytes(path_);
    const Installation other = Site("Rathaus");
    // Same path, another installation name.
    auto r = Record(other, notices, WalkRecord::OpenResult::Foreign);
    r->InspectionAlarm(1, 2);
    EXPECT_EQ(r->Data().tests.size(), 1u) << "the visit goes on in memory";
    r.reset();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(path_.string()), std::string::npos) << notices[0];
    EXPECT_EQ(Bytes(path_), before);
    EXPECT_EQ(Read(Site("Schule Nord")).tests.size(), 1u);
}

TEST_F(RecordFileTest, ADamagedOrLockedFileKeepsItsBytesAndTheRecordGoesOnInMemory) {
    const Installation site = Site("Schule Nord");
    // Damaged: not a database at all.
    {
        std::ofstream(path_, std::ios::binary) << std::string(3000, 'x');
        const std::string before = Bytes(path_);
        std::vector<std::string> notices;
        auto r = Record(site, notices, WalkRecord::OpenResult::InMemory);
        // The alarm is still recorded in memory.
        EXPECT_EQ(r->InspectionAlarm(1, 1), WalkRecord::Taken::Recorded);
        EXPECT_EQ(r->Data().tests.size(), 1u);
        r.reset();
        EXPECT_EQ(notices.size(), 1u);
        EXPECT_EQ(Bytes(path_), before);
        fs::remove(path_);
    }
    // Locked: another program holds a write lock on a good record.
    std::vector<std::string> notices;
    Record(site, notices, WalkRecord::OpenResult::Ready)->InspectionAlarm(1, 1);
    sqlite3* other = nullptr;
    // A second SQLite connection takes an exclusive lock on the record.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        // The lock lets the record be read (the file is in WAL mode) but not written.
        auto r = std::make_unique<WalkRecord>(
            site, std::make_unique<RecordFile>(path_, RecordFile::Mode::Record), nullptr);
        r->onNotice = [&notices](const std::string& t) { notices.push_back(t); };
        const WalkRecord::OpenResult opened = r->Open();
        r->InspectionAlarm(1, 2);
        // Either the open fell back to memory, or it opened and the new test stayed unsaved. Both
        // outcomes are accepted.
        EXPECT_TRUE(opened == WalkRecord::OpenResult::InMemory || r->Unsaved() == 1u);
        EXPECT_EQ(r->Data().tests.size(), opened == WalkRecord::OpenResult::Ready ? 2u : 1u);
    }
    // The lock is released before the file is read back.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(notices.size(), 1u);
    const RecordData d = Read(site);
    EXPECT_EQ(d.visits.size(), 1u);
    // Only the first visit's test reached the file; the locked run added nothing.
    EXPECT_EQ(d.tests.size(), 1u) << "the first visit is all there";
}

}  // namespace
}  // namespace merlux::walktest
