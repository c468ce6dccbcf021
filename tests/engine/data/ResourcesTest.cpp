/*
 * Checks that data files are read by path relative to one root and that no path may lead out of
 * it. Every test works on a small tree in a temporary directory with links pointing both inside
 * and outside the root. The root is state shared through Resources, so it is set before each test
 * and reset after it. Failures arrive as DataError, whose file is the path as it was asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::DataError;
using engine::Resources;

namespace {

// <tmp>/root is the data root; <tmp>/outside holds what links must not reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directories come first because an ofstream does not create missing parents, and a
        // write that failed to open would go unnoticed.
        fs::create_directories(base / "root/a/sub");
        fs::create_directories(base / "outside");
        Write("root/a/file.json", "{\"x\": 1}");
        Write("root/a/sub/more.json", "[]");
        Write("root/a/notes.txt", "plain text");
        Write("root/bad.json", "{\n  \"a\": 1,\n  \"b\" 2\n}\n");
        Write("outside/secret.txt", "secret");
        // A relative link target is resolved from the directory that holds the link, so this one
        // leads from root up to base and into outside.
        fs::create_symlink("../outside/secret.txt", base / "root/link");
        fs::create_directory_symlink("../outside", base / "root/linkdir");
        fs::create_symlink("a/file.json", base / "root/inner");
        Resources::SetRoot(base / "root");
    }
    void TearDown() override {
        // Runs while temp still exists, so the shared root is not left pointing at this test's
        // directory.
        Resources::SetRoot({});
    }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(base / relative) << text; }

    testing_support::TempDir temp;
    // Declared after temp because members are initialised in order and this one reads temp's path.
    const fs::path base = temp.path();
};

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRootOrCouldAndNamesThem) {
    // The path a/../a/file.json would end at a real file inside the root and is refused all the
    // same, since any step upwards is enough. The two link paths look harmless as text and are
    // only caught by following the link.
    const char* refused[] = {"../x", "/etc/passwd", "a/../../x", "a/../a/file.json", "link", "linkdir/secret.txt", ""};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        try {
            Resources::ReadText(path);
            ADD_FAILURE() << "read";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file, path);
            EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
        }
        // Exists must throw here too; a plain false would be mistaken for a missing file.
        EXPECT_THROW(Resources::Exists(path), DataError);
    }
}

TEST_F(ResourcesTest, ReadsFilesUnderTheRootIncludingLinksThatStayInside) {
    EXPECT_EQ(Resources::ReadText("a/notes.txt"), "plain text");
    // The link inner has no extension and leads to a/file.json, so the content is parsed as JSON
    // whatever the name looks like.
    EXPECT_EQ(Resources::LoadJson("inner")["x"], 1);
    EXPECT_TRUE(Resources::Exists("a/file.json"));
    EXPECT_FALSE(Resources::Exists("a/none.json"));
    // A directory does not count as an existing file.
    EXPECT_FALSE(Resources::Exists("a"));
}

TEST_F(ResourcesTest, AMissingFileIsADataErrorNamingIt) {
    try {
        Resources::ReadText("a/none.json");
        ADD_FAILURE() << "read";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "a/none.json");
        EXPECT_NE(std::string(e.what()).find("no such file"), std::string::npos);
    }
}

TEST_F(ResourcesTest, AJsonSyntaxErrorNamesFileLineAndColumn) {
    try {
        Resources::LoadJson("bad.json");
        ADD_FAILURE() << "parsed";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file, "bad.json");
        // The third line of bad.json is two spaces, "b", a space and 2. The quoted key fills
        // columns 3 to 5, so the parser stumbles at column 7, where it finds 2 in place of a
        // colon.
        EXPECT_NE(std::string(e.what()).find("line 3, column 7"), std::string::npos) << e.what();
    }
}

TEST_F(ResourcesTest, ListsFilesByExtensionRecursivelyAsSortedDataPaths) {
    EXPECT_EQ(Resources::ListFiles("a", ".json"), (std::vector<std::string>{"a/file.json", "a/sub/more.json"}));
    EXPECT_EQ(Resources::ListFiles("a", ".txt"), std::vector<std::string>{"a/notes.txt"});
    // A missing directory gives an empty list, while one that leads out of the root is an error.
    EXPECT_TRUE(Resources::ListFiles("missing", ".json").empty());
    EXPECT_THROW(Resources::ListFiles("linkdir", ".txt"), DataError);
}

}  // namespace
