#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UISprite;
class UISpriteMask;
}

// Keeps the sprite mask on its object the size of the sprite beside it.
class GUISpriteMask : public engine::Behaviour {
    BV_COMPONENT(GUISpriteMask)
public:
    engine::UISpriteMask* mask = nullptr;
    engine::UISprite* sprite = nullptr;

    void Awake() override;
    void Update() override;
};
