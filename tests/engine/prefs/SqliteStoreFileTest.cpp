/*
 * Builds SQLite files with plain SQL, opens them through PrefsStore or ServicesDatabase, and
 * checks which are taken and what the stores say about the rest. The refusals are rows of one
 * table, all run through the same parameterized test, which compares the file's bytes before and
 * after. Separate tests cover an accepted file without a version stamp, a save that fails, and a
 * directory that takes no new file. Each test works in a temporary directory of its own.
 */
#include "engine/prefs/SqliteStoreFile.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/platform/services/ServicesDatabase.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs one or more statements on a connection of its own, apart from the stores. ASSERT_EQ returns
// from this helper only, so the calling test goes on after a failed open.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message, so SQLite must free it; the null left by a success is
    // accepted too.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using Opener = std::function<void(const fs::path&)>;
// The store is a local of the lambda, so it is already closed when the test looks at the file
// again.
const Opener kPrefs = [](const fs::path& file) { engine::PrefsStore store(file); };
const Opener kServices = [](const fs::path& file) { engine::ServicesDatabase database(file); };

// Ends in a semicolon so that cases can append further statements directly.
constexpr const char* kPrefsLayout = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";

// One refused file. `reason` is searched for inside the message, so a row may give just the part
// that matters to it.
struct RefusedFile {
    const char* store;
    Opener open;
    std::string sql;  // what made the file
    std::string reason;
};

class SqliteStoreFileRefusalTest : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(SqliteStoreFileRefusalTest, IsRefusedForItsRealReasonAndLeftUntouched) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "store.sqlite";
    Sql(file, GetParam().sql);
    const std::string before = Bytes(file);
    try {
        GetParam().open(file);
        // Reached only if the store took the file; an exception of another type is not caught here
        // and fails the test through gtest.
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
    }
    // Would catch a store that creates tables or stamps a version before it has checked what the
    // file holds.
    EXPECT_EQ(Bytes(file), before) << "a refused file was written";
    // SQLite names its rollback journal after the database with this suffix; one left behind would
    // point to an unfinished write.
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RefusedFile.
void PrintTo(const RefusedFile& r, std::ostream* os) { *os << r.store << ": " << r.sql; }

// A primary key column reads as KEY 1 in the messages. The purchases row differs from the expected
// layout only by the missing UNIQUE on product_id. The format 7 row has the right table, so its
// version alone refuses it, and the last row holds no table at all.
INSTANTIATE_TEST_SUITE_P(
    Stores, SqliteStoreFileRefusalTest,
    ::testing::Values(
        RefusedFile{"prefs", kPrefs, "CREATE TABLE prefs (key TEXT, kind INTEGER, value);",
                    "its table 'prefs' has the layout (key TEXT, kind INTEGER, value) where (key TEXT NOT NULL KEY 1, "
                    "kind INTEGER NOT NULL, value) is expected"},
        RefusedFile{"prefs", kPrefs, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL);",
                    "its table 'prefs' has the layout (key TEXT NOT NULL KEY 1, kind INTEGER NOT NULL)"},
        RefusedFile{"prefs", kPrefs, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT, value);",
                    "has the layout (key TEXT NOT NULL KEY 1, kind TEXT, value)"},
        RefusedFile{"prefs", kPrefs, "CREATE TABLE notes (text); CREATE TABLE other (x);",
                    "it is not this store's file: it holds the tables notes, other"},
        RefusedFile{"prefs", kPrefs, std::string(kPrefsLayout) + "PRAGMA user_version=7;",
                    "it was written by a newer version (format 7, this build reads up to 1)"},
        RefusedFile{"services", kServices,
                    "CREATE TABLE purchases (seq INTEGER PRIMARY KEY AUTOINCREMENT, product_id TEXT NOT NULL,"
                    " original_json TEXT NOT NULL, signature TEXT NOT NULL);",
                    "its table 'purchases' has the layout (seq INTEGER KEY 1, product_id TEXT NOT NULL, original_json "
                    "TEXT NOT NULL, signature TEXT NOT NULL) where (seq INTEGER KEY 1, product_id TEXT NOT NULL, "
                    "original_json TEXT NOT NULL, signature TEXT NOT NULL, UNIQUE product_id) is expected"},
        RefusedFile{"services", kServices, "CREATE TABLE scores (leaderboard_id TEXT, score INTEGER NOT NULL);",
                    "its table 'scores' has the layout"},
        RefusedFile{"services", kServices, kPrefsLayout, "it is not this store's file: it holds the tables prefs"},
        RefusedFile{"services", kServices, "PRAGMA user_version=2;", "written by a newer version (format 2"}));

TEST(SqliteStoreFileTest, AnOlderFileOfTheRightLayoutIsTakenAndStamped) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    // No user_version is set here, and SQLite starts a new file at 0, which is what makes it an
    // older one.
    Sql(file, std::string(kPrefsLayout) + "INSERT INTO prefs VALUES ('Coin', 0, 12);");
    {
        // The inner block closes the store before a second connection reads the version, so a
        // stamp written at any time up to the close is seen.
        engine::PrefsStore store(file);
        EXPECT_EQ(store.GetInt("Coin"), 12);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), 1);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

TEST(SqliteStoreFileTest, AFailedSaveReportsSqlitesOwnReason) {
    testing_support::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite";
    // Must be opened before the table is swapped: at opening, the new layout would be refused.
    engine::PrefsStore store(file);
    // Changed behind the open store's back: its save statement no longer fits the table.
    Sql(file, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT, kind INTEGER, value);");
    store.SetInt("Coin", 1);
    // Started after SetInt, so the captured text covers the Flush and not the setup.
    testing_support::LogCapture log(spdlog::level::trace);
    EXPECT_FALSE(store.Flush());
    // The new table has no primary key, so the upsert's conflict target matches nothing and SQLite
    // rejects the statement.
    EXPECT_NE(log.Text().find("ON CONFLICT clause does not match any PRIMARY KEY or UNIQUE constraint"),
              std::string::npos)
        << log.Text();
    // This is SQLite's text for the OK code; it would show up if the message were read from a
    // connection whose last call had succeeded.
    EXPECT_EQ(log.Text().find("not an error"), std::string::npos) << log.Text();
}

TEST(SqliteStoreFileTest, ADirectoryThatCannotTakeANewFileSaysWhy) {
    testing_support::TempDir dir;
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    // 0555 leaves reading and entering allowed but takes away writing for everyone, the owner
    // included.
    chmod(locked.c_str(), 0555);
    // Root passes this check despite the mode, and then the failure under test could not happen.
    if (access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes into read-only directories";
    try {
        engine::PrefsStore store(locked / "prefs.sqlite");
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create it in '" + locked.string() + "': Permission denied"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_TRUE(fs::is_empty(locked));
    chmod(locked.c_str(), 0755);
}

}  // namespace
