/*
 * Tests the key-value store behind the preferences and the static facade over it. PrefsStore keeps
 * changes in memory until Flush() commits them to an SQLite file, and destroying it does not
 * flush, so most tests write in an inner block and reopen the file to see what really persisted.
 * Two tests fork a child and kill it, to show that the file holds complete flushes only. The
 * PlayerPrefs tests cover what the facade adds: a fallback store in memory, saving on close, and
 * use from several threads.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsStore;

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;




// Turns a waitpid() status into text for failure messages. The children here exit with 2 when a
// flush fails, 3 on an exception, and 4 or 5 when they outlived the expected kill.
std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
std::string Key(std::string_view prefix, int i) {
    // Key("k", 7) gives "k7". Calls can be nested: Key(Key("t", 3) + ".", 199) gives "t3.199".
    std::string key(prefix);
    key += std::to_string(i);
    return key;
}

// Compares the stored bits, because == takes -0.0f and 0.0f as equal and would miss a lost sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class PrefsStoreTest : public ::testing::Test {
protected:
    TempDir dir_;
    // Built from dir_, so the order of these two members matters.
    fs::path file_ = dir_.path() / "prefs.sqlite";
};

TEST_F(PrefsStoreTest, EachKindRoundTripsAcrossReopenAfterFlush) {
    // The explicit length keeps all three characters. Without it the string would end at the NUL
    // and hold just "a".
    const std::string withNul("a\0b", 3);
    const std::string big(100'000, 'x');
    {
        PrefsStore store(file_);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.file(), file_);
        store.SetInt("int", 42);
        store.SetInt("int.min", INT_MIN);
        store.SetInt("int.max", INT_MAX);
        store.SetFloat("float", 3.25f);
        store.SetFloat("float.tiny", 1.0e-40f);  // subnormal
        store.SetFloat("float.negzero", -0.0f);
        store.SetFloat("float.inf", INFINITY);
        store.SetFloat("float.nan", NAN);
        store.SetFloat("float.third", 1.0f / 3.0f);
        store.SetString("string", "hello");
        store.SetString("string.empty", "");
        store.SetString("string.utf8", "Grüße, 世界 🎮");
        store.SetString("string.nul", withNul);
        store.SetString("string.big", big);
        // Were the key pasted into SQL text, its quotes would break the statement. Reading the
        // value back under the same key shows that it is handled as data.
        store.SetString("key with 'quotes'; DROP TABLE prefs", "still a value");
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Flush());
        EXPECT_FALSE(store.IsDirty());
    }
    PrefsStore store(file_);
    // One entry for each key set above: three ints, six floats, five strings and the key with
    // quotes.
    EXPECT_EQ(store.Count(), 15u);
    EXPECT_EQ(store.GetInt("int"), 42);
    EXPECT_EQ(store.GetInt("int.min"), INT_MIN);
    EXPECT_EQ(store.GetInt("int.max"), INT_MAX);
    EXPECT_TRUE(SameBits(store.GetFloat("float"), 3.25f));
    EXPECT_TRUE(SameBits(store.GetFloat("float.tiny"), 1.0e-40f));
    EXPECT_TRUE(SameBits(store.GetFloat("float.negzero"), -0.0f));
    EXPECT_EQ(store.GetFloat("float.inf"), INFINITY);
    // NaN is not equal to itself, so it is checked by kind and not by value.
    EXPECT_TRUE(std::isnan(store.GetFloat("float.nan")));
    EXPECT_TRUE(SameBits(store.GetFloat("float.third"), 1.0f / 3.0f));
    EXPECT_EQ(store.GetString("string"), "hello");
    EXPECT_TRUE(store.HasKey("string.empty"));
    EXPECT_EQ(store.GetString("string.empty", "default"), "");
    EXPECT_EQ(store.GetString("string.utf8"), "Grüße, 世界 🎮");
    EXPECT_EQ(store.GetString("string.nul"), withNul);
    EXPECT_EQ(store.GetString("string.big"), big);
    EXPECT_EQ(store.GetString("key with 'quotes'; DROP TABLE prefs"), "still a value");
    EXPECT_TRUE(store.CheckIntegrity());
}

TEST_F(PrefsStoreTest, MissingKeysReturnTheDefault) {
    PrefsStore store(file_);
    EXPECT_FALSE(store.HasKey("nope"));
    EXPECT_EQ(store.GetInt("nope"), 0);
    EXPECT_EQ(store.GetInt("nope", -7), -7);
    EXPECT_EQ(store.GetFloat("nope"), 0.0f);
    EXPECT_EQ(store.GetFloat("nope", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("nope"), "");
    EXPECT_EQ(store.GetString("nope", "fallback"), "fallback");
}

// Three changes are pending when the store goes away: an overwrite, a new key and a deletion. All
// are dropped, and the file keeps the flushed kept = 1.
TEST_F(PrefsStoreTest, UnflushedWritesAreLostOnReopen) {
    {
        PrefsStore store(file_);
        store.SetInt("kept", 1);
        ASSERT_TRUE(store.Flush());
        store.SetInt("kept", 2);
        store.SetInt("lost", 3);
        store.DeleteKey("kept");
        EXPECT_TRUE(store.IsDirty());
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("kept"), 1);
    EXPECT_FALSE(store.HasKey("lost"));
}

// Getters don't convert: the string "12" is not read as the int 12, nor the int 5 as a float. The
// checks run both before the flush and after reopening, because the kind has to be saved with the
// value.
TEST_F(PrefsStoreTest, GetterOfAnotherKindReturnsTheDefault) {
    {
        PrefsStore store(file_);
        store.SetInt("i", 5);
        store.SetFloat("f", 1.5f);
        store.SetString("s", "12");
        EXPECT_EQ(store.GetFloat("i", 9.0f), 9.0f);
        EXPECT_EQ(store.GetString("i", "d"), "d");
        EXPECT_EQ(store.GetInt("f", 9), 9);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetInt("s", 9), 9);
        EXPECT_EQ(store.GetFloat("s", 9.0f), 9.0f);
        ASSERT_TRUE(store.Flush());
    }
    PrefsStore store(file_);
    EXPECT_TRUE(store.HasKey("i"));
    EXPECT_EQ(store.GetInt("i"), 5);
    EXPECT_EQ(store.GetFloat("i", 9.0f), 9.0f);
    EXPECT_EQ(store.GetInt("s", 9), 9);
    EXPECT_EQ(store.GetString("f", "d"), "d");
}

TEST_F(PrefsStoreTest, ReadStringGivesWhatGetStringGivesIntoTheCallersText) {
    PrefsStore store;
    store.SetString("long", "638712345678901234567");
    store.SetString("empty", "");
    store.SetInt("i", 5);
    // Starts out longer than any value read into it, so characters left from earlier text would
    // show up in the comparison. The loop also goes from long to short and back to long.
    std::string out = "left over from an earlier, longer read of another key";
    for (const char* key : {"long", "empty", "i", "missing", "long"}) {
        store.ReadString(key, out, "d");
        EXPECT_EQ(out, store.GetString(key, "d")) << key;
    }
    // No file is open here, so the facade uses its store in memory.
    PlayerPrefs::SetString("long", "12345678901234567890");
    PlayerPrefs::ReadString("long", out);
    EXPECT_EQ(out, "12345678901234567890");
    // That store belongs to the process and would carry the key into later tests.
    PlayerPrefs::DeleteKey("long");
}

// The new value must replace the old one in the file. An int left behind under the same key could
// come back on reopening.
TEST_F(PrefsStoreTest, ChangingAKeysKindPersists) {
    {
        PrefsStore store(file_);
        store.SetInt("k", 1);
        ASSERT_TRUE(store.Flush());
        store.SetString("k", "now a string");
        ASSERT_TRUE(store.Flush());
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.GetString("k"), "now a string");
    EXPECT_EQ(store.GetInt("k", -1), -1);
}

TEST_F(PrefsStoreTest, DeleteKeyThenFlushPersists) {
    {
        PrefsStore store(file_);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        ASSERT_TRUE(store.Flush());
        store.DeleteKey("b");
        // Deleting a key that doesn't exist is allowed and doesn't spoil the flush that follows.
        // Three keys less "b" leave the count of 2 below.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("b"));
        ASSERT_TRUE(store.Flush());
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("c"), 3);
    EXPECT_EQ(store.Count(), 2u);
}

TEST_F(PrefsStoreTest, DeleteAllThenFlushPersists) {
    {
        PrefsStore store(file_);
        store.SetInt("a", 1);
        store.SetString("b", "two");
        ASSERT_TRUE(store.Flush());
        // The flush has to keep the order of calls: clear the file first, then write "after". The
        // other way round, the new key would be wiped as well and the count would be 0, not 1.
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        EXPECT_TRUE(store.IsDirty());
        store.SetInt("after", 7);  // set after the delete-all in the same flush
        ASSERT_TRUE(store.Flush());
    }
    {
        PrefsStore store(file_);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("after"), 7);
        EXPECT_EQ(store.Count(), 1u);
        // This time nothing is set afterwards, so the flush consists of the clearing alone.
        store.DeleteAll();
        ASSERT_TRUE(store.Flush());
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.Count(), 0u);
}

TEST_F(PrefsStoreTest, UnflushedDeleteAllIsLost) {
    {
        PrefsStore store(file_);
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Flush());
        // Like single changes, a delete-all stays in memory until a flush, so the old value is
        // back after reopening.
        store.DeleteAll();
    }
    PrefsStore store(file_);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST_F(PrefsStoreTest, CreatesTheFilesDirectory) {
    // Neither "a" nor "b" exists yet, so opening has to create both levels.
    const fs::path nested = dir_.path() / "a" / "b" / "prefs.sqlite";
    {
        PrefsStore store(nested);
        store.SetInt("x", 1);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(PrefsStore(nested).GetInt("x"), 1);
}

// The exception text must contain the full path, so that a user can tell which file is at fault.
// An exception that isn't a runtime_error is not caught here and fails the test by itself.
void ExpectOpenFailureNaming(const fs::path& file) {
    try {
        PrefsStore store(file);
        ADD_FAILURE() << "opening " << file << " did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
}

TEST_F(PrefsStoreTest, OpenFailuresThrowNamingTheFile) {
    // A regular file where a directory should be: unwritable even for root.
    const fs::path blocker = dir_.path() / "not-a-dir";
    // The temporary stream closes at the end of the statement, so the file is in place for the
    // next line.
    std::ofstream(blocker) << "x";
    ExpectOpenFailureNaming(blocker / "prefs.sqlite");
    ExpectOpenFailureNaming(blocker / "deeper" / "prefs.sqlite");

    // A directory where the file should be.
    fs::create_directory(dir_.path() / "is-a-dir");
    ExpectOpenFailureNaming(dir_.path() / "is-a-dir");

    // A file that is no database.
    const fs::path garbage = dir_.path() / "garbage.sqlite";
    {
        // Writes 200 times 43 characters, far more than the 100-byte SQLite header, so the file is
        // refused for its content and not for being short. The enclosing block closes the stream
        // before the store opens the file.
        std::ofstream out(garbage, std::ios::binary);
        for (int i = 0; i < 200; ++i) out << "this is not an SQLite database, just text. ";
    }
    ExpectOpenFailureNaming(garbage);
}

TEST_F(PrefsStoreTest, FlushFailureReturnsFalseAndKeepsThePendingChanges) {
    const fs::path data = dir_.path() / "data";
    const fs::path aside = dir_.path() / "data-aside";
    const fs::path file = data / "prefs.sqlite";
    PrefsStore store(file);
    store.SetInt("a", 1);
    // Puts a = 1 on disk as the state that the failed flush must leave untouched.
    ASSERT_TRUE(store.Flush());

    store.SetInt("a", 2);
    store.SetString("b", "pending");
    // Take the directory away and put a regular file in its place: the journal cannot
    // be created, so the transaction cannot start.
    fs::rename(data, aside);
    // The store keeps its open database while the path to it changes underneath.
    std::ofstream(data) << "in the way";
    {
        testing_support::LogCapture log(spdlog::level::trace, "%l %v");  // keeps "error"/"warning"
        EXPECT_FALSE(store.Flush());
        // Captured from trace level up, so any further message would fail the count. The two
        // pending changes are a = 2 and b.
        EXPECT_EQ(static_cast<int>(log.Lines().size()), 1) << log.Text();
        EXPECT_NE(log.Text().find("error prefs: could not save 2 pending change(s) to '" + file.string() + "'"),
                  std::string::npos)
            << log.Text();
    }
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("a"), 2);

    // The blocking file has to go first, because a directory can't be renamed onto a regular file.
    fs::remove(data);
    fs::rename(aside, data);
    {
        PrefsStore other(file);  // the failed flush changed nothing on disk
        EXPECT_EQ(other.GetInt("a"), 1);
        EXPECT_FALSE(other.HasKey("b"));
    }
    // Nothing is set again before this retry. It can succeed only if the failed flush kept both
    // changes.
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());

    PrefsStore reopened(file);
    EXPECT_EQ(reopened.GetInt("a"), 2);
    EXPECT_EQ(reopened.GetString("b"), "pending");
}

TEST_F(PrefsStoreTest, InMemoryStoreWorksWithoutAFile) {
    PrefsStore store;
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.file().empty());
    store.SetInt("a", 3);
    EXPECT_EQ(store.GetInt("a"), 3);
    EXPECT_TRUE(store.IsDirty());
    // With no file there is nothing to write, but the flush still succeeds and clears the dirty
    // flag, so callers needn't treat this store differently.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_TRUE(store.CheckIntegrity());
}

// The child sets and flushes A, sets B without flushing, then dies by SIGKILL.
TEST_F(PrefsStoreTest, SigkillAfterFlushKeepsTheFlushedValueOnly) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    // The child must end by the signal or by _exit(). Returning would run the rest of the test
    // program a second time, and exit() would run the handlers inherited from the parent.
    if (pid == 0) {
        try {
            PrefsStore store(file_);
            store.SetInt("A", 1);
            store.SetString("A.text", "flushed");
            if (!store.Flush()) _exit(2);
            store.SetInt("B", 2);
            // Overwrites a value that is already flushed. Finding 1 and not 100 afterwards shows
            // that unflushed changes to existing keys are lost too.
            store.SetInt("A", 100);
            // SIGKILL can't be caught, so no destructor or exit handler gets a chance to write
            // anything.
            raise(SIGKILL);
        } catch (...) {
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    // Waits until the child is gone, so the parent opens the file with no other process using it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);

    PrefsStore store(file_);
    EXPECT_TRUE(store.CheckIntegrity());
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetString("A.text"), "flushed");
    EXPECT_FALSE(store.HasKey("B"));
}

// Shared between the parent and a child that flushes in a loop.
struct FlushProgress {
    std::atomic<std::int64_t> committed;  // the last generation whose Flush() returned true
};
// The counter is shared between two processes. An atomic that isn't lock-free may rely on a lock
// private to one process and would then protect nothing.
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

// Every generation writes all of these keys, so a flush that was only partly applied would show as
// a mixture of two numbers.
constexpr int kKeys = 100;

// Runs in the child and leaves only through _exit() or the parent's kill. It continues from the
// generation found on disk, so the numbers keep rising from round to round.
[[noreturn]] void FlushGenerationsForever(const fs::path& file, FlushProgress* progress) {
    try {
        PrefsStore store(file);
        int generation = store.GetInt("k0", 0);
        // Longer than the 20 seconds the parent waits for progress, so a slow run isn't cut short
        // by the child. It also ends a child whose parent has gone.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            ++generation;
            for (int i = 0; i < kKeys; ++i) store.SetInt(Key("k", i), generation);
            if (!store.Flush()) _exit(2);
            // Published only after Flush() has returned, so the counter may trail the disk by one
            // generation but never runs ahead of it.
            progress->committed.store(generation);
        }
        _exit(5);  // never killed
    } catch (...) {
        _exit(3);
    }
}

// A child is killed by SIGKILL at assorted moments while it flushes in a loop; each
// time the file opens cleanly and holds one complete flushed generation.
TEST_F(PrefsStoreTest, SigkillWhileFlushingLeavesOneCompleteFlushedState) {
    // MAP_SHARED keeps parent and child on the same memory after fork(). In a private mapping the
    // child's updates would go to its own copy, and the parent would wait in vain.
    void* shared = mmap(nullptr, sizeof(FlushProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) FlushProgress{};

    std::int64_t onDisk = 0;
    constexpr int kRounds = 12;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(Key("round ", round));
        // The disk may have been one generation ahead of the counter. If the counter stopped at 7
        // and the disk holds 8, this sets 8, the new child begins with 9, and the wait below ends
        // at 10.
        progress->committed.store(onDisk);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0) << std::strerror(errno);
        if (pid == 0) FlushGenerationsForever(file_, progress);

        // Let it commit at least twice, then kill it at a moment that varies by round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (progress->committed.load() < onDisk + 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Spreads the kills over a range of 0 to 9 ms: round 1 waits 137 µs, round 8 waits 8768,
        // and round 9 wraps round from 11097 to 2097.
        std::this_thread::sleep_for(std::chrono::microseconds(137 * round * round % 9000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << DescribeStatus(status);
        // Read after the child has been reaped, so the number is final.
        const std::int64_t committed = progress->committed.load();
        ASSERT_GE(committed, onDisk + 2) << "the child never flushed twice";

        PrefsStore store(file_);
        EXPECT_TRUE(store.CheckIntegrity());
        ASSERT_EQ(store.Count(), static_cast<std::size_t>(kKeys));
        const int generation = store.GetInt("k0", -1);
        for (int i = 0; i < kKeys; ++i) {
            // All keys must carry the same generation as k0. One that differs means that part of a
            // flush was applied.
            ASSERT_EQ(store.GetInt(Key("k", i), -1), generation) << "key k" << i;
        }
        // Every completed flush is there; at most one more that committed just before the kill.
        EXPECT_GE(generation, committed);
        // With a counter of 41 the disk may hold 41, or 42 if the child died between the commit
        // and the update of the counter.
        EXPECT_LE(generation, committed + 1);
        // Taken from the disk and not from the counter, since this is where the next child goes
        // on.
        onDisk = generation;
    }
    munmap(shared, sizeof(FlushProgress));
}

// Asking for the directory also creates it, as the check on the file system shows.
TEST_F(PrefsStoreTest, DefaultDirectoryUsesXdgDataHome) {
    const fs::path xdg = dir_.path() / "xdg";
    ScopedEnv env("XDG_DATA_HOME", xdg.c_str());
    const fs::path dir = PrefsStore::DefaultDirectory();
    EXPECT_EQ(dir, xdg / "brackenvolt");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(PrefsStore::DefaultFile(), xdg / "brackenvolt" / "prefs.sqlite");
}

TEST_F(PrefsStoreTest, DefaultDirectoryFallsBackToHome) {
    const fs::path home = dir_.path() / "home";
    // HOME matters only when XDG_DATA_HOME gives no usable directory, so that variable is taken
    // out of the way first.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv env("HOME", home.c_str());
    EXPECT_EQ(PrefsStore::DefaultDirectory(), home / ".local" / "share" / "brackenvolt");
    EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "brackenvolt"));

    ScopedEnv relative("XDG_DATA_HOME", "relative/dir");  // not absolute: ignored
    EXPECT_EQ(PrefsStore::DefaultDirectory(), home / ".local" / "share" / "brackenvolt");
}

TEST_F(PrefsStoreTest, DefaultDirectoryThatCannotBeMadeThrows) {
    const fs::path blocker = dir_.path() / "file";
    std::ofstream(blocker) << "x";
    // The base directory is a regular file, so nothing can be created below it. The caller gets an
    // exception, not a path that doesn't work.
    ScopedEnv env("XDG_DATA_HOME", blocker.c_str());
    EXPECT_THROW(PrefsStore::DefaultDirectory(), std::runtime_error);
}

// A directory given explicitly is used as it is, with no application folder added below it as in
// the default location. Its missing levels are created.
TEST_F(PrefsStoreTest, DataDirFromTheCommandLine) {
    const fs::path data = dir_.path() / "given" / "data";
    EXPECT_EQ(PrefsStore::DefaultFile(data), data / "prefs.sqlite");
    EXPECT_TRUE(fs::is_directory(data));
}

// The facade is static, so a file opened by one test would still be open in the next. Closing
// before and after each test prevents that, and TearDown() runs before dir_ is destroyed, so the
// closing save still finds its directory.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
    TempDir dir_;
    fs::path file_ = dir_.path() / "prefs.sqlite";
};

// Code that runs before any file is opened can use every call. Save() reports success although
// nothing is written to a file.
TEST_F(PlayerPrefsTest, ClosedFacadeServesAnInMemoryStore) {
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_TRUE(PlayerPrefs::File().empty());
    PlayerPrefs::SetInt("i", 4);
    PlayerPrefs::SetFloat("f", 0.5f);
    PlayerPrefs::SetString("s", "mem");
    EXPECT_EQ(PlayerPrefs::GetInt("i"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "mem");
    EXPECT_TRUE(PlayerPrefs::HasKey("i"));
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("i");
    EXPECT_FALSE(PlayerPrefs::HasKey("i"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::Close();  // closing while closed does nothing
    EXPECT_FALSE(PlayerPrefs::IsOpen());
}

TEST_F(PlayerPrefsTest, OpenSaveCloseAndReopen) {
    PlayerPrefs::SetInt("memory-only", 1);
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::File(), file_);
    EXPECT_FALSE(PlayerPrefs::HasKey("memory-only"));  // dropped by Open
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::SetFloat("volume", 0.75f);
    PlayerPrefs::SetString("name", "Bracken");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("coins", 99);  // saved by Close
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // The values go with the file: after Close() the store in memory doesn't have them.
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));

    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Bracken");
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 99);
    // An int read as a float gives the default here too.
    EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);

    // Reopening the open file saves first, so nothing set is lost.
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
}

TEST_F(PlayerPrefsTest, FailedOpenThrowsAndKeepsThePreviousState) {
    PlayerPrefs::Open(file_);
    // Left unsaved on purpose, so the failed open below must preserve pending changes as well as
    // the open file.
    PlayerPrefs::SetInt("kept", 1);
    const fs::path blocker = dir_.path() / "file";
    std::ofstream(blocker) << "x";
    EXPECT_THROW(PlayerPrefs::Open(blocker / "prefs.sqlite"), std::runtime_error);
    EXPECT_TRUE(PlayerPrefs::IsOpen());
    EXPECT_EQ(PlayerPrefs::File(), file_);
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
    PlayerPrefs::Close();

    // The same failure from the closed state must leave the facade closed and still usable.
    EXPECT_THROW(PlayerPrefs::Open(blocker / "prefs.sqlite"), std::runtime_error);
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    PlayerPrefs::SetInt("still", 2);  // the in-memory store still serves
    EXPECT_EQ(PlayerPrefs::GetInt("still"), 2);
}

TEST_F(PlayerPrefsTest, UsableFromSeveralThreads) {
    PlayerPrefs::Open(file_);
    std::thread threads[4];
    for (int t = 0; t < 4; ++t) {
        // Takes t by value, because the loop changes it while the threads are running.
        threads[t] = std::thread([t] {
            for (int i = 0; i < 200; ++i) {
                PlayerPrefs::SetInt(Key(Key("t", t) + ".", i), i);
                // Saves at i = 0, 50, 100 and 150, so commits overlap with writes from the other
                // threads. Keys set after a thread's last save depend on another thread's save or
                // on Close().
                if (i % 50 == 0) PlayerPrefs::Save();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Comes after the joins, so every write has been made when the final save runs.
    PlayerPrefs::Close();
    PrefsStore store(file_);
    // The four threads use separate key names, 4 × 200 = 800, so any lost write lowers the count.
    EXPECT_EQ(store.Count(), 800u);
    EXPECT_EQ(store.GetInt("t3.199"), 199);
}

}  // namespace
