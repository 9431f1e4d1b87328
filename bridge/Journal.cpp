/*
 * Implements the journal over one store::Database. Open and OpenForListing share the schema from
 * Options; the constructor prepares the insert and mark statements once, and each call binds, runs
 * and resets them. Append adds a row and calls Bound on every 64th append. Bound counts the
 * unpublished rows past the newest maxEvents before trimming. Unpublished and List read rows back
 * through Rows.
 */
#include "bridge/Journal.h"

namespace merlux::bridge {
namespace {

constexpr const char* kApplication = "merlux-bridge-journal";

store::OpenOptions Options(const std::string& path) {
    store::OpenOptions o;
    o.path = path;
    o.application = kApplication;
    o.schemaVersion = 1;
    // AUTOINCREMENT: a sequence number is never given twice, even after the oldest rows
    // were dropped, so a subscriber can tell a repeat from a new event.
    o.schema = {
        "CREATE TABLE event(seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
        "kind TEXT NOT NULL, body TEXT NOT NULL, published INTEGER NOT NULL DEFAULT 0)",
        "CREATE INDEX event_unpublished ON event(seq) WHERE published = 0",
        "CREATE INDEX event_time ON event(time)",
    };
    return o;
}

// How many appends between two trims: the bound is kept within a few rows without a
// DELETE for every event.
constexpr int64_t kBoundEvery = 64;

}  // namespace

// Splices the sequence number into the body by dropping the body's opening brace, e.g. seq 7 and
// body {"kind":"come"} give {"seq":7,"kind":"come"}; a body of two characters or fewer, such as
// {}, gives {"seq":7}.
std::string JournalEvent::Payload() const {
    std::string p = "{\"seq\":" + std::to_string(seq);
    if (body.size() > 2)
        p += "," + body.substr(1);
    else
        p += "}";
    return p;
}

// A bound below 1 is raised to 1.
Journal::Journal(std::unique_ptr<store::Database> db, int64_t maxEvents)
    : db_(std::move(db)), maxEvents_(maxEvents < 1 ? 1 : maxEvents) {
    insert_ = db_->Prepare("INSERT INTO event(time, kind, body) VALUES(?, ?, ?)");
    mark_ = db_->Prepare("UPDATE event SET published = 1 WHERE seq = ?");
}

std::unique_ptr<Journal> Journal::Open(const std::string& path, const std::string& site,
                                       bool exclusive, int64_t maxEvents, store::Error& error) {
    store::OpenOptions o = Options(path);
    o.installation = site;
    o.exclusive = exclusive;
    store::OpenResult r = store::Database::Open(o);
    if (!r.db) {
        error = r.error;
        return nullptr;
    }
    return std::unique_ptr<Journal>(new Journal(std::move(r.db), maxEvents));
}

std::unique_ptr<Journal> Journal::OpenForListing(const std::string& path, store::Error& error) {
    store::OpenOptions o = Options(path);
    o.readOnly = true;
    store::OpenResult r = store::Database::Open(o);
    if (!r.db) {
        error = r.error;
        return nullptr;
    }
    return std::unique_ptr<Journal>(new Journal(std::move(r.db), kDefaultJournalMaxEvents));
}

const std::string& Journal::Site() const { return db_->Installation(); }

std::optional<int64_t> Journal::Append(const std::string& time, const std::string& kind,
                                       const std::string& body) {
    insert_.Bind(1, time).Bind(2, kind).Bind(3, body);
    const bool ok = insert_.Run();
    // Reset runs before the result is checked, so a failed insert still leaves the statement ready
    // to be bound again.
    insert_.Reset();
    if (!ok) return std::nullopt;
    const int64_t seq = db_->LastInsertId();
    // Because trims are batched, the table can hold up to 63 rows more than maxEvents between two
    // trims.
    if (++appendsSinceBound_ >= kBoundEvery) Bound();
    return seq;
}

void Journal::Bound() {
    appendsSinceBound_ = 0;
    // The subquery finds the newest row beyond the bound, e.g. seqs 1 to 5 with maxEvents 3 give
    // seq 2, so unpublished rows among 1 and 2 are counted; with maxEvents or fewer rows it yields
    // NULL and the count is 0.
    store::Statement lost = db_->Prepare(
        "SELECT count(*) FROM event WHERE published = 0 AND seq <= (SELECT seq FROM event "
        "ORDER BY seq DESC LIMIT 1 OFFSET ?)");
    lost.Bind(1, maxEvents_);
    if (lost.Next()) droppedUnpublished_ += lost.Int(0);
    db_->Trim("event", "seq", maxEvents_);
}

bool Journal::MarkPublished(int64_t seq) {
    mark_.Bind(1, seq);
    const bool ok = mark_.Run();
    mark_.Reset();
    return ok;
}

namespace {
std::vector<JournalEvent> Rows(store::Statement& s) {
    std::vector<JournalEvent> out;
    while (s.Next()) {
        // The column order matches the SELECT lists of Unpublished and List.
        out.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4) != 0});
    }
    return out;
}
}  // namespace

std::vector<JournalEvent> Journal::Unpublished(int64_t afterSeq, size_t limit) {
    store::Statement s = db_->Prepare(
        "SELECT seq, time, kind, body, published FROM event WHERE published = 0 AND seq > ? "
        "ORDER BY seq LIMIT ?");
    s.Bind(1, afterSeq).Bind(2, static_cast<int64_t>(limit));
    return Rows(s);
}

std::vector<JournalEvent> Journal::List(const std::string& sinceTime) {
    store::Statement s = db_->Prepare(
        "SELECT seq, time, kind, body, published FROM event WHERE time >= ? ORDER BY seq");
    s.Bind(1, sinceTime);
    return Rows(s);
}

int64_t Journal::Count() {
    store::Statement s = db_->Prepare("SELECT count(*) FROM event");
    // count(*) always yields a row; 0 only covers a failed step.
    return s.Next() ? s.Int(0) : 0;
}

}  // namespace merlux::bridge
