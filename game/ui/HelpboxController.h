#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "engine/ui/UIPointerHandler.h"

namespace engine {
class TweenScale;
}

// A help box that grows in while its object is held down and shrinks away on release.
class HelpboxController : public engine::Behaviour, public engine::UIPointerHandler {
    BV_COMPONENT(HelpboxController)
public:
    engine::TweenScale* helpBox = nullptr;

    void OnEnable() override;
    void OnPress(bool isDown) override;
};
