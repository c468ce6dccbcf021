#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class Camera;
class UIWidget;
}

// Keeps a 3D model where a widget shows on screen, seen through the 3D GUI camera.
class AnchorModelToWidget : public engine::Behaviour {
    BV_COMPONENT(AnchorModelToWidget)
public:
    engine::UIWidget* anchoredWidget = nullptr;
    engine::Camera* cameraGUI = nullptr;
    engine::Camera* cameraGUI3D = nullptr;

    void OnEnable() override;
    void FixedUpdate() override;
};
