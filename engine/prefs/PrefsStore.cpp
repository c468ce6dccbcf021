/*
 * Keeps typed preferences in memory and mirrors them to a SQLite table. Opening a file loads its
 * valid rows into values_; from then on reads and changes touch only memory, and a change notes
 * its key in dirtyKeys_ or, for a full wipe, sets clearAll_. Flush replays those notes in one
 * transaction and forgets them only after the commit, so a failed save can be repeated. Without a
 * file db_ stays null and Flush just clears the notes. Find, MarkDirty and WritePending take no
 * lock themselves: their callers already hold mutex_, which is not re-entered.
 */
#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/SqliteStoreFile.h"

#include <sqlite3.h>
#include <spdlog/spdlog.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// Bumped when the table's layout changes; a file from a newer build is refused.
constexpr int kSchemaVersion = 1;

// Owns one prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQL without a statement in it prepares with SQLITE_OK but yields null, hence the second
    // test.
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before the statement runs. The
// explicit length means it needs no terminating zero.
bool BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before the byte count because the fetch may convert the value and change
    // its size. A NULL column becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// A non-empty HOME wins over the password database. When neither gives a directory the result is
// an empty path, which DefaultDirectory turns into an error.
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when it has no size to suggest; the fixed size is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // tested. The path is built from pw_dir before the buffer it points into goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

void CreateDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw std::runtime_error("prefs: cannot create data directory '" + dir.string() +
                                 "': " + (ec ? ec.message() : std::string("not a directory")));
    }
}

}  // namespace

std::filesystem::path PrefsStore::DefaultDirectory() {
    std::filesystem::path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask; it would make the
    // location depend on the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const std::filesystem::path home = HomeDirectory();
        if (home.empty()) {
            throw std::runtime_error("prefs: no data directory: neither XDG_DATA_HOME nor HOME is set");
        }
        base = home / ".local" / "share";
    }
    std::filesystem::path dir = base / "brackenvolt";
    CreateDirectory(dir);
    return dir;
}

// A given directory replaces the default one entirely. Either way the directory exists on return,
// but the file is not created here.
std::filesystem::path PrefsStore::DefaultFile(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return DefaultDirectory() / kFileName;
    CreateDirectory(dataDir);
    return dataDir / kFileName;
}

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    constexpr SqliteStoreFile::Table kTables[] = {
        {"prefs", "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value"}};
    try {
        db_ = SqliteStoreFile::Open(file_, kTables, kSchemaVersion);
    } catch (const std::runtime_error& e) {
        FailOpen(e.what());
    }
    Load();
    spdlog::debug("prefs: opened '{}' ({} keys)", file_.string(), values_.size());
}

// Closing does not save: pending changes are only counted in a warning. A wipe counts as one, so
// DeleteAll followed by two new keys reports 3.
PrefsStore::~PrefsStore() {
    if (db_ && IsDirty()) {
        spdlog::warn("prefs: closing '{}' without saving {} pending change(s)", file_.string(),
                     dirtyKeys_.size() + (clearAll_ ? 1 : 0));
    }
    sqlite3_close_v2(db_);
}

// Closes the connection itself because the destructor does not run when the constructor throws.
// Load's statement is still alive at this point; sqlite3_close_v2 tolerates that and lets the
// connection go once the statement is finalized. Taking a std::string also copies SQLite's message
// before the close can invalidate it.
void PrefsStore::FailOpen(const std::string& what) {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    throw std::runtime_error("prefs: cannot open preferences file '" + file_.string() + "': " + what);
}

// Writes to values_ directly and not through Set, so freshly loaded keys are not marked as
// changes. A row that is ignored stays in the file until its key is set again and saved, or
// everything is wiped.
void PrefsStore::Load() {
    Statement select(db_, "SELECT key, kind, value FROM prefs");
    if (!select.ok()) FailOpen(sqlite3_errmsg(db_));
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = ColumnText(s, 0);
        const int kind = sqlite3_column_int(s, 1);
        // Read before the value is fetched, since a conversion would make the reported type
        // meaningless.
        const int type = sqlite3_column_type(s, 2);
        switch (static_cast<Kind>(kind)) {
        case Kind::Int: {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            // The column holds 64 bits: 3000000000 is above the int maximum of 2147483647 and is
            // skipped, not cut down to a wrong number.
            if (type != SQLITE_INTEGER || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                spdlog::warn("prefs: '{}': key '{}' holds no valid int, ignored", file_.string(), key);
                continue;
            }
            values_.insert_or_assign(std::move(key), Value(static_cast<int>(v)));
            break;
        }
        case Kind::Float:
            // SQLite keeps NaN as NULL.
            if (type == SQLITE_NULL) {
                values_.insert_or_assign(std::move(key), Value(std::numeric_limits<float>::quiet_NaN()));
            } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                values_.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(s, 2))));
            } else {
                spdlog::warn("prefs: '{}': key '{}' holds no valid float, ignored", file_.string(), key);
            }
            break;
        case Kind::String:
            values_.insert_or_assign(std::move(key), Value(ColumnText(s, 2)));
            break;
        default:
            spdlog::warn("prefs: '{}': key '{}' has unknown kind {}, ignored", file_.string(), key, kind);
            break;
        }
    }
    // Any other ending means the read broke off midway; opening fails so that a partial set is
    // never taken for the whole.
    if (rc != SQLITE_DONE) FailOpen(sqlite3_errmsg(db_));
}

// Replaces a value of any kind, so a key may change type. The key is marked even when the new
// value equals the old one.
void PrefsStore::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
    MarkDirty(key);
}

// Only the name is noted; WritePending looks up the value when saving. Setting a key to 1, then 2,
// then deleting it leaves one entry and results in one DELETE.
void PrefsStore::MarkDirty(std::string_view key) {
    if (dirtyKeys_.find(key) == dirtyKeys_.end()) dirtyKeys_.emplace(key);
}

const PrefsStore::Value* PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

// The getters do not convert between kinds: a key stored as the float 2.0 gives GetInt its
// default, just like a missing key.
int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void PrefsStore::ReadString(std::string_view key, std::string& out, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    out.assign(s ? std::string_view(*s) : defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return Find(key) != nullptr;
}

std::optional<PrefsStore::Kind> PrefsStore::KindOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    return std::get_if<int>(v) ? Kind::Int : std::get_if<float>(v) ? Kind::Float : Kind::String;
}

// Deleting an absent key marks nothing, so it causes no write.
void PrefsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    MarkDirty(key);
}

void PrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    // The wipe covers all earlier changes. Keys set afterwards are marked again and are written
    // after the table has been emptied.
    dirtyKeys_.clear();
    clearAll_ = true;
}

bool PrefsStore::IsDirty() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !dirtyKeys_.empty();
}

std::size_t PrefsStore::Count() const {
    std::lock_guard lock(mutex_);
    return values_.size();
}

// Leaves dirtyKeys_ and clearAll_ untouched on success and failure alike; Flush decides when to
// reset them.
bool PrefsStore::WritePending(std::string& error) {
    auto fail = [&] {
        // The message is copied first because ROLLBACK would replace it. Autocommit is on when
        // BEGIN failed or SQLite has already rolled back, and there is then no transaction to
        // undo.
        error = sqlite3_errmsg(db_);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE asks for the write lock at once, so a competing writer shows up here and not
    // halfway through the changes.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    // Must come before the upserts, or it would delete the rows just written.
    if (clearAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();

    // Each failure is checked before the next statement: that one would replace SQLite's message.
    Statement upsert(db_, "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!upsert.ok()) return fail();
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!remove.ok()) return fail();

    for (const std::string& key : dirtyKeys_) {
        const Value* value = Find(key);
        // A marked key that is no longer in values_ was deleted, so its row is removed.
        sqlite3_stmt* s = value ? upsert.get() : remove.get();
        // The statement may still be stepped from the previous key, and SQLite refuses new
        // bindings until it is reset.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        bool bound = BindText(s, 1, key);
        if (value) {
            if (const int* i = std::get_if<int>(value)) {
                bound = bound && sqlite3_bind_int(s, 2, static_cast<int>(Kind::Int)) == SQLITE_OK &&
                        sqlite3_bind_int64(s, 3, *i) == SQLITE_OK;
            } else if (const float* f = std::get_if<float>(value)) {
                bound = bound && sqlite3_bind_int(s, 2, static_cast<int>(Kind::Float)) == SQLITE_OK &&
                        sqlite3_bind_double(s, 3, static_cast<double>(*f)) == SQLITE_OK;
            } else {
                bound = bound && sqlite3_bind_int(s, 2, static_cast<int>(Kind::String)) == SQLITE_OK &&
                        BindText(s, 3, std::get<std::string>(*value));
            }
        }
        if (!bound || sqlite3_step(s) != SQLITE_DONE) return fail();
    }
    // A failed COMMIT can leave the transaction open, so it also goes through the rollback.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

bool PrefsStore::Flush() {
    std::lock_guard lock(mutex_);
    if (!clearAll_ && dirtyKeys_.empty()) return true;
    if (db_) {
        std::string error;
        if (!WritePending(error)) {
            spdlog::error("prefs: could not save {} pending change(s) to '{}': {}; they are kept for the next save",
                          dirtyKeys_.size() + (clearAll_ ? 1 : 0), file_.string(), error);
            return false;
        }
    }
    // Reached after a commit, or without a database, where memory is all there is to update.
    dirtyKeys_.clear();
    clearAll_ = false;
    return true;
}

bool PrefsStore::CheckIntegrity() {
    std::lock_guard lock(mutex_);
    if (!db_) return true;
    Statement check(db_, "PRAGMA integrity_check");
    if (!check.ok()) {
        spdlog::error("prefs: integrity check of '{}' failed: {}", file_.string(), sqlite3_errmsg(db_));
        return false;
    }
    bool ok = true;
    int rc;
    // Reads on after a bad row so that each reported problem is logged.
    while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const std::string line = ColumnText(check.get(), 0);
        if (line != "ok") {
            ok = false;
            spdlog::error("prefs: integrity check of '{}': {}", file_.string(), line);
        }
    }
    // A check that could not run to its end counts as failed, even if no row reported damage.
    if (rc != SQLITE_DONE) {
        spdlog::error("prefs: integrity check of '{}' failed: {}", file_.string(), sqlite3_errmsg(db_));
        return false;
    }
    return ok;
}

}  // namespace engine
