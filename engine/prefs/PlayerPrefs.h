#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

// Static preferences for game code, over the one open PrefsStore.
//
// While no file is open (before Open(), after Close()) every call goes to an
// in-memory-only store, so headless runs and tests work without a file and nothing
// crashes; what is set there is dropped by the next Open(). Writes reach the file
// only on Save() or Close(). Thread-safe.
//
// A PrefsFlushScope turns the Save() calls made while it lives into one commit at its
// end, so several saves that belong together reach the file together or not at all.
class PlayerPrefs {
public:
    // Opens (creates) the file; an already open file is saved and closed first.
    // Throws std::runtime_error naming the file when it cannot be opened; then the
    // previous state (open file or in-memory store) is kept.
    static void Open(std::filesystem::path file);
    // Saves and closes the open file; afterwards a fresh in-memory store serves.
    static void Close();
    static bool IsOpen();
    // The open file; empty while closed.
    static std::filesystem::path File();

    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void ReadString(std::string_view key, std::string& out, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static std::optional<PrefsStore::Kind> KindOf(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes every pending change in one transaction (PrefsStore::Flush): false, with
    // one log line, when that failed; the changes are then kept for the next Save().
    // Inside a PrefsFlushScope only notes that a save is due and answers true.
    static bool Save();

    // For tests: drops the open file's unsaved changes and closes it, as a kill would;
    // afterwards a fresh in-memory store serves. Open flush scopes are forgotten.
    static void AbandonForTests();

private:
    friend class PrefsFlushScope;
    static void EnterFlushScope();
    // The outermost scope's end commits when a save fell inside; false when that failed.
    static bool LeaveFlushScope();
};

}  // namespace engine
