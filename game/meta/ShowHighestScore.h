#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}

// Writes the saved best distance into the label on its object each time it is enabled,
// once the track has finished loading.
class ShowHighestScore : public engine::Behaviour {
    BV_COMPONENT(ShowHighestScore)
public:
    engine::UILabel* label = nullptr;

    void Start() override;
    void OnEnable() override;
};
