/*
 * A thin layer over SQLite that opens a record file, checks it and upgrades it, then runs
 * statements and write transactions on it. Open takes the file through a fixed order: open,
 * optional flock, a first read, journal and sync modes, schema creation in an empty file, the
 * identity check, then the version upgrade. Statement and Transaction report failures into the
 * owning Database's lastError_. Each Prepare, Exec, Next and Run clears that error first. A
 * Statement keeps a raw pointer to its Database, so it must not outlive it.
 */
#include "store/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace merlux::store {
namespace {

// Maps an SQLite result code to the program's kind by its low byte, the primary code, so an
// extended code still lands on its family. Any code not listed becomes Failed.
ErrorKind KindOf(int code) {
    switch (code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return ErrorKind::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return ErrorKind::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return ErrorKind::CannotOpen;
        default:
            return ErrorKind::Failed;
    }
}

// Holds the file's identity as key/value rows "application" and "installation"; Open creates it in
// an empty file and reads it on every open.
const char* kMetaTable = "merlux_store";

}  // namespace

const char* ErrorKindName(ErrorKind k) {
    switch (k) {
        case ErrorKind::None:
            return "none";
        case ErrorKind::CannotOpen:
            return "cannot-open";
        case ErrorKind::Locked:
            return "locked";
        case ErrorKind::Damaged:
            return "damaged";
        case ErrorKind::WrongApplication:
            return "wrong-application";
        case ErrorKind::WrongInstallation:
            return "wrong-installation";
        case ErrorKind::NewerSchema:
            return "newer-schema";
        case ErrorKind::Failed:
            return "failed";
    }
    // Reached only for a value outside the enumeration.
    return "failed";
}

// --- Statement ---------------------------------------------------------------------------

Statement::Statement(Statement&& o) noexcept : db_(o.db_), stmt_(o.stmt_) { o.stmt_ = nullptr; }

// Finalizes the statement it held before taking over the other's. The moved-from one is left
// invalid, so its destructor passes null to sqlite3_finalize, which does nothing.
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(stmt_);
        db_ = o.db_;
        stmt_ = o.stmt_;
        o.stmt_ = nullptr;
    }
    return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int index, int64_t value) {
    // On an invalid statement every Bind returns without effect, so a chain after a failed Prepare
    // still compiles and the failure shows in LastError.
    if (stmt_) sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

Statement& Statement::Bind(int index, const std::string& value) {
    if (stmt_) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary string built by the const
        // char* overload may die right after the call.
        sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

Statement& Statement::BindNull(int index) {
    if (stmt_) sqlite3_bind_null(stmt_, index);
    return *this;
}

bool Statement::Next() {
    if (!stmt_) return false;
    // Clearing first means that after a false return, kind None marks the end of the rows and
    // anything else is this step's failure.
    db_->ClearError();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        db_->Fail(rc, "step");
        // After a failed step the statement is reset so it can be run again.
        sqlite3_reset(stmt_);
    }
    return false;
}

bool Statement::Run() {
    if (!stmt_) return false;
    db_->ClearError();
    const int rc = sqlite3_step(stmt_);
    // Resets at once, whatever the step returned, but keeps the bindings, so the statement can be
    // run again straight away. A returned row also counts as success.
    sqlite3_reset(stmt_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    return db_->Fail(rc, "write");
}

void Statement::Reset() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    // Unlike Run's reset, this also clears the bindings, which then read as NULL.
    sqlite3_clear_bindings(stmt_);
}

int64_t Statement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

std::string Statement::Text(int column) const {
    if (!stmt_) return {};
    const auto* p = sqlite3_column_text(stmt_, column);
    // Takes the length from SQLite instead of stopping at a zero byte, so embedded NULs survive. A
    // NULL column or an invalid statement gives "".
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
             : std::string();
}

bool Statement::IsNull(int column) const {
    // An invalid statement reads every column as NULL.
    return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// --- Database ----------------------------------------------------------------------------

bool Database::Fail(int code, const std::string& what) {
    lastError_.kind = KindOf(code);
    // Uses the connection's own message when there is a connection, else SQLite's generic text for
    // the code. The result reads "path: what: why".
    std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    if (lastError_.kind == ErrorKind::Damaged) why = "not a readable database (" + why + ")";
    if (lastError_.kind == ErrorKind::Locked) why = "in use by another program (" + why + ")";
    lastError_.message = path_ + ": " + what + ": " + why;
    return false;
}

Statement Database::Prepare(const std::string& sql) {
    ClearError();
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        Fail(rc, "prepare");
        // A default Statement is invalid, and each of its calls does nothing; the reason stays in
        // LastError.
        return {};
    }
    return Statement(this, stmt);
}

bool Database::Exec(const std::string& sql) {
    ClearError();
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    // Fail returns false, so this yields true only on SQLITE_OK.
    return rc == SQLITE_OK || Fail(rc, "exec");
}

int64_t Database::LastInsertId() const { return sqlite3_last_insert_rowid(db_); }

// The subquery picks the id `keep` places below the newest; that row and all older ones go. With
// ids 1..10 and keep 3, OFFSET 3 gives 7, so rows 1..7 are deleted and 8..10 stay. With keep or
// fewer rows the subquery is NULL, no row matches, and 0 is returned.
int64_t Database::Trim(const std::string& table, const std::string& idColumn, int64_t keep) {
    // Names come from the program's own schema, never from outside input.
    Statement s =
        Prepare("DELETE FROM " + table + " WHERE " + idColumn + " <= (SELECT " + idColumn +
                " FROM " + table + " ORDER BY " + idColumn + " DESC LIMIT 1 OFFSET ?)");
    if (!s.Valid()) return -1;
    // A negative keep counts as 0: OFFSET 0 selects the newest id, so every row is deleted.
    s.Bind(1, keep < 0 ? 0 : keep);
    if (!s.Run()) return -1;
    // Counts the rows changed by the most recent statement on this connection, which is the DELETE
    // just run.
    return sqlite3_changes(db_);
}

Database::~Database() {
    sqlite3_close_v2(db_);
    // The flock goes last: SQLite's own locks must be gone before another program gets in.
    if (lockFd_ >= 0) close(lockFd_);
}

OpenResult Database::Open(const OpenOptions& o) {
    OpenResult result;
    std::unique_ptr<Database> d(new Database());
    d->path_ = o.path;
    // Both lambdas move `result` out, so each is used only as a return value. On any refusal the
    // unique_ptr destroys the partly built Database, closing its handle and lock.
    auto refuse = [&](ErrorKind kind, const std::string& why) {
        result.error = {kind, o.path + ": " + why};
        return std::move(result);
    };
    auto failed = [&](const Error& e) {
        result.error = e;
        return std::move(result);
    };
    if (o.path.empty()) return refuse(ErrorKind::CannotOpen, "no file name");
    // Checking first puts the system's own reason in the refusal.
    if (o.readOnly && access(o.path.c_str(), F_OK) != 0) {
        return refuse(ErrorKind::CannotOpen, std::strerror(errno));
    }
    const int flags =
        (o.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
        SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(o.path.c_str(), &d->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        d->Fail(rc, "open");
        // An open failure that maps to no particular kind is reported as CannotOpen.
        if (d->lastError_.kind == ErrorKind::Failed) d->lastError_.kind = ErrorKind::CannotOpen;
        return failed(d->lastError_);
    }
    sqlite3_busy_timeout(d->db_, o.busyTimeoutMs);
    // Keeps result codes primary, the form KindOf lists.
    sqlite3_extended_result_codes(d->db_, 0);

    if (o.exclusive) {
        d->lockFd_ = ::open(o.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (d->lockFd_ < 0) return refuse(ErrorKind::CannotOpen, std::strerror(errno));
        // LOCK_NB makes a second exclusive opener fail at once with Locked instead of waiting. The
        // lock lives on its own descriptor until the destructor closes it.
        if (flock(d->lockFd_, LOCK_EX | LOCK_NB) != 0) {
            return refuse(ErrorKind::Locked, "in use by another program");
        }
    }

    // The first read tells a database from any other file.
    auto count = [&](const std::string& sql, int64_t& n) {
        Statement s = d->Prepare(sql);
        if (!s.Valid()) return false;
        // A query with no row counts as success and leaves n untouched, unless the step failed.
        if (!s.Next()) return d->lastError_.kind == ErrorKind::None;
        n = s.Int(0);
        return true;
    };
    int64_t tables = 0;
    // A file that is not a database fails here, as Damaged.
    if (!count("SELECT count(*) FROM sqlite_master", tables)) return failed(d->lastError_);

    if (!o.readOnly) {
        // Only a new, empty file is switched to WAL; an existing file is merely queried and keeps
        // its journal mode.
        const std::string mode = tables == 0 ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode";
        if (!d->Exec(mode) || !d->Exec(std::string("PRAGMA synchronous=") +
                                       (o.syncEveryCommit ? "FULL" : "NORMAL"))) {
            return failed(d->lastError_);
        }
        if (tables == 0) {
            // Created inside one transaction, so a second program opening the same new
            // file either waits for the whole schema or creates it itself, never half.
            Transaction t(*d);
            if (!t.Active()) return failed(d->lastError_);
            // Counted again inside the immediate transaction: another program may have created the
            // schema after the first count. In that case creation is skipped and only the identity
            // check below runs.
            int64_t again = 0;
            if (!count("SELECT count(*) FROM sqlite_master", again)) return failed(d->lastError_);
            if (again == 0) {
                if (!d->Exec(std::string("CREATE TABLE ") + kMetaTable +
                             "(key TEXT PRIMARY KEY, value TEXT NOT NULL)")) {
                    return failed(d->lastError_);
                }
                Statement ins =
                    d->Prepare(std::string("INSERT INTO ") + kMetaTable + " VALUES(?, ?)");
                if (!ins.Bind(1, "application").Bind(2, o.application).Run()) {
                    return failed(d->lastError_);
                }
                // The bindings survive Run's reset, so both parameters are bound anew for the
                // second row.
                if (!ins.Bind(1, "installation").Bind(2, o.installation).Run()) {
                    return failed(d->lastError_);
                }
                for (const std::string& sql : o.schema) {
                    if (!d->Exec(sql)) return failed(d->lastError_);
                }
                if (!d->Exec("PRAGMA user_version=" + std::to_string(o.schemaVersion))) {
                    return failed(d->lastError_);
                }
            }
            if (!t.Commit()) return failed(d->lastError_);
        }
    } else if (tables == 0) {
        // A read-only open can create nothing, so an empty file has no identity to match.
        return refuse(ErrorKind::WrongApplication, "empty file, no " + o.application + " record");
    }

    // Whose record is it?
    std::string application, installation;
    {
        Statement s = d->Prepare(std::string("SELECT key, value FROM ") + kMetaTable);
        if (!s.Valid()) {
            // A missing identity table fails to prepare as a plain error (Failed) and is read as
            // another application's file; a locked or damaged file keeps its own kind.
            if (d->lastError_.kind != ErrorKind::Failed) return failed(d->lastError_);
            return refuse(ErrorKind::WrongApplication, "not a Merlux record");
        }
        // Other keys are ignored; a missing key leaves its value empty, which then fails the
        // comparison below.
        while (s.Next()) {
            if (s.Text(0) == "application") application = s.Text(1);
            if (s.Text(0) == "installation") installation = s.Text(1);
        }
        // Next returns false both at the end and on a failure, so the error kind tells them apart.
        if (d->lastError_.kind != ErrorKind::None) return failed(d->lastError_);
    }
    if (application != o.application) {
        return refuse(ErrorKind::WrongApplication,
                      "a " + application + " record, not a " + o.application + " record");
    }
    if (!o.installation.empty() && installation != o.installation) {
        return refuse(ErrorKind::WrongInstallation,
                      "the record of " + installation + ", not of " + o.installation);
    }
    d->installation_ = installation;

    int64_t version = 0;
    if (!count("PRAGMA user_version", version)) return failed(d->lastError_);
    if (version > o.schemaVersion) {
        return refuse(ErrorKind::NewerSchema, "written by a newer program (schema " +
                                                  std::to_string(version) + ", this one reads " +
                                                  std::to_string(o.schemaVersion) + ")");
    }
    if (version < o.schemaVersion) {
        if (o.readOnly) {
            return refuse(ErrorKind::Failed, "an older schema " + std::to_string(version) +
                                                 ": open it once for writing to upgrade it");
        }
        Transaction t(*d);
        if (!t.Active()) return failed(d->lastError_);
        // Steps up from the file's version in one transaction. A file at 1 opened with
        // schemaVersion 3 runs upgrade[0] then upgrade[1]; a failed step rolls all of it back.
        // Version 0 and a missing step are refused.
        for (int64_t v = version; v < o.schemaVersion; ++v) {
            if (v < 1 || static_cast<size_t>(v) > o.upgrade.size()) {
                return refuse(ErrorKind::Failed, "no upgrade from schema " + std::to_string(v));
            }
            for (const std::string& sql : o.upgrade[static_cast<size_t>(v - 1)]) {
                if (!d->Exec(sql)) return failed(d->lastError_);
            }
        }
        // The version is written inside the same transaction, so it changes only together with the
        // tables.
        if (!d->Exec("PRAGMA user_version=" + std::to_string(o.schemaVersion)) || !t.Commit()) {
            return failed(d->lastError_);
        }
    }
    d->schemaVersion_ = o.schemaVersion;
    // Drops any error left by the checks, so a freshly opened database reports None.
    d->ClearError();
    result.db = std::move(d);
    return result;
}

// --- Transaction -------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) { active_ = db_.Exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // Rolls back through SQLite directly instead of Exec, so LastError keeps the failure that
    // ended the transaction.
    if (active_) sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Commits at most once; after either outcome Active() is false and the destructor does nothing.
bool Transaction::Commit() {
    if (!active_) return false;
    if (!db_.Exec("COMMIT")) {
        // A failed COMMIT may leave the transaction open: roll it back so the next one
        // starts clean.
        if (!sqlite3_get_autocommit(db_.db_)) {
            sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        active_ = false;
        return false;
    }
    active_ = false;
    return true;
}

}  // namespace merlux::store
