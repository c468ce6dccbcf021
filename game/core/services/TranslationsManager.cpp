/*
 * Gives out translated texts from one language source, loaded on the first call of Instance and
 * also handed to the engine's LocalizationManager. Lookups ask for the current language each time,
 * so a change of language shows in the next call.
 */
#include "game/core/services/TranslationsManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/i18n/LanguageSourceReader.h"
#include "engine/i18n/LocalizationManager.h"

TranslationsManager* TranslationsManager::instance = nullptr;

TranslationsManager* TranslationsManager::Instance() {
    if (instance) return instance;
    // Lives for the whole process, as the source it holds.
    static std::unique_ptr<TranslationsManager> made;
    // `instance` is set last: should loading throw, it stays null and the next call tries again.
    auto source = std::make_shared<engine::LanguageSource>(engine::LanguageSourceReader::Load(kSourcePath));
    made = std::make_unique<TranslationsManager>(source);
    engine::LocalizationManager::AddSource(std::move(source));
    instance = made.get();
    return instance;
}

TranslationsManager::TranslationsManager(std::shared_ptr<engine::LanguageSource> source) : localizationSource(std::move(source)) {
    // Checks the member, since the parameter has been moved from.
    if (!localizationSource) throw std::invalid_argument("TranslationsManager needs a language source");
}

std::string TranslationsManager::GetTranslationWithFullId(std::string_view id) const {
    return localizationSource->GetTranslation(id, engine::LocalizationManager::CurrentLanguage());
}

std::string TranslationsManager::GetTranslationWithCategoryAndId(std::string_view category, std::string_view id) const {
    std::string fullId;
    fullId.reserve(category.size() + 1 + id.size());
    fullId.append(category).append("/").append(id);
    return GetTranslationWithFullId(fullId);
}

std::vector<std::string> TranslationsManager::Languages() const { return localizationSource->Languages(); }

// Works on the held source itself, the one Instance passes to LocalizationManager, and not on a
// private copy.
void TranslationsManager::RemoveLanguage(std::string_view languageName) {
    if (!localizationSource->RemoveLanguage(languageName))
        engine::Log::Warn("{}: no language '{}' to remove", localizationSource->file(), languageName);
}
