/*
 * Stores purchases, scores and achievements in three SQLite tables over one connection, which is
 * opened in the constructor and closed in the destructor. Each method prepares its own short-lived
 * Statement, binds the values, steps it and then looks at ok(). That flag separates a query
 * without rows, which is a normal answer, from a failure, which goes through LogFailure. Reads
 * that fail still return a value: what was read so far, nothing, or false.
 */
#include "engine/platform/services/ServicesDatabase.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteStoreFile.h"

namespace engine {

namespace {

// Bumped when a table's layout changes; a file from a newer build is refused.
constexpr int kSchemaVersion = 1;

// Each entry is a table name with its column definitions. The UNIQUE and PRIMARY KEY constraints
// carry rules that the statements below depend on: one row per product, per leaderboard and per
// achievement.
constexpr SqliteStoreFile::Table kTables[] = {
    {"purchases",
     "seq INTEGER PRIMARY KEY AUTOINCREMENT, product_id TEXT UNIQUE NOT NULL, original_json TEXT NOT NULL,"
     " signature TEXT NOT NULL"},
    {"scores", "leaderboard_id TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL"},
    {"achievements", "achievement_id TEXT PRIMARY KEY NOT NULL"},
};

// One prepared statement; parameters are bound in order, and any failure sticks.
class Statement {
public:
    // A failed prepare leaves stmt_ null and ok_ false, so Bind and Step then do nothing and the
    // caller needs to test ok() only once, at the end.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(std::string_view text) {
        // SQLite numbers parameters from 1, hence the increment before use. SQLITE_TRANSIENT makes
        // SQLite copy the bytes, so the text may go away before Step runs.
        ok_ = ok_ && sqlite3_bind_text64(stmt_, ++index_, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
                         SQLITE_OK;
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        ok_ = ok_ && sqlite3_bind_int64(stmt_, ++index_, value) == SQLITE_OK;
        return *this;
    }
    // True while it yields rows.
    bool Step() {
        if (!ok_) return false;
        const int rc = sqlite3_step(stmt_);
        // Reaching the end (SQLITE_DONE) keeps ok_ true although Step returns false; any other
        // result code clears it for good.
        ok_ = rc == SQLITE_ROW || rc == SQLITE_DONE;
        return rc == SQLITE_ROW;
    }
    bool ok() const { return ok_; }
    std::string Text(int column) const {
        // The text must be fetched before its byte count, since fetching it may convert the value.
        // A NULL column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::int64_t Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
    bool ok_ = false;
};

}  // namespace

ServicesDatabase::ServicesDatabase(const std::filesystem::path& file) : file_(file) {
    try {
        db_ = file_.empty() ? SqliteStoreFile::OpenInMemory(kTables, kSchemaVersion)
                            : SqliteStoreFile::Open(file_, kTables, kSchemaVersion);
    } catch (const std::runtime_error& e) {
        // The destructor does not run for an object whose constructor throws, so FailOpen closes
        // the handle itself before it throws again with the file name.
        FailOpen(e.what());
    }
}

ServicesDatabase::~ServicesDatabase() { sqlite3_close_v2(db_); }

void ServicesDatabase::FailOpen(const std::string& what) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw std::runtime_error("services: cannot open '" + file_.string() + "': " + what);
}

// Returns false so that a write can end in "ok() || LogFailure(...)". Call it before another
// operation on the connection, which could replace the message that sqlite3_errmsg reports.
bool ServicesDatabase::LogFailure(const char* what) const {
    Log::Error("services: could not {} in '{}': {}", what, file_.string(), sqlite3_errmsg(db_));
    return false;
}

std::vector<StorePurchase> ServicesDatabase::Purchases() const {
    std::vector<StorePurchase> purchases;
    Statement select(db_, "SELECT product_id, original_json, signature FROM purchases ORDER BY seq");
    while (select.Step()) purchases.push_back({select.Text(0), select.Text(1), select.Text(2)});
    if (!select.ok()) LogFailure("read the purchases");
    return purchases;
}

bool ServicesDatabase::AddPurchase(const StorePurchase& purchase) {
    // A product that is already recorded violates the UNIQUE constraint, so a second insert fails
    // and returns false instead of replacing the first purchase.
    Statement insert(db_, "INSERT INTO purchases (product_id, original_json, signature) VALUES (?, ?, ?)");
    insert.Bind(purchase.productId).Bind(purchase.originalJson).Bind(purchase.signature).Step();
    return insert.ok() || LogFailure("record a purchase");
}

bool ServicesDatabase::RemovePurchase(std::string_view productId) {
    // Deleting a product that has no row is still a success; false means only that the statement
    // failed.
    Statement remove(db_, "DELETE FROM purchases WHERE product_id = ?");
    remove.Bind(productId).Step();
    return remove.ok() || LogFailure("remove a purchase");
}

std::optional<std::int64_t> ServicesDatabase::BestScore(std::string_view leaderboardId) const {
    Statement select(db_, "SELECT score FROM scores WHERE leaderboard_id = ?");
    if (select.Bind(leaderboardId).Step()) return select.Int64(0);
    if (!select.ok()) LogFailure("read a score");
    return std::nullopt;
}

bool ServicesDatabase::ReportScore(std::string_view leaderboardId, std::int64_t score) {
    // With 120 stored, a report of 90 leaves 120 and a report of 150 stores 150. A board without a
    // row takes the reported score as it is, even a negative one.
    Statement upsert(db_,
                     "INSERT INTO scores (leaderboard_id, score) VALUES (?, ?) "
                     "ON CONFLICT(leaderboard_id) DO UPDATE SET score = max(score, excluded.score)");
    upsert.Bind(leaderboardId).Bind(score).Step();
    return upsert.ok() || LogFailure("record a score");
}

bool ServicesDatabase::UnlockAchievement(std::string_view achievementId) {
    // OR IGNORE makes a repeated unlock succeed without adding a row.
    Statement insert(db_, "INSERT OR IGNORE INTO achievements (achievement_id) VALUES (?)");
    insert.Bind(achievementId).Step();
    return insert.ok() || LogFailure("record an achievement");
}

bool ServicesDatabase::IsAchievementUnlocked(std::string_view achievementId) const {
    Statement select(db_, "SELECT 1 FROM achievements WHERE achievement_id = ?");
    const bool found = select.Bind(achievementId).Step();
    if (!select.ok()) LogFailure("read an achievement");
    return found;
}

}  // namespace engine
