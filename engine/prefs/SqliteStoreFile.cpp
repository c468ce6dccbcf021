/*
 * Turns a path and a list of table definitions into an SQLite connection the caller owns, or
 * throws with the reason. Open works in a fixed order: look at the directory, connect, check by
 * reading only, then write. CheckFile has to run before Prepare, because Prepare is the step that
 * changes what the database holds. A local Connection owns the handle until release(), so a throw
 * from a later step closes it. OpenInMemory starts from an empty database and goes straight to
 * Prepare.
 */
#include "engine/prefs/SqliteStoreFile.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// How long SQLite keeps retrying when another connection holds a lock, before the statement fails
// as busy: 2 seconds.
constexpr int kBusyTimeoutMs = 2000;
// Where the expected tables are built to compare their layout with the file's.
constexpr const char* kLayoutSchema = "bv_layout";

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

// Owns the connection until it is handed out.
class Connection {
public:
    // Closing a null handle does nothing, so this is harmless after release().
    ~Connection() { sqlite3_close_v2(db_); }
    // A reference, so that sqlite3_open_v2 writes the handle straight into db_. SQLite can hand
    // one back even when opening fails, and the destructor then closes that one too.
    sqlite3*& get() { return db_; }
    sqlite3* release() {
        sqlite3* db = db_;
        db_ = nullptr;
        return db;
    }
    // Runs all the statements in the string and stops at the first that fails. A transaction begun
    // in the same string may then still be open, which Prepare deals with.
    void Exec(const std::string& sql) const {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before the next line frees SQLite's buffer.
            const std::string what = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            Refuse(what);
        }
    }
    // Every row of a query, each column as text (NULL as empty).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Refuse(sqlite3_errmsg(db_));
        std::vector<std::vector<std::string>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.emplace_back(text ? text : "");
            }
        }
        // Read before finalising: the message belongs to the failed step.
        const std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (!error.empty()) Refuse(error);
        return rows;
    }
    // A statement's first column.
    std::vector<std::string> Column(const std::string& sql) const {
        std::vector<std::string> values;
        // The temporary returned by Rows lives for the whole loop, so its strings can be moved
        // out.
        for (std::vector<std::string>& row : Rows(sql)) values.push_back(std::move(row.at(0)));
        return values;
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// For identifiers, where Literal is for string values. Both put the text between the quotes
// unchanged, so it must hold no quote of that sort itself.
std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }
std::string Literal(std::string_view text) { return "'" + std::string(text) + "'"; }

// Empty parts are skipped with their separator: "key", "TEXT", "", "", "KEY 1" joined by a space
// give "key TEXT KEY 1".
std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (part.empty()) continue;
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// A table's columns (name, type, not null, default, place in the primary key) and its other
// unique keys, readable.
std::string Layout(const Connection& db, std::string_view schema, std::string_view table) {
    // The text comes from what SQLite parsed, not from the stored CREATE TABLE statement, so line
    // breaks between columns make no difference. "key TEXT PRIMARY KEY, kind INTEGER" becomes "key
    // TEXT KEY 1, kind INTEGER".
    std::vector<std::string> parts;
    for (const std::vector<std::string>& c :
         db.Rows("SELECT name, type, CASE WHEN \"notnull\" THEN 'NOT NULL' ELSE '' END,"
                 " CASE WHEN dflt_value IS NULL THEN '' ELSE 'DEFAULT ' || dflt_value END,"
                 " CASE WHEN pk THEN 'KEY ' || pk ELSE '' END FROM pragma_table_info(" +
                 Literal(table) + ", " + Literal(schema) + ") ORDER BY cid")) {
        parts.push_back(Joined(c, " "));
    }
    // The primary key's own index is left out, as the columns above already show it. Sorting by
    // the column names makes the order in which the constraints were declared irrelevant.
    for (const std::string& key :
         db.Column("SELECT group_concat(c.name, ' ') FROM pragma_index_list(" + Literal(table) + ", " +
                   Literal(schema) + ") AS i, pragma_index_info(i.name, " + Literal(schema) +
                   ") AS c WHERE i.\"unique\" AND i.origin <> 'pk' GROUP BY i.name ORDER BY 1")) {
        parts.push_back("UNIQUE " + key);
    }
    return Joined(parts, ", ");
}

void PrepareDirectory(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) Refuse("it is a directory");
    // A bare file name has no parent path; "." gives the checks below a directory to test.
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) Refuse("cannot create its directory '" + dir.string() + "': " + ec.message());
    }
    // Catches an ordinary file standing at the directory's path: it exists, so the creation above
    // was skipped.
    if (!fs::is_directory(dir, ec)) Refuse("'" + dir.string() + "' is not a directory");
    // SQLite would report a missing file here, whatever the reason the new one was refused.
    if (!fs::exists(file, ec) && access(dir.c_str(), W_OK) != 0)
        Refuse("cannot create it in '" + dir.string() + "': " + std::strerror(errno));
}

void OpenConnection(Connection& db, const fs::path& file) {
    // No SQLite mutex: each store serialises every use of its connection itself.
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db.get(), kFlags, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null when SQLite could not allocate it; the text then comes from the
        // result code alone.
        std::string what = db.get() ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        if (const int err = db.get() ? sqlite3_system_errno(db.get()) : 0; err != 0)
            what += std::string(" (") + std::strerror(err) + ")";
        Refuse(what);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // When the system denies write access, SQLite can open the file for reading only and still
    // report success, so this has to be asked separately.
    if (sqlite3_db_readonly(db.get(), "main") == 1) Refuse("the file is read-only");
}

// Reads only: a file this refuses has not been touched.
void CheckFile(const Connection& db, std::span<const SqliteStoreFile::Table> tables, int version) {
    // A new file reports 0 and passes. An older format passes as well; the layout comparison then
    // decides.
    const int found = std::stoi(db.Column("PRAGMA user_version").at(0));
    if (found > version) {
        Refuse("it was written by a newer version (format " + std::to_string(found) + ", this build reads up to " +
               std::to_string(version) + ")");
    }
    const std::vector<std::string> present =
        db.Column("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    auto holds = [&](std::string_view name) {
        for (const std::string& p : present)
            if (p == name) return true;
        return false;
    };
    bool any = false;
    for (const SqliteStoreFile::Table& t : tables) any = any || holds(t.name);
    // A file with no tables counts as new. One with at least one expected table goes on, and its
    // other tables are ignored.
    if (!present.empty() && !any) {
        Refuse("it is not this store's file: it holds the tables " + Joined(present, ", "));
    }
    if (!any) return;
    // SQLite builds the expected tables from the same column text in a scratch database, so both
    // layouts are read back the same way and compare as plain strings. After a refusal the scratch
    // database goes when the connection is closed.
    db.Exec(std::string("ATTACH DATABASE ':memory:' AS ") + kLayoutSchema);
    for (const SqliteStoreFile::Table& t : tables) {
        // Prepare creates the absent ones.
        if (!holds(t.name)) continue;
        db.Exec("CREATE TABLE " + std::string(kLayoutSchema) + "." + Quoted(t.name) + " (" + std::string(t.columns) +
                ")");
        const std::string expected = Layout(db, kLayoutSchema, t.name);
        const std::string actual = Layout(db, "main", t.name);
        if (actual != expected) {
            Refuse("its table '" + std::string(t.name) + "' has the layout (" + actual + ") where (" + expected +
                   ") is expected");
        }
    }
    db.Exec(std::string("DETACH DATABASE ") + kLayoutSchema);
}

void Prepare(const Connection& db, std::span<const SqliteStoreFile::Table> tables, int version) {
    // Both settings come before BEGIN, since SQLite does not change them inside a transaction.
    db.Exec("PRAGMA journal_mode=DELETE");
    db.Exec("PRAGMA synchronous=FULL");
    // One write transaction: it creates what is missing and proves the file, its directory
    // and the journal are writable before any game state relies on them.
    std::string sql = "BEGIN IMMEDIATE;";
    for (const SqliteStoreFile::Table& t : tables)
        sql += "CREATE TABLE IF NOT EXISTS " + Quoted(t.name) + " (" + std::string(t.columns) + ");";
    // The version is part of the transaction, so the stamp and the new tables arrive together or
    // not at all.
    sql += "PRAGMA user_version=" + std::to_string(version) + ";COMMIT;";
    try {
        db.Exec(sql);
    } catch (const std::runtime_error&) {
        // SQLite rolls back by itself after some errors, and autocommit is then on again. The
        // result of ROLLBACK is ignored so that the first error is the one reported.
        if (!sqlite3_get_autocommit(db.handle())) sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

sqlite3* SqliteStoreFile::Open(const fs::path& file, std::span<const Table> tables, int version) {
    // SQLite would take an empty name as a request for a temporary database that vanishes on
    // closing.
    if (file.empty()) Refuse("the file name is empty");
    PrepareDirectory(file);
    Connection db;
    OpenConnection(db, file);
    CheckFile(db, tables, version);
    Prepare(db, tables, version);
    return db.release();
}

sqlite3* SqliteStoreFile::OpenInMemory(std::span<const Table> tables, int version) {
    Connection db;
    if (sqlite3_open_v2(":memory:", &db.get(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        Refuse(db.get() ? sqlite3_errmsg(db.get()) : "out of memory");
    Prepare(db, tables, version);
    return db.release();
}

}  // namespace engine
