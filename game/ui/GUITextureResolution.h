#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/ui/GUIResolution.h"

namespace engine {
class Texture;
class UITexture;
}

// Shows the phone or the tablet variant of an image, after the device profile's name.
class GUITextureResolution : public engine::Behaviour {
    BV_COMPONENT(GUITextureResolution)
public:
    std::shared_ptr<engine::Texture> ipad;
    std::shared_ptr<engine::Texture> iphone;
    engine::UITexture* texture = nullptr;
    GUIResolution::Device device;
    bool init = false;

    void Refresh();
    // Only the two phone profiles take the phone variant; anything else, none included, the tablet one.
    static bool IsPhoneProfile(const GUIResolution::Device* profile);

    void Start() override;
};
