#pragma once

#include "engine/ui/UITweener.h"

namespace engine {

// Fades the alpha of the first widget or panel on its object from `from` to `to` (see
// UITweener); an object with neither is a data error.
class TweenAlpha final : public UITweener {
    BV_COMPONENT(TweenAlpha)
public:
    float from = 1.0f;
    float to = 1.0f;

    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;

    // Data: on top of the tween's rules, its object has something to fade.
    void CheckLoaded(LoadContext& ctx) const;

protected:
    void Apply(float value) override;

private:
    float current() const;
};

}  // namespace engine
