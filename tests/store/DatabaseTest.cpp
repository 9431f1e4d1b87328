// The SQLite layer: a record is created once with its identity and schema, opened again as
// it was left, and refused clearly when it is another record, another installation, a newer
// program's, not a database at all, or held by another program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "store/Database.h"

namespace merlux::store {
namespace {

namespace fs = std::filesystem;

// Each test works in a folder named after the process id and the test name; the folder is emptied
// first and removed afterwards, so tests and parallel runs do not share files.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("merlux-store-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Holds the identity of the one record kind these tests create. Tests change single fields to
    // force a mismatch, and the 100 ms busy time-out keeps the locking test short.
    OpenOptions Options(const std::string& name = "rec.db") const {
        OpenOptions o;
        o.path = (dir_ / name).string();
        o.application = "walktest";
        o.installation = "site-a";
        o.schemaVersion = 1;
        o.schema = {"CREATE TABLE item(id INTEGER PRIMARY KEY, text TEXT NOT NULL)"};
        o.busyTimeoutMs = 100;
        return o;
    }
    // Rows come back in insertion order, by id.
    static std::vector<std::string> Items(Database& db) {
        std::vector<std::string> out;
        Statement s = db.Prepare("SELECT text FROM item ORDER BY id");
        while (s.Next()) out.push_back(s.Text(0));
        return out;
    }
    // Reports whether the insert ran, so a write refused on a read-only or locked database shows
    // up as false.
    static bool Insert(Database& db, const std::string& text) {
        return db.Prepare("INSERT INTO item(text) VALUES(?)").Bind(1, text).Run();
    }

    fs::path dir_;
};

TEST_F(DatabaseTest, CreatedOnceThenOpenedAsLeft) {
    {
        // The first open creates the file with its identity and schema. The block closes the file
        // before it is opened again.
        OpenResult r = Database::Open(Options());
        ASSERT_TRUE(r.db) << r.error.message;
        EXPECT_TRUE(Insert(*r.db, "001/002"));
        EXPECT_TRUE(Insert(*r.db, "text with 'quotes' and ü"));
    }
    OpenResult r = Database::Open(Options());
    ASSERT_TRUE(r.db) << r.error.message;
    EXPECT_EQ(r.db->SchemaVersion(), 1);
    EXPECT_EQ(r.db->Installation(), "site-a");
    EXPECT_EQ(Items(*r.db), (std::vector<std::string>{"001/002", "text with 'quotes' and ü"}));

    // An open that checks no installation takes any record of the right kind.
    OpenOptions any = Options();
    // An empty installation skips that check, and read-only keeps the file as it is.
    any.installation.clear();
    any.readOnly = true;
    OpenResult ro = Database::Open(any);
    ASSERT_TRUE(ro.db) << ro.error.message;
    EXPECT_EQ(ro.db->Installation(), "site-a");
    EXPECT_FALSE(Insert(*ro.db, "x")) << "a read-only open never writes";
}

TEST_F(DatabaseTest, RefusedFilesSayWhy) {
    ASSERT_TRUE(Database::Open(Options()).db);
    // A text file long enough to read as a header is reported as Damaged.
    std::ofstream(dir_ / "text.db") << "this is a text file, long enough to be read as a header "
                                       "by the database library and refused as such\n";
    // An empty file opened read-only is expected to give WrongApplication, not Damaged.
    std::ofstream(dir_ / "empty.db");

    struct Case {
        const char* what;
        std::function<void(OpenOptions&)> change;
        ErrorKind kind;
    };
    // Each case changes one option. Version 0 is below the stored 1, so the file counts as a newer
    // program's. Version 3 with no upgrade steps fails.
    const Case cases[] = {
        {"another kind of record", [](OpenOptions& o) { o.application = "journal"; },
         ErrorKind::WrongApplication},
        {"another installation's record", [](OpenOptions& o) { o.installation = "site-b"; },
         ErrorKind::WrongInstallation},
        {"a newer program's schema is left alone", [](OpenOptions& o) { o.schemaVersion = 0; },
         ErrorKind::NewerSchema},
        {"a text file is not a database",
         [&](OpenOptions& o) { o.path = (dir_ / "text.db").string(); }, ErrorKind::Damaged},
        {"a missing folder", [&](OpenOptions& o) { o.path = (dir_ / "no/such/x.db").string(); },
         ErrorKind::CannotOpen},
        {"listing a file that does not exist",
         [&](OpenOptions& o) {
             o.path = (dir_ / "missing.db").string();
             o.readOnly = true;
         },
         ErrorKind::CannotOpen},
        {"listing an empty file",
         [&](OpenOptions& o) {
             o.path = (dir_ / "empty.db").string();
             o.readOnly = true;
         },
         ErrorKind::WrongApplication},
        {"an older schema without its upgrade", [](OpenOptions& o) { o.schemaVersion = 3; },
         ErrorKind::Failed},
    };
    for (const Case& c : cases) {
        OpenOptions o = Options();
        c.change(o);
        const OpenResult r = Database::Open(o);
        EXPECT_FALSE(r.db) << c.what;
        EXPECT_EQ(r.error.kind, c.kind) << c.what << ": " << r.error.message;
        // Every refusal names the file's path in its message.
        EXPECT_NE(r.error.message.find(o.path), std::string::npos) << c.what;
    }
    // Nothing refused was changed: the record still opens as it was.
    EXPECT_TRUE(Database::Open(Options()).db);
    // A read-only open of a missing file creates nothing.
    EXPECT_FALSE(fs::exists(dir_ / "missing.db"));
}

TEST_F(DatabaseTest, UpgradesAnOlderSchemaInOneStep) {
    {
        OpenResult r = Database::Open(Options());
        ASSERT_TRUE(r.db);
        Insert(*r.db, "kept");
    }
    OpenOptions v2 = Options();
    v2.schemaVersion = 2;
    // There is one list of statements for each version step; from version 1 to 2 there is one
    // step. The column default fills in the row already stored.
    v2.upgrade = {{"ALTER TABLE item ADD COLUMN note TEXT DEFAULT 'none'"}};
    OpenResult r = Database::Open(v2);
    ASSERT_TRUE(r.db) << r.error.message;
    EXPECT_EQ(r.db->SchemaVersion(), 2);
    Statement s = r.db->Prepare("SELECT text, note FROM item");
    ASSERT_TRUE(s.Next());
    EXPECT_EQ(s.Text(0), "kept");
    EXPECT_EQ(s.Text(1), "none");

    // A failing upgrade leaves the file at its old version.
    OpenOptions bad = Options("other.db");
    ASSERT_TRUE(Database::Open(bad).db);
    bad.schemaVersion = 2;
    // The second statement fails after the first one succeeds.
    bad.upgrade = {{"ALTER TABLE item ADD COLUMN a TEXT", "THIS IS NOT SQL"}};
    EXPECT_EQ(Database::Open(bad).error.kind, ErrorKind::Failed);
    // Reopening at version 1 succeeds, which shows that the stored version stayed at 1 and that
    // the added column was not kept.
    OpenResult again = Database::Open(Options("other.db"));
    ASSERT_TRUE(again.db) << again.error.message;
    EXPECT_FALSE(again.db->Prepare("SELECT a FROM item").Valid()) << "half an upgrade was kept";
}

TEST_F(DatabaseTest, TransactionsCommitWholeOrNothing) {
    OpenResult r = Database::Open(Options());
    ASSERT_TRUE(r.db);
    {
        // A transaction that ends without Commit is undone when it goes out of scope, so 'dropped'
        // never appears.
        Transaction t(*r.db);
        ASSERT_TRUE(t.Active());
        Insert(*r.db, "dropped");
    }
    {
        Transaction t(*r.db);
        Insert(*r.db, "a");
        Insert(*r.db, "b");
        EXPECT_TRUE(t.Commit());
    }
    EXPECT_EQ(Items(*r.db), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DatabaseTest, TrimKeepsTheNewestRows) {
    OpenResult r = Database::Open(Options());
    ASSERT_TRUE(r.db);
    for (int i = 1; i <= 10; ++i) Insert(*r.db, std::to_string(i));
    // Trim keeps the 3 rows with the highest ids and returns how many it removed: 10 − 3 = 7,
    // leaving 8, 9 and 10. Trimming again removes 0, and a limit of 0 removes the last 3.
    EXPECT_EQ(r.db->Trim("item", "id", 3), 7);
    EXPECT_EQ(Items(*r.db), (std::vector<std::string>{"8", "9", "10"}));
    EXPECT_EQ(r.db->Trim("item", "id", 3), 0);
    EXPECT_EQ(r.db->Trim("item", "id", 0), 3);
    EXPECT_TRUE(Items(*r.db).empty());
}

TEST_F(DatabaseTest, AHeldFileIsLockedNotAHang) {
    OpenOptions owner = Options();
    // With exclusive set, the first open holds the file, so a second exclusive open is refused as
    // Locked instead of waiting.
    owner.exclusive = true;
    OpenResult first = Database::Open(owner);
    ASSERT_TRUE(first.db) << first.error.message;
    const OpenResult second = Database::Open(owner);
    EXPECT_FALSE(second.db);
    EXPECT_EQ(second.error.kind, ErrorKind::Locked) << second.error.message;

    // A reader still reads while the owner writes; a writer waits for the busy time-out and
    // is told the file is locked.
    OpenResult reader = Database::Open(Options());
    ASSERT_TRUE(reader.db) << reader.error.message;
    Transaction t(*first.db);
    Insert(*first.db, "pending");
    // The owner's uncommitted row is not visible to the reader.
    EXPECT_TRUE(Items(*reader.db).empty());
    // The reader's write fails after the busy time-out, and LastError reports Locked.
    EXPECT_FALSE(Insert(*reader.db, "blocked"));
    EXPECT_EQ(reader.db->LastError().kind, ErrorKind::Locked) << reader.db->LastError().message;
    EXPECT_TRUE(t.Commit());
    EXPECT_EQ(Items(*reader.db), std::vector<std::string>{"pending"});

    // Releasing the owner releases its hold, so the same exclusive open then succeeds.
    first.db.reset();
    EXPECT_TRUE(Database::Open(owner).db) << "the lock goes with its owner";
}

}  // namespace
}  // namespace merlux::store
