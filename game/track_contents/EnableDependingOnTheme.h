#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

// Scenery that belongs to some themes only: shown when enabled in one of them, else hidden.
class EnableDependingOnTheme : public engine::Behaviour {
    BV_COMPONENT(EnableDependingOnTheme)
public:
    std::vector<engine::GameObject*> targetObjects;
    std::vector<int> themesWhereTargetsWillBeEnabled;

    void OnEnable() override;

private:
    void enableObejctsIf(bool condition);
};
