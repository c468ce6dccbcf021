#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class TweenAlpha;
}

// Fades its object in each time it is shown. The tween is found when the object starts, after
// its first enabling, so the fade plays from the second showing on.
class FadeIn : public engine::Behaviour {
    BV_COMPONENT(FadeIn)
public:
    engine::TweenAlpha* tweener = nullptr;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
};
