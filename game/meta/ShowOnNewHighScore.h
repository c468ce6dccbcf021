#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

// The new-record marker: shown by the first such widget enabled after a new best, which
// then clears the GUI's flag, so a record shows once.
class ShowOnNewHighScore : public engine::Behaviour {
    BV_COMPONENT(ShowOnNewHighScore)
public:
    engine::GameObject* target = nullptr;

    void OnEnable() override;
};
