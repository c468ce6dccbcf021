/*
 * Runs the data validator over language files written by each test and compares the errors it
 * lists. Only lines about i18n/ are kept, because the validator looks at the whole data root and
 * may complain about other things that this small root lacks.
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

// A data root holding only what a test writes under i18n/.
class LanguageFilesValidationTest : public ::testing::Test {
protected:
    // The nested directory is there for the test that places a file below the top level; ofstream
    // would not create it.
    void SetUp() override { fs::create_directories(root / "i18n/more"); }

    void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }

    std::vector<std::string> LanguageErrors() const {
        std::vector<std::string> lines;
        // The loop takes each line by non-const reference from the temporary result, which lives
        // until the loop ends, so the kept strings can be moved out.
        for (std::string& line : engine::DataValidator::ValidateAll(root))
            if (line.starts_with("i18n/")) lines.push_back(std::move(line));
        return lines;
    }

    testing_support::TempDir temp;
    const fs::path root = temp.path();
};

TEST_F(LanguageFilesValidationTest, EveryCsvFileUnderI18nIsCheckedAndEveryFaultListed) {
    const std::string header = "term,type,description,English [en]\n";
    Write("i18n/A.csv", header + "T/A,Text,d,a\nT/A,Text,d,b\n");
    Write("i18n/more/B.csv", header + "T/B,Text,,b\n\"T/C,Text,d,c\n");
    // This text has an unclosed quote too, but its extension is not .csv, so it must add no error.
    Write("i18n/notes.txt", "not, a \"source");
    const std::vector<std::string> errors = LanguageErrors();
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "i18n/A.csv: line 3: field 'term': duplicate term 'T/A' (first on line 2)",
                          "i18n/more/B.csv: line 3: a quoted cell opened here never closes",
                      }));
}

TEST_F(LanguageFilesValidationTest, GoodOrMissingFilesPass) {
    // At this point the i18n directories exist but hold no file, and that is not an error.
    EXPECT_TRUE(LanguageErrors().empty());
    // The quoted cells hold commas and doubled quotes, the last one reading c "d", so splitting at
    // every comma would give too many columns.
    Write("i18n/A.csv", "term,type,description,English [en],Spanish [es]\nT/A,Text,\"Where, and why\",\"a, b\",\"c \"\"d\"\"\"\n");
    EXPECT_TRUE(LanguageErrors().empty());
}

}  // namespace
