// One small SQLite layer for what must survive a restart of the program: the bridge's event
// journal and the walk-test record. A database file belongs to one kind of record (its
// `application`) and, where given, to one installation; its schema carries a version.
//
// Use:
//   store::OpenOptions o;
//   o.path = "walk.db";
//   o.application = "walktest";              // a journal file is refused as a walk test
//   o.installation = "site-7/demo3000.big";  // "" = any installation
//   o.schemaVersion = 1;
//   o.schema = {"CREATE TABLE walk(id INTEGER PRIMARY KEY, element TEXT NOT NULL)"};
//   store::OpenResult r = store::Database::Open(o);
//   if (!r.db) { print r.error.message; }
//   store::Transaction t(*r.db);
//   store::Statement s = r.db->Prepare("INSERT INTO walk(element) VALUES(?)");
//   s.Bind(1, "001/002");
//   if (!s.Run() || !t.Commit()) { print r.db->LastError().message; }
//
// Nothing here throws: every call answers whether it worked, and LastError() says why not
// (the kind, and SQLite's words with the file name). A file that another program holds
// answers Locked after the busy time-out, never a hang.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace merlux::store {

enum class ErrorKind {
    None,
    CannotOpen,         // the file or its folder cannot be opened or created
    Locked,             // another connection holds the file (or, with `exclusive`, a program)
    Damaged,            // not a database, or its pages are corrupt
    WrongApplication,   // a database of another kind of record
    WrongInstallation,  // a record of another installation
    NewerSchema,        // written by a newer program: left untouched
    Failed,             // any other SQLite failure (a full disk, a bad statement)
};

struct Error {
    ErrorKind kind = ErrorKind::None;
    std::string message;  // English, with the file name; empty when nothing failed
};

struct OpenOptions {
    std::string path;
    std::string application;   // what the file records; checked on every open
    std::string installation;  // whose record it is; "" = not checked, not stored
    int schemaVersion = 1;     // >= 1
    // Statements that create the tables of schemaVersion in an empty file, run in one
    // transaction with the identity.
    std::vector<std::string> schema;
    // Statements that bring version n to n + 1: upgrade[n - 1]. An older file is upgraded
    // in one transaction; a file without its step is refused as NewerSchema's opposite
    // (Failed).
    std::vector<std::vector<std::string>> upgrade;
    // One program at a time: the file is locked for this connection's life (flock); a
    // second program that asks for it exclusively gets Locked at once. Readers that do not
    // ask still read (the file is in WAL mode).
    bool exclusive = false;
    bool readOnly = false;  // for listing: the file must exist and is never changed
    int busyTimeoutMs = 2000;
    // Every commit on disk before it returns (fsync). Off, a commit survives a kill of the
    // program but not a power loss.
    bool syncEveryCommit = false;
};

class Database;

// A prepared statement; parameters count from 1, columns from 0.
class Statement {
  public:
    Statement() = default;
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool Valid() const { return stmt_ != nullptr; }
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, const std::string& value);
    Statement& Bind(int index, const char* value) { return Bind(index, std::string(value)); }
    Statement& BindNull(int index);

    // The next row: true while there is one; false at the end or on an error
    // (Database::LastError() tells them apart: kind None at the end).
    bool Next();
    // Runs a statement that returns no rows; false on an error.
    bool Run();
    // Ready to run again with new parameters.
    void Reset();

    int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

  private:
    friend class Database;
    Statement(Database* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    Database* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

struct OpenResult {
    std::unique_ptr<Database> db;  // null when the file was refused
    Error error;
};

class Database {
  public:
    static OpenResult Open(const OpenOptions& options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }
    int SchemaVersion() const { return schemaVersion_; }
    const std::string& Installation() const { return installation_; }

    // A statement; an invalid one (Valid() false) when the SQL does not compile.
    Statement Prepare(const std::string& sql);
    // Runs statements that return no rows (several, separated by ';').
    bool Exec(const std::string& sql);
    int64_t LastInsertId() const;
    // Keeps the newest `keep` rows of `table` by its INTEGER PRIMARY KEY `idColumn` and
    // deletes the rest; the number deleted, or -1 on an error.
    int64_t Trim(const std::string& table, const std::string& idColumn, int64_t keep);

    const Error& LastError() const { return lastError_; }

  private:
    friend class Statement;
    friend class Transaction;
    Database() = default;
    // Records SQLite's error for `code` (an SQLite result code) and returns false.
    bool Fail(int code, const std::string& what);
    void ClearError() { lastError_ = {}; }

    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::string path_;
    std::string installation_;
    int schemaVersion_ = 0;
    Error lastError_;
};

// A write transaction (BEGIN IMMEDIATE): rolled back when it ends without Commit().
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Active() const { return active_; }  // false when BEGIN failed
    bool Commit();

  private:
    Database& db_;
    bool active_ = false;
};

// The kind as a word for messages and tests: "locked", "damaged", ...
const char* ErrorKindName(ErrorKind k);

}  // namespace merlux::store
