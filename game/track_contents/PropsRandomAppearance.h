#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

// One of several props, or none, shown each time the holder is enabled. Its start runs after
// its first enabling and hides them all, so the first activation shows nothing.
class PropsRandomAppearance : public engine::Behaviour {
    BV_COMPONENT(PropsRandomAppearance)
public:
    float showNothingProbability = 0.0f;
    std::vector<engine::GameObject*> props;
    int activePropIndex = -1;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void showRandomProp();
};
