/*
 * Checks that the data validator reports bad plug-in files under platform/ by file and field, and
 * accepts good or absent ones. Each test writes its files into a temporary data root, runs the
 * whole validation and looks at the lines that mention that folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/DataValidator.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A data root holding only what a test writes under platform/.
class PluginDataValidationTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(root / "platform"); }

    // The stream is a temporary, so the file is flushed and closed before the validator can read
    // it.
    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    // The validator's lines about platform/.
    std::vector<std::string> PlatformErrors() const {
        std::vector<std::string> lines;
        for (std::string& line : engine::DataValidator::ValidateAll(root))
            if (line.find("platform/") != std::string::npos) lines.push_back(std::move(line));
        return lines;
    }

    testing_support::TempDir temp;
    // Must stay below `temp`: members are initialised in the order of declaration.
    const fs::path root = temp.path();
};

TEST_F(PluginDataValidationTest, BadPluginFilesAreReportedWithFileAndField) {
    Write("platform/store.json", R"({"packageName": "p", "products": [{"id": "x", "title": "X", "priceMicros": -5}]})");
    Write("platform/ads.json", R"({"showSeconds": -1})");
    const std::vector<std::string> errors = PlatformErrors();
    // Stops the test here if the count is wrong, because both elements are indexed below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("platform/store.json: products[0]: field 'priceMicros'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("platform/ads.json: field 'showSeconds'"), std::string::npos) << errors[1];
}

TEST_F(PluginDataValidationTest, GoodOrMissingPluginFilesPass) {
    // Neither file exists yet at this point, so both are optional; "{}" below shows that the
    // fields of ads.json are too.
    EXPECT_TRUE(PlatformErrors().empty());
    Write("platform/store.json", R"({"packageName": "p", "products": []})");
    Write("platform/ads.json", "{}");
    EXPECT_TRUE(PlatformErrors().empty());
}

}  // namespace
