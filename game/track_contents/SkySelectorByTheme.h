#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderFieldCodecs.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine
class Controller;

// The sky of the theme: on every tunnel entry of a race the fog fades to the theme's
// colour and the skybox faces take its texture. Back to theme 0 when loading completes
// and whenever a race ends.
class SkySelectorByTheme : public engine::Behaviour {
    BV_COMPONENT(SkySelectorByTheme)
public:
    struct SkySettings {
        BV_STRUCT(SkySettings)
        glm::vec4 skyColor{0.5f, 0.5f, 0.5f, 1.0f};
        std::shared_ptr<engine::Texture> skyboxTexture;
    };

    std::shared_ptr<engine::Material> skyboxMaterial;
    SkySettings defaultSkySettings;
    std::vector<SkySettings> skySettingsByTheme;
    float fogColorChangeTimeInSeconds = 1.0f;
    SkySettings currentSkySettings;

    const SkySettings& getSkySettingsForTheme(int themeId) const;
    void initSkySettings();
    // Removes its handlers from the car first, so leaving runs by the home button does not
    // pile them up.
    void onPlay();
    void onPlayerUsedSaveMe();
    void resetEventSubscription();
    void changeSkySettingsIfNeeded();
    engine::Task changeFog(glm::vec4 currentColor, glm::vec4 newColor);
    void changeSkyboxTexturesForTheme(const SkySettings& row);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<Controller> subscribedCar_;
};
