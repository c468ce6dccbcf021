#pragma once

namespace engine {

// While one lives, PlayerPrefs::Save() only notes that a save is due; the outermost
// scope's end commits everything in one transaction. Changes that must land together
// (a purchase's record and its credit) are thus on disk together or not at all, however
// many saves the code between them makes. Scopes nest; they are process-wide, so keep
// them on the main thread and short.
class PrefsFlushScope {
public:
    PrefsFlushScope();
    // Commits when this is the outermost scope and a save fell inside (a failure is
    // logged by the store and its changes stay pending for the next save).
    ~PrefsFlushScope();
    PrefsFlushScope(const PrefsFlushScope&) = delete;
    PrefsFlushScope& operator=(const PrefsFlushScope&) = delete;
};

}  // namespace engine
