/*
 * Checks how LocalizationManager picks the current language, switches it and finds texts over
 * several sources. The choice goes through a stored preference, then the locale variables, then
 * the first column of the first source. The manager, the preferences and the environment are state
 * shared by the whole process, so the fixture clears them around each test. Tests that listen for
 * language changes also take their listener off again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"

using engine::LanguageSource;
using engine::LocalizationManager;
using engine::PlayerPrefs;
using testing_support::ScopedEnv;

namespace {

// The first column is deliberately not English, so "the first column" and "English" differ.
std::shared_ptr<LanguageSource> ThreeLanguages() {
    // Texts of a term follow this order, so {"Sí", "Yes", "Sim"} is Spanish, English, Portuguese.
    auto source = std::make_shared<LanguageSource>("i18n/Main.csv", std::vector<engine::LanguageData>{
                                                                         {"Spanish", "es"}, {"English", "en"}, {"Portuguese", "pt-BR"}});
    source->AddTerm({"TEXTOS/YES", "Text", "Dialog button", {"Sí", "Yes", "Sim"}});
    return source;
}

// Keeps tests independent. Reset runs before and after each one, so neither sources nor a stored
// language reach the next test, even when an assertion ends one early.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        LocalizationManager::RemoveSources();
        PlayerPrefs::DeleteKey(LocalizationManager::kLanguageKey);
    }

    // A null value means the variable is not set. These three are made with the fixture, before
    // SetUp, so the locale of the machine running the tests cannot change a result.
    ScopedEnv lcAll{"LC_ALL", nullptr};
    ScopedEnv lcMessages{"LC_MESSAGES", nullptr};
    ScopedEnv lang{"LANG", nullptr};
};

// One row of the language table. A null pointer leaves that input unset, which differs from an
// empty string: the row "empty_lc_all_is_unset" sets LC_ALL to "" and expects it to count for
// nothing.
struct LanguageCase {
    const char* name;
    const char* stored;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::string expected;
};

class CurrentLanguageTable : public LocalizationManagerTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(CurrentLanguageTable, StoredChoiceThenLocaleThenFirstColumn) {
    const LanguageCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetString(LocalizationManager::kLanguageKey, c.stored);
    // Preference and environment are both in place before the source is added, so the result does
    // not depend on whether the language is worked out on adding or on first asking. These values
    // replace the fixture's unset ones until the end of the test.
    ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), locale("LANG", c.lang);
    LocalizationManager::AddSource(ThreeLanguages());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), c.expected);
}

// Of the variables, LC_ALL comes before LC_MESSAGES and that before LANG, and only the first one
// set is used: with LC_ALL=fr_FR and LANG=en_US the result is Spanish, the first column, not
// English. Matching ignores letter case and anything after the language part, so pt_PT.UTF-8 finds
// the pt-BR column. A stored value must be a language's name: "en" is a code, so it is passed over
// and the first column wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentLanguageTable,
    ::testing::Values(LanguageCase{"nothing_set_first_column", nullptr, nullptr, nullptr, nullptr, "Spanish"},
                      LanguageCase{"lang_with_region_and_charset", nullptr, nullptr, nullptr, "en_GB.UTF-8", "English"},
                      LanguageCase{"lang_with_modifier", nullptr, nullptr, nullptr, "en@euro", "English"},
                      LanguageCase{"lang_upper_case", nullptr, nullptr, nullptr, "EN_us", "English"},
                      LanguageCase{"region_column_matches_by_language", nullptr, nullptr, nullptr, "pt_PT.UTF-8", "Portuguese"},
                      LanguageCase{"lc_messages_over_lang", nullptr, nullptr, "en_US", "es_ES", "English"},
                      LanguageCase{"lc_all_over_both", nullptr, "pt_BR", "en_US", "en_US", "Portuguese"},
                      LanguageCase{"empty_lc_all_is_unset", nullptr, "", nullptr, "en_US", "English"},
                      LanguageCase{"unknown_locale_first_column", nullptr, nullptr, nullptr, "fr_FR.UTF-8", "Spanish"},
                      LanguageCase{"c_locale_first_column", nullptr, nullptr, nullptr, "C.UTF-8", "Spanish"},
                      LanguageCase{"effective_locale_unknown_does_not_fall_through", nullptr, "fr_FR", nullptr, "en_US", "Spanish"},
                      LanguageCase{"stored_choice_over_locale", "Portuguese", "en_US", nullptr, nullptr, "Portuguese"},
                      LanguageCase{"stored_unknown_name_ignored", "Klingon", nullptr, nullptr, "en_US", "English"},
                      LanguageCase{"stored_code_is_not_a_name", "en", nullptr, nullptr, nullptr, "Spanish"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST_F(LocalizationManagerTest, NoSourceMeansNoLanguageAndIdsForTexts) {
    EXPECT_EQ(LocalizationManager::DefaultSource(), nullptr);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
    EXPECT_EQ(LocalizationManager::ChangeToNextLanguage(), "");
    testing_support::LogCapture log(spdlog::level::warn);
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/YES"), "TEXTOS/YES");
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("English"));
    // One warning for the text that was not found and one for the refused language; the calls made
    // before the capture are not counted.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
}

TEST_F(LocalizationManagerTest, SettingALanguageStoresItRaisesOnceAndSurvivesAReload) {
    LocalizationManager::AddSource(ThreeLanguages());
    std::vector<std::string> heard;
    // The handler holds a reference to heard, a local, so it must be removed before the test
    // returns. A later language change would otherwise write to a vector that is gone.
    const auto token = LocalizationManager::OnLanguageChanged().Add([&](const std::string& language) { heard.push_back(language); });

    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    // The second call with the same language succeeds too but raises no event, hence one entry.
    EXPECT_EQ(heard, std::vector<std::string>{"English"});
    EXPECT_EQ(PlayerPrefs::GetString(LocalizationManager::kLanguageKey), "English");
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/YES"), "Yes");

    testing_support::LogCapture log(spdlog::level::warn);
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    EXPECT_TRUE(log.Contains("no language 'Klingon' to switch to (languages: Spanish, English, Portuguese)")) << log.Text();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    // A refused switch leaves the current language as it was and raises nothing.
    EXPECT_EQ(heard.size(), 1u);

    // A new start of the program works the language out again and finds the stored choice.
    LocalizationManager::RemoveSources();
    // Only the sources are replaced. The stored key is left alone, which is what brings English
    // back in place of the first column, Spanish.
    LocalizationManager::AddSource(ThreeLanguages());
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    LocalizationManager::OnLanguageChanged().Remove(token);
}

TEST_F(LocalizationManagerTest, ChangeToNextLanguageWrapsAfterTheLast) {
    LocalizationManager::AddSource(ThreeLanguages());
    std::vector<std::string> heard;
    const auto token = LocalizationManager::OnLanguageChanged().Add([&](const std::string& language) { heard.push_back(language); });
    // With no stored choice and no locale the start is Spanish, the first column, so three steps
    // pass through English and Portuguese and return to Spanish.
    EXPECT_EQ(LocalizationManager::ChangeToNextLanguage(), "English");
    EXPECT_EQ(LocalizationManager::ChangeToNextLanguage(), "Portuguese");
    EXPECT_EQ(LocalizationManager::ChangeToNextLanguage(), "Spanish");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    EXPECT_EQ(heard, (std::vector<std::string>{"English", "Portuguese", "Spanish"}));
    LocalizationManager::OnLanguageChanged().Remove(token);

    // With one language the switch stays put and tells no one.
    auto single = std::make_shared<LanguageSource>("one.csv", std::vector<engine::LanguageData>{{"English", "en"}});
    LocalizationManager::RemoveSources();
    LocalizationManager::AddSource(single);
    // Drops the three entries from the first half, which would make the empty check below fail.
    heard.clear();
    const auto again = LocalizationManager::OnLanguageChanged().Add([&](const std::string& language) { heard.push_back(language); });
    EXPECT_EQ(LocalizationManager::ChangeToNextLanguage(), "English");
    EXPECT_TRUE(heard.empty());
    LocalizationManager::OnLanguageChanged().Remove(again);
}

TEST_F(LocalizationManagerTest, TextsComeFromTheFirstSourceHoldingTheTermAndLanguagesFromTheFirstSource) {
    LocalizationManager::AddSource(ThreeLanguages());
    auto extra = std::make_shared<LanguageSource>("i18n/Extra.csv", std::vector<engine::LanguageData>{{"English", "en"}, {"German", "de"}});
    // Repeats an id of the first source with other texts, so a lookup that reached this source
    // would show up as "Yep" or "Ja".
    extra->AddTerm({"TEXTOS/YES", "Text", "shadowed", {"Yep", "Ja"}});
    extra->AddTerm({"TEXTOS/ONLY_EXTRA", "Text", "d", {"Extra", "Zusatz"}});
    LocalizationManager::AddSource(extra);

    EXPECT_EQ(LocalizationManager::DefaultSource()->file(), "i18n/Main.csv");
    // German is a column of the second source only, and the languages on offer are those of the
    // first.
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("German"));
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/YES"), "Sí");
    // Spanish is not in the second source: its first column serves.
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/ONLY_EXTRA"), "Extra");
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/YES"), "Yes");

    testing_support::LogCapture log(spdlog::level::warn);
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/NOWHERE"), "TEXTOS/NOWHERE");
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/NOWHERE"), "TEXTOS/NOWHERE");
    // Two lookups of one id give a single warning, though neither of the two sources holds it.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
}

TEST_F(LocalizationManagerTest, RemovingTheCurrentLanguageWorksTheLanguageOutAgain) {
    ScopedEnv locale("LANG", "pt_BR.UTF-8");
    auto source = ThreeLanguages();
    LocalizationManager::AddSource(source);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    // The manager shares this object, so a column removed through the test's own pointer is gone
    // for the manager as well.
    ASSERT_TRUE(source->RemoveLanguage("English"));
    // The stored "English" no longer names a column, so the choice falls to the locale:
    // pt_BR.UTF-8 gives Portuguese. Its texts have moved from column 2 to column 1, and "Sim"
    // shows that the lookup follows.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Portuguese");
    EXPECT_EQ(LocalizationManager::GetTranslation("TEXTOS/YES"), "Sim");
}

}  // namespace
