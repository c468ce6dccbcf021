#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/LanguageSource.h"

// The one place game code asks for the text of a term ("TEXTOS/ITEMS_OWNED") in the current
// language. Made on the first call of Instance(), which loads i18n/Terms.csv once for the process
// and makes it the default language source of engine::LocalizationManager (whose current language
// and language switching it follows). A term the file lacks reads as its id, with one warning.
// Main thread only.
class TranslationsManager {
public:
    static constexpr const char* kSourcePath = "i18n/Terms.csv";

    static TranslationsManager* instance;
    // Broken data in the file is a DataError naming file, line and column, thrown by the call that
    // would have made the manager; no manager is made then.
    static TranslationsManager* Instance();

    // A manager over a source of its own (std::invalid_argument for none).
    explicit TranslationsManager(std::shared_ptr<engine::LanguageSource> source);

    std::shared_ptr<engine::LanguageSource> localizationSource;

    std::string GetTranslationWithFullId(std::string_view id) const;
    std::string GetTranslationWithCategoryAndId(std::string_view category, std::string_view id) const;
    std::vector<std::string> Languages() const;
    void RemoveLanguage(std::string_view languageName);
};
