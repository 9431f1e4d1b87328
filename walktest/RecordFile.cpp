// The walk-test record file over the program's SQLite layer.
#include "walktest/RecordFile.h"

#include "store/Database.h"

namespace merlux::walktest {
namespace {

// Both are handed to store::Database::Open together with the installation's text. A file that
// names another application or installation fails with WrongApplication or WrongInstallation,
// which Open below turns into Foreign.
constexpr const char* kApplication = "merlux-walktest";
constexpr int kSchemaVersion = 1;

}  // namespace

// replace_extension swaps only the last extension: "anlage.big" becomes "anlage.walktest.db", and
// a name without an extension simply gains ".walktest.db".
std::filesystem::path RecordPathFor(const std::filesystem::path& programmingFile) {
    std::filesystem::path p = programmingFile;
    p.replace_extension(".walktest.db");
    return p;
}

RecordFile::RecordFile(std::filesystem::path path, Mode mode)
    : path_(std::move(path)), mode_(mode) {}

RecordFile::~RecordFile() = default;

RecordStore::Opened RecordFile::Open(const Identity& id, RecordData& data, std::string& why) {
    // This is a report on a programming file that has no record yet. It answers Ready with `data`
    // left as it came and with no database, so AddVisit and AddTest would answer "no record file".
    if (mode_ == Mode::Read && !std::filesystem::exists(path_)) return Opened::Ready;
    store::OpenOptions o;
    o.path = path_.string();
    o.application = kApplication;
    o.installation = id.Text();
    o.schemaVersion = kSchemaVersion;
    // Each test row points to its visit, and times are the "YYYY-MM-DD HH:MM:SS" stamps.
    // clock_offset stays NULL when the visit carries no offset.
    o.schema = {
        "CREATE TABLE visit(id INTEGER PRIMARY KEY, started TEXT NOT NULL, "
        "technician TEXT NOT NULL, clock_offset INTEGER)",
        "CREATE TABLE test(id INTEGER PRIMARY KEY, visit INTEGER NOT NULL REFERENCES visit(id), "
        "time TEXT NOT NULL, grp INTEGER NOT NULL, element INTEGER NOT NULL, "
        "type INTEGER NOT NULL, text TEXT NOT NULL, technician TEXT NOT NULL)",
    };
    o.readOnly = mode_ == Mode::Read;
    // One recorder at a time; a write that waits must not hold up the panel's events long.
    o.exclusive = mode_ == Mode::Record;
    o.busyTimeoutMs = 250;
    // A test is recorded once: a power cut after it must not take it away.
    o.syncEveryCommit = true;
    store::OpenResult r = store::Database::Open(o);
    if (!r.db) {
        why = r.error.message;
        const bool foreign = r.error.kind == store::ErrorKind::WrongInstallation ||
                             r.error.kind == store::ErrorKind::WrongApplication;
        return foreign ? Opened::Foreign : Opened::Unusable;
    }
    db_ = std::move(r.db);
    // The record is read into a local first, so a failure halfway leaves the caller's `data`
    // untouched, as RecordStore::Open promises.
    RecordData loaded;
    store::Statement visits =
        db_->Prepare("SELECT id, started, technician, clock_offset FROM visit ORDER BY id");
    while (visits.Next()) {
        Visit v;
        v.id = visits.Int(0);
        v.started = visits.Text(1);
        v.technician = visits.Text(2);
        // A NULL offset stays an empty optional, which keeps "no difference known" apart from a
        // difference of zero.
        if (!visits.IsNull(3)) v.clockOffsetMinutes = static_cast<long>(visits.Int(3));
        loaded.visits.push_back(std::move(v));
    }
    store::Statement tests = db_->Prepare(
        "SELECT visit, time, grp, element, type, text, technician FROM test ORDER BY id");
    // Both queries order by id, so visits and tests come back in the order they were added. Tests
    // are read only while the visit query stayed valid.
    while (visits.Valid() && tests.Next()) {
        TestRecord t;
        t.visit = tests.Int(0);
        t.when = tests.Text(1);
        t.group = static_cast<long>(tests.Int(2));
        t.element = static_cast<int>(tests.Int(3));
        t.type = static_cast<int>(tests.Int(4));
        t.text = tests.Text(5);
        t.technician = tests.Text(6);
        loaded.tests.push_back(std::move(t));
    }
    // Any read error drops the database again and answers Unusable, so a half-loaded file is never
    // written into and WalkRecord goes on in memory.
    if (!visits.Valid() || !tests.Valid() || db_->LastError().kind != store::ErrorKind::None) {
        why = db_->LastError().message;
        db_.reset();
        return Opened::Unusable;
    }
    data = std::move(loaded);
    return Opened::Ready;
}

std::string RecordFile::AddVisit(Visit& visit) {
    // Only a Record-mode file that opened can write; Read mode and a failed Open both land here.
    if (!db_ || mode_ != Mode::Record) return "no record file";
    store::Statement s =
        db_->Prepare("INSERT INTO visit(started, technician, clock_offset) VALUES(?, ?, ?)");
    s.Bind(1, visit.started).Bind(2, visit.technician);
    if (visit.clockOffsetMinutes) {
        s.Bind(3, static_cast<int64_t>(*visit.clockOffsetMinutes));
    } else {
        s.BindNull(3);
    }
    if (!s.Run()) return db_->LastError().message;
    // The row id the database assigned becomes visit.id, which the tests of this visit then refer
    // to.
    visit.id = db_->LastInsertId();
    return "";
}

std::string RecordFile::AddTest(const TestRecord& t) {
    if (!db_ || mode_ != Mode::Record) return "no record file";
    store::Statement s = db_->Prepare(
        "INSERT INTO test(visit, time, grp, element, type, text, technician) "
        "VALUES(?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, t.visit)
        .Bind(2, t.when)
        .Bind(3, static_cast<int64_t>(t.group))
        .Bind(4, static_cast<int64_t>(t.element))
        .Bind(5, static_cast<int64_t>(t.type))
        .Bind(6, t.text)
        .Bind(7, t.technician);
    if (!s.Run()) return db_->LastError().message;
    return "";
}

}  // namespace merlux::walktest
