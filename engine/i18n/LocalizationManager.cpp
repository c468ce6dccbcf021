/*
 * Decides which language is current and what a term reads as in it. The sources, the worked-out
 * language and the change event share one state, in which an empty `current` means not worked out
 * yet. CurrentLanguage fills it through ResolveLanguage, adding or dropping sources empties it,
 * and SetCurrentLanguage stores a new choice before raising the event. GetTranslation asks the
 * sources in the order they were added.
 */
#include "engine/i18n/LocalizationManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace engine {

namespace {

struct LocalizationState {
    std::vector<std::shared_ptr<LanguageSource>> sources;
    std::string current;
    Event<const std::string&> languageChanged;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

// Changes only A to Z, whatever C locale is set, unlike std::tolower.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The language part of the locale that messages follow: "es_ES.UTF-8" and "es@euro" give "es".
std::string LocaleLanguageCode() {
    // A variable set to "" counts as unset. The first non-empty one decides even if no language
    // matches it: LC_ALL=C with LANG=es_ES gives "c", not "es".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string_view locale(value);
        return Lowercase(locale.substr(0, locale.find_first_of("_.@")));
    }
    return {};
}

std::string LanguageList(const LanguageSource& source) {
    std::string list;
    for (const LanguageData& language : source.languageData()) list += (list.empty() ? "" : ", ") + language.name;
    return list.empty() ? "none" : list;
}

}  // namespace

void LocalizationManager::AddSource(std::shared_ptr<LanguageSource> source) {
    if (!source) return;
    State().sources.push_back(std::move(source));
    State().current.clear();
}

void LocalizationManager::RemoveSources() {
    State().sources.clear();
    State().current.clear();
}

const std::vector<std::shared_ptr<LanguageSource>>& LocalizationManager::sources() { return State().sources; }

LanguageSource* LocalizationManager::DefaultSource() {
    return State().sources.empty() ? nullptr : State().sources.front().get();
}

std::string LocalizationManager::CurrentLanguage() {
    const LanguageSource* source = DefaultSource();
    if (!source) return {};
    std::string& current = State().current;
    // The second test catches a language taken out through RemoveLanguage, which does not touch
    // this state.
    if (current.empty() || source->LanguageIndex(current) < 0) current = ResolveLanguage(*source);
    return current;
}

std::string LocalizationManager::ResolveLanguage(const LanguageSource& source) {
    const std::vector<LanguageData>& languages = source.languageData();
    if (languages.empty()) return {};
    const std::string stored = PlayerPrefs::GetString(kLanguageKey);
    // A stored name this source lacks is passed over but stays in PlayerPrefs.
    if (source.LanguageIndex(stored) >= 0) return stored;
    const std::string code = LocaleLanguageCode();
    // Regions are cut off on both sides, so with "pt-BR" and "pt-PT" columns the locale "pt_PT"
    // picks whichever comes first.
    for (const LanguageData& language : languages)
        if (!code.empty() && Lowercase(language.code.substr(0, language.code.find('-'))) == code) return language.name;
    return languages.front().name;
}

bool LocalizationManager::SetCurrentLanguage(std::string_view language) {
    const LanguageSource* source = DefaultSource();
    if (!source || source->LanguageIndex(language) < 0) {
        Log::Warn("no language '{}' to switch to (languages: {})", language, source ? LanguageList(*source) : "none");
        return false;
    }
    // Must come before the store: if the language is not worked out yet, CurrentLanguage reads
    // PlayerPrefs, would find the new choice there, and no change would be raised.
    const std::string previous = CurrentLanguage();
    PlayerPrefs::SetString(kLanguageKey, language);
    State().current = std::string(language);
    // A handler may switch again; each hears the language of its own raise.
    const std::string changed = State().current;
    if (previous != changed) State().languageChanged.Raise(changed);
    return true;
}

std::string LocalizationManager::ChangeToNextLanguage() {
    const LanguageSource* source = DefaultSource();
    if (!source || source->languageData().empty()) return {};
    const std::vector<LanguageData>& languages = source->languageData();
    const int index = source->LanguageIndex(CurrentLanguage());
    // The modulo wraps the list: with three languages, index 2 gives 3 % 3 = 0.
    const std::string next = languages[static_cast<std::size_t>(index + 1) % languages.size()].name;
    SetCurrentLanguage(next);
    return next;
}

std::string LocalizationManager::GetTranslation(std::string_view term) {
    // The current language belongs to the default source. A later source that holds the term but
    // not that language answers in its own first language.
    for (const auto& source : State().sources)
        if (source->HasTerm(term)) return source->GetTranslation(term, CurrentLanguage());
    // No source holds it: the default source (or a stand-in while there is none) warns and gives the id.
    static const LanguageSource noSource;
    const LanguageSource* fallback = DefaultSource();
    // The language can be empty because a missing term returns before it is looked at. noSource is
    // static so that its record of warned terms lasts between calls.
    return (fallback ? *fallback : noSource).GetTranslation(term, "");
}

Event<const std::string&>& LocalizationManager::OnLanguageChanged() { return State().languageChanged; }

}  // namespace engine
