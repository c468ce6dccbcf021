#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

namespace engine {

// Shows the current-language text of `term` (LocalizationManager) on the UILabel of its
// object, when it is enabled and after every language change while it is. `secondaryTerm`
// is kept for the callers that set it and is not shown. A term no language source holds
// shows what the manager answers for it (the term itself, logged once). In data a term
// the loaded sources lack is an error; without loaded sources it cannot be judged.
class UITermBinding final : public Behaviour {
    BV_COMPONENT(UITermBinding)
public:
    const std::string& term() const { return term_; }
    const std::string& secondaryTerm() const { return secondaryTerm_; }
    // Takes effect at once while enabled.
    void SetTerm(std::string_view term, std::string_view secondary = {});

    void OnEnable() override;
    void OnDisable() override;

    void CheckLoaded(LoadContext& ctx) const;

private:
    void Refresh();

    std::string term_;
    std::string secondaryTerm_;
    EventToken languageToken_ = 0;
};

}  // namespace engine
