/*
 * Keeps a label's text in step with the current language. OnEnable subscribes to the language
 * change and refreshes at once, which also picks up terms set or languages changed while it was
 * disabled; OnDisable drops the subscription by its token.
 */
#include "engine/ui/UITermBinding.h"

#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/UILabel.h"

namespace engine {

BV_REFLECT(UITermBinding, Behaviour,
           MakeField<UITermBinding>("term", &UITermBinding::term_),
           MakeField<UITermBinding>("secondaryTerm", &UITermBinding::secondaryTerm_))

void UITermBinding::SetTerm(std::string_view term, std::string_view secondary) {
    term_.assign(term);
    secondaryTerm_.assign(secondary);
    if (isActiveAndEnabled()) Refresh();
}

void UITermBinding::Refresh() {
    // Without a term the label keeps the text it has.
    if (term_.empty()) return;
    if (auto* label = GetComponent<UILabel>()) label->SetText(LocalizationManager::GetTranslation(term_));
}

void UITermBinding::OnEnable() {
    // The callback captures this, so it must be removed before the object goes away.
    languageToken_ = LocalizationManager::OnLanguageChanged().Add(this, [this](const std::string&) { Refresh(); });
    Refresh();
}

void UITermBinding::OnDisable() { LocalizationManager::OnLanguageChanged().Remove(languageToken_); }

void UITermBinding::CheckLoaded(LoadContext& ctx) const {
    const auto& sources = LocalizationManager::sources();
    if (term_.empty() || sources.empty()) return;
    // One source holding the term is enough.
    for (const auto& source : sources)
        if (source->HasTerm(term_)) return;
    ctx.field += ".term";
    ctx.Fail("no language source holds the term \"" + term_ + "\"");
}

}  // namespace engine
