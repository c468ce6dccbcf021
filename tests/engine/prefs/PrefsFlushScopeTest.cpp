/*
 * Checks that saves made while a scope is alive are held back and reach the disk as one commit
 * when the outermost scope ends. Each test writes through the process-wide PlayerPrefs and then
 * reads the file through a separate store, so it sees what has been committed and not what is only
 * in memory.
 */
#include "engine/prefs/PrefsFlushScope.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsFlushScope;
using engine::PrefsStore;

namespace {

class PrefsFlushScopeTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(file_); }
    void TearDown() override { PlayerPrefs::Close(); }
    // What a process started after a kill would read.
    int OnDisk(const char* key) const {
        // A second, independent connection to the same file. The default of -1 marks a key that
        // isn't on disk, so the tests don't store -1.
        PrefsStore store(file_);
        return store.GetInt(key, -1);
    }
    testing_support::TempDir dir_;
    // Initialized from dir_, so it must stay declared after it.
    fs::path file_ = dir_.path() / "prefs.sqlite";
};

TEST_F(PrefsFlushScopeTest, SavesInsideCommitTogetherAtTheEnd) {
    {
        PrefsFlushScope scope;
        PlayerPrefs::SetInt("token", 1);
        // True here means the save was accepted, not that it is on disk yet.
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(OnDisk("token"), -1) << "a save inside the scope must wait for its end";
        PlayerPrefs::SetInt("coins", 500);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(OnDisk("coins"), -1);
    }
    EXPECT_EQ(OnDisk("token"), 1);
    EXPECT_EQ(OnDisk("coins"), 500);
}

TEST_F(PrefsFlushScopeTest, OnlyTheOutermostScopeCommits) {
    {
        PrefsFlushScope outer;
        {
            PrefsFlushScope inner;
            PlayerPrefs::SetInt("a", 1);
            PlayerPrefs::Save();
        }
        EXPECT_EQ(OnDisk("a"), -1) << "an inner scope's end must not commit";
        // Has no Save() of its own. The one made in the inner scope is still pending, and the
        // outer commit takes this change along.
        PlayerPrefs::SetInt("b", 2);
    }
    EXPECT_EQ(OnDisk("a"), 1);
    EXPECT_EQ(OnDisk("b"), 2) << "the commit takes every change made before it, as a save does";
}

TEST_F(PrefsFlushScopeTest, AScopeWithoutASaveWritesNothing) {
    {
        PrefsFlushScope scope;
        PlayerPrefs::SetInt("unsaved", 3);
    }
    // Must be read before TearDown(), because Close() saves whatever is still unsaved.
    EXPECT_EQ(OnDisk("unsaved"), -1);
}

TEST_F(PrefsFlushScopeTest, SavesAfterTheScopeCommitAtOnceAgain) {
    { PrefsFlushScope scope; }
    PlayerPrefs::SetInt("later", 4);
    PlayerPrefs::Save();
    EXPECT_EQ(OnDisk("later"), 4);
}

TEST_F(PrefsFlushScopeTest, AbandoningDropsWhatTheScopeHeldAndAScopeEndingLaterIsHarmless) {
    PlayerPrefs::SetInt("flushed", 1);
    PlayerPrefs::Save();
    {
        PrefsFlushScope scope;
        PlayerPrefs::SetInt("held", 2);
        PlayerPrefs::Save();
        // Drops the pending changes, where Close() would save them. The scope is still alive, so
        // its destructor then runs with nothing open.
        PlayerPrefs::AbandonForTests();  // the kill before the scope's end
    }
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_EQ(OnDisk("flushed"), 1);
    EXPECT_EQ(OnDisk("held"), -1);
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("held", -1), -1);
    PlayerPrefs::SetInt("after", 5);
    PlayerPrefs::Save();
    EXPECT_EQ(OnDisk("after"), 5) << "the abandoned scope must not keep later saves waiting";
}

}  // namespace
