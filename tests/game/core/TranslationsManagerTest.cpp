/*
 * Checks how TranslationsManager turns term ids into text: through the one shared instance,
 * through a category and id joined together, and in the language that is current. The shared
 * instance reads the terms file of the data root, while the other tests build a manager on a small
 * source of their own. The data root, the localization sources and the stored language outlive a
 * test, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/Resources.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/core/services/TranslationsManager.h"
#include "tests/support/DataRoot.h"
#include "tests/support/LogCapture.h"

using engine::LanguageSource;
using engine::LocalizationManager;

namespace {

// The texts of a term stand in the order of the languages, English first, then Spanish.
std::shared_ptr<LanguageSource> SmallSource() {
    auto source = std::make_shared<LanguageSource>("i18n/Small.csv", std::vector<engine::LanguageData>{{"English", "en"}, {"Spanish", "es"}});
    source->AddTerm({"TEXTOS/TEXTO_27", "Text", "No video dialog title", {"No video available", "No hay vídeos disponibles"}});
    source->AddTerm({"CARS/CAR_01", "Text", "Vehicle name", {"Street Racer", "Bólido"}});
    return source;
}

TEST(TranslationsManagerTest, InstanceIsMadeOnceAndReadsTheFileOnce) {
    // The root has to be set before the first call of Instance, which reads the terms file.
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    TranslationsManager* first = TranslationsManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TranslationsManager::instance, first);
    const std::string text = first->GetTranslationWithFullId("TEXTOS/TEXTO_27");
    // A missing term reads as its own id, so any other text proves that the term was found in the
    // file.
    EXPECT_NE(text, "TEXTOS/TEXTO_27");
    {
        // A second file under another root would change the text if it were read again.
        testing_support::DataRoot other;
        other.Write("i18n/Terms.csv", "term,type,description,English [en],Spanish [es]\nTEXTOS/TEXTO_27,Text,d,Reloaded,Recargado\n");
        EXPECT_EQ(TranslationsManager::Instance(), first);
        EXPECT_EQ(TranslationsManager::Instance()->GetTranslationWithFullId("TEXTOS/TEXTO_27"), text);
    }
    // Its source is the localization manager's, once.
    int registered = 0;
    // Counts by identity: a source registered twice would give 2.
    for (const auto& source : LocalizationManager::sources()) registered += source == first->localizationSource ? 1 : 0;
    EXPECT_EQ(registered, 1);
    engine::Resources::SetRoot({});
}

TEST(TranslationsManagerTest, CategoryAndIdJoinWithASlash) {
    const TranslationsManager manager(SmallSource());
    struct Case {
        const char* category;
        const char* id;
        const char* full;
    };
    // Opened before the lookups, so it catches the warning about the missing term.
    testing_support::LogCapture log(spdlog::level::warn);
    // The last two ids are not in the source, so both sides give the joined id. An empty category
    // still leaves its slash: "/TEXTO_27".
    for (const Case& c : {Case{"TEXTOS", "TEXTO_27", "TEXTOS/TEXTO_27"}, Case{"CARS", "CAR_01", "CARS/CAR_01"},
                          Case{"TEXTOS", "NOPE", "TEXTOS/NOPE"}, Case{"", "TEXTO_27", "/TEXTO_27"}}) {
        EXPECT_EQ(manager.GetTranslationWithCategoryAndId(c.category, c.id), manager.GetTranslationWithFullId(c.full)) << c.full;
    }
    // The loop only compares the two ways of asking, and would pass even if neither found
    // anything; this shows that a real text comes back.
    EXPECT_NE(manager.GetTranslationWithCategoryAndId("TEXTOS", "TEXTO_27"), "TEXTOS/TEXTO_27");
    // A term the source lacks reads as the joined id, never as empty text.
    EXPECT_EQ(manager.GetTranslationWithCategoryAndId("TEXTOS", "NOPE"), "TEXTOS/NOPE");
    EXPECT_TRUE(log.Contains("no term 'TEXTOS/NOPE'")) << log.Text();
}

TEST(TranslationsManagerTest, TextsFollowTheCurrentLanguageAndRemovedLanguagesFallBackToTheFirst) {
    // A copy of the list, so it still holds the sources after they are removed from the manager.
    const auto saved = LocalizationManager::sources();
    LocalizationManager::RemoveSources();
    auto source = SmallSource();
    // The localization manager and the translations manager share this one source, so the language
    // set on the first decides the text the second gives.
    LocalizationManager::AddSource(source);
    TranslationsManager manager(source);
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("Spanish"));
    EXPECT_EQ(manager.GetTranslationWithFullId("CARS/CAR_01"), "Bólido");
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    EXPECT_EQ(manager.GetTranslationWithFullId("CARS/CAR_01"), "Street Racer");

    EXPECT_EQ(manager.Languages(), (std::vector<std::string>{"English", "Spanish"}));
    testing_support::LogCapture log(spdlog::level::warn);
    // An unknown language is warned about and nothing is removed.
    manager.RemoveLanguage("French");
    EXPECT_TRUE(log.Contains("i18n/Small.csv: no language 'French' to remove")) << log.Text();
    // English is the current language at this point. With it gone, the first language left is
    // Spanish, and its text is given without another call to SetCurrentLanguage.
    manager.RemoveLanguage("English");
    EXPECT_EQ(manager.Languages(), std::vector<std::string>{"Spanish"});
    EXPECT_EQ(manager.GetTranslationWithFullId("CARS/CAR_01"), "Bólido");

    // Puts the earlier sources back in their order and drops the language key, so later tests do
    // not start with the language chosen here.
    LocalizationManager::RemoveSources();
    for (const auto& kept : saved) LocalizationManager::AddSource(kept);
    engine::PlayerPrefs::DeleteKey(LocalizationManager::kLanguageKey);
}

}  // namespace
