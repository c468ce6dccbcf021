/*
 * Checks that named files in the player's data folder are written whole, read back, deleted and
 * refused with useful errors. The folder is set to a path below a temporary one that does not
 * exist yet, so the first write has to create it. A bad name throws std::invalid_argument and a
 * failing operation std::runtime_error, while a missing file is an ordinary result.
 */
#include "engine/platform/PersistentFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/platform/Application.h"
#include "tests/support/TempDir.h"

namespace {

using engine::PersistentFile;

class PersistentFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Application::SetPersistentDataPath(folder.path() / "player"); }
    void TearDown() override { engine::Application::ResetForTests(); }

    testing_support::TempDir folder;
};

TEST_F(PersistentFileTest, WritesReadsBackWholeAndDeletes) {
    using namespace std::string_literals;
    // The `s` suffix keeps the zero byte; a string built from the plain literal would end there.
    const std::string text = "Exception: boom\nline two\0with a zero byte"s;
    PersistentFile::Write("exception.log", text);  // the folder does not exist yet
    EXPECT_EQ(PersistentFile::Read("exception.log"), text);

    // Shorter than the first text, so any tail left by overwriting in place would show up.
    PersistentFile::Write("exception.log", "short");
    EXPECT_EQ(PersistentFile::Read("exception.log"), "short") << "a rewrite replaces the whole file";
    // No temporary file may remain beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "player" / "exception.log.tmp"));

    EXPECT_TRUE(PersistentFile::Delete("exception.log"));
    EXPECT_EQ(PersistentFile::Read("exception.log"), std::nullopt);
    EXPECT_FALSE(PersistentFile::Delete("exception.log"));
}

TEST_F(PersistentFileTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Joining a path with an absolute name discards the folder altogether, and ".." climbs out of
    // it. Each name must be refused by reading, writing and deleting alike.
    for (const char* name : {"", ".", "..", "../outside.txt", "sub/file.txt", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(PersistentFile::Read(name), std::invalid_argument);
        EXPECT_THROW(PersistentFile::Write(name, "x"), std::invalid_argument);
        EXPECT_THROW(PersistentFile::Delete(name), std::invalid_argument);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "outside.txt"));
}

TEST_F(PersistentFileTest, FailuresNameTheFileAndTheReason) {
    std::filesystem::create_directories(folder.path() / "player" / "taken");
    try {
        PersistentFile::Read("taken");
        ADD_FAILURE() << "a folder read as a file";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("taken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
    }
    // std::filesystem::remove() deletes an empty folder without complaint, so the folder needs
    // content before deleting it can fail.
    std::ofstream(folder.path() / "player" / "taken" / "inside") << "x";
    EXPECT_THROW(PersistentFile::Write("taken", "x"), std::runtime_error);
    EXPECT_THROW(PersistentFile::Delete("taken"), std::runtime_error) << "a folder that is not empty";
}

TEST_F(PersistentFileTest, WithoutAFolderNothingIsTouched) {
    // Joined to an empty path, the name would be relative to the working directory, which is why
    // the last check looks there.
    engine::Application::SetPersistentDataPath({});
    try {
        PersistentFile::Write("exception.log", "x");
        ADD_FAILURE() << "wrote without a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no persistent data folder"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists("exception.log"));
}

}  // namespace
