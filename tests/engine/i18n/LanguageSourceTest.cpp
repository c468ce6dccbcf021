/*
 * Builds small sources in memory and checks how texts are looked up, added and removed by column.
 * A term's texts are matched to languages by position, so adding a term needs one text per
 * language and removing a language shifts the columns after it. The lookups also pin the
 * fallbacks: an unknown language reads the first column and an unknown term reads as its own id.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/i18n/LanguageSource.h"
#include "tests/support/LogCapture.h"

using engine::LanguageSource;

namespace {

LanguageSource TwoLanguages() {
    // The order given here fixes the columns: the first text of each term below is English, the
    // second Spanish.
    LanguageSource source("i18n/T.csv", {{"English", "en"}, {"Spanish", "es"}});
    source.AddTerm({"TEXTOS/YES", "Text", "Dialog button", {"Yes", "Sí"}});
    source.AddTerm({"TEXTOS/NO", "Text", "Dialog button", {"No", "No"}});
    return source;
}

TEST(LanguageSource, LooksUpByLanguageAndFallsBackToTheFirstColumnForAnUnknownOne) {
    const LanguageSource source = TwoLanguages();
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "Spanish"), "Sí");
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "English"), "Yes");
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "Klingon"), "Yes");
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", ""), "Yes");
}

TEST(LanguageSource, MissingTermReadsAsItsIdWithOneWarningPerTerm) {
    const LanguageSource source = TwoLanguages();
    testing_support::LogCapture log(spdlog::level::warn);
    EXPECT_EQ(source.GetTranslation("TEXTOS/GONE", "Spanish"), "TEXTOS/GONE");
    EXPECT_EQ(source.GetTranslation("TEXTOS/GONE", "English"), "TEXTOS/GONE");
    EXPECT_EQ(source.GetTranslation("TEXTOS/OTHER", "English"), "TEXTOS/OTHER");
    EXPECT_EQ(source.GetTranslation("", "English"), "");
    const auto lines = log.Lines();
    // Four lookups give three warnings: TEXTOS/GONE warns once although it is asked for in two
    // languages, and TEXTOS/OTHER and the empty id warn once each.
    ASSERT_EQ(lines.size(), 3u) << log.Text();
    EXPECT_NE(lines[0].find("i18n/T.csv: no term 'TEXTOS/GONE'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'TEXTOS/OTHER'"), std::string::npos) << lines[1];
}

TEST(LanguageSource, SecondTermOfAnIdIsRefusedAndTheFirstKept) {
    LanguageSource source = TwoLanguages();
    EXPECT_FALSE(source.AddTerm({"TEXTOS/YES", "Text", "again", {"Yeah", "Vale"}}));
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "English"), "Yes");
    EXPECT_EQ(source.terms().size(), 2u);
    // One text for two languages throws, unlike a repeated id, which only returns false. The next
    // check shows that nothing was added.
    EXPECT_THROW(source.AddTerm({"TEXTOS/SHORT", "Text", "d", {"only one"}}), std::invalid_argument);
    EXPECT_FALSE(source.HasTerm("TEXTOS/SHORT"));
}

TEST(LanguageSource, RemoveLanguageTakesOutItsColumnOnly) {
    LanguageSource source = TwoLanguages();
    EXPECT_FALSE(source.RemoveLanguage("French"));
    EXPECT_EQ(source.Languages().size(), 2u);

    EXPECT_TRUE(source.RemoveLanguage("English"));
    EXPECT_EQ(source.Languages(), std::vector<std::string>{"Spanish"});
    // Spanish moves from column 1 to column 0.
    EXPECT_EQ(source.LanguageIndex("Spanish"), 0);
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "Spanish"), "Sí");
    // English is now an unknown language, so the lookup falls back to the first column, which is
    // Spanish.
    EXPECT_EQ(source.GetTranslation("TEXTOS/YES", "English"), "Sí");
    EXPECT_EQ(source.terms()[0].languages, std::vector<std::string>{"Sí"});

    // With no language left every term reads as its id, never as empty text.
    EXPECT_TRUE(source.RemoveLanguage("Spanish"));
    testing_support::LogCapture log(spdlog::level::warn);
    EXPECT_EQ(source.GetTranslation("TEXTOS/NO", "Spanish"), "TEXTOS/NO");
    EXPECT_TRUE(log.Contains("no language left")) << log.Text();
    // New terms then carry no texts.
    EXPECT_TRUE(source.AddTerm({"TEXTOS/NEW", "Text", "d", {}}));
}

}  // namespace
