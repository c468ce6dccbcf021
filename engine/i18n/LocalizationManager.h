#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/i18n/LanguageSource.h"

namespace engine {

// The language sources of the program and its current language. The first source added is the
// default one: its languages are the ones the program can switch between.
//
// The current language is, in this order: the choice stored under kLanguageKey in PlayerPrefs (a
// language name of the default source), else the language whose code matches the first set one of
// LC_ALL, LC_MESSAGES, LANG ("es_ES.UTF-8" -> "es"; a "pt-BR" column answers "pt_PT" too), else the
// default source's first language. It is worked out on first use and again after a change of
// sources or a removed language. Main thread only.
class LocalizationManager {
public:
    static constexpr const char* kLanguageKey = "engine.i18n.language";

    static void AddSource(std::shared_ptr<LanguageSource> source);
    // Drops every source (and the worked-out current language); the stored choice stays.
    static void RemoveSources();
    static const std::vector<std::shared_ptr<LanguageSource>>& sources();
    // The first source; null while there is none.
    static LanguageSource* DefaultSource();

    // A language name of the default source; "" while it has none.
    static std::string CurrentLanguage();
    // Makes `language` current and stores the choice (written with the next PlayerPrefs::Save).
    // False, with a warning, for a name the default source does not hold. Raises OnLanguageChanged
    // when the language changes.
    static bool SetCurrentLanguage(std::string_view language);
    // The language after the current one in the default source's list, wrapping to the first after
    // the last, becomes current (a debug panel's language button). Returns it; "" with no languages.
    static std::string ChangeToNextLanguage();

    // The text of `term` in the current language, from the first source that holds it; a term no
    // source holds reads as its id (one warning per term).
    static std::string GetTranslation(std::string_view term);

    // Raised with the new language's name after it changed; labels bound to terms listen here.
    static Event<const std::string&>& OnLanguageChanged();

private:
    static std::string ResolveLanguage(const LanguageSource& source);
};

}  // namespace engine
