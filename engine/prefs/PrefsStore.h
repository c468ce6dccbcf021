#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;

namespace engine {

// A key-value preferences store over one SQLite file with one table
// (key TEXT PRIMARY KEY, kind INTEGER, value).
//
// Every row is read into memory when the store opens; reads are served from memory.
// Writes change memory only and mark the store dirty; Flush() commits all pending
// changes in one transaction (rollback journal, synchronous=FULL), so a crash loses
// only what was not flushed and never damages what was.
//
// A store made with the default constructor keeps everything in memory only: Flush()
// succeeds and writes nothing. Destroying a store does not flush.
//
// Thread-safe: every member locks the store's mutex.
class PrefsStore {
public:
    // Values as kept in the file's `kind` column. Never renumber.
    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    // The file name used inside a data directory.
    static constexpr const char* kFileName = "prefs.sqlite";

    // $XDG_DATA_HOME/brackenvolt (when set to an absolute path), else
    // $HOME/.local/share/brackenvolt. Creates the directory when missing; throws
    // std::runtime_error naming it when that fails or no home is known.
    static std::filesystem::path DefaultDirectory();

    // DIR/prefs.sqlite for a directory given on the command line (`--data-dir DIR`),
    // created when missing; DefaultDirectory()/prefs.sqlite when dataDir is empty.
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir = {});

    // In-memory only.
    PrefsStore();
    // Opens (creates) the file, and its directory when missing, and reads every row.
    // Throws std::runtime_error naming the file and the reason when it cannot be opened,
    // created, written or read (unwritable directory, not a database, a table of another
    // layout, a newer format); a refused file is not written (SqliteStoreFile).
    explicit PrefsStore(std::filesystem::path file);
    ~PrefsStore();

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A getter of another kind than the stored one returns the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // GetString into the caller's text, reusing its room: a value polled every frame costs no
    // allocation once the text has held one as long.
    void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    // The kind of the stored value; none when the key is not set.
    std::optional<Kind> KindOf(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending change in one transaction. On failure logs one line,
    // keeps the pending changes for the next flush and returns false.
    bool Flush();

    // Runs SQLite's integrity check on the file (true for an in-memory store);
    // logs what it reports when that is not "ok".
    bool CheckIntegrity();

    bool IsDirty() const;
    bool IsPersistent() const { return db_ != nullptr; }
    // Empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    std::size_t Count() const;

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void MarkDirty(std::string_view key);
    [[noreturn]] void FailOpen(const std::string& what);
    void Load();
    bool WritePending(std::string& error);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    mutable std::mutex mutex_;
    Map values_;
    KeySet dirtyKeys_;      // set or deleted since the last flush
    bool clearAll_ = false;  // DeleteAll() since the last flush
};

}  // namespace engine
