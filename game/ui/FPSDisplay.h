#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GUIHook.h"
#include "engine/data/Reflect.h"

// The measured frame rate along the top of the screen: green above 30, red otherwise.
class FPSDisplay : public engine::Behaviour, public engine::GUIHook {
    BV_COMPONENT(FPSDisplay)
public:
    struct Line {
        glm::vec4 rect{0.0f};
        int fontSize = 0;
        glm::vec4 color{0.0f};
        std::string text;
    };
    // What the overlay shows for that rate on a screen of that size.
    static Line Compose(float framesPerSecond, int screenWidth, int screenHeight);

    void OnGUI() override;

private:
    std::string text_;
};
