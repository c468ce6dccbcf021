/*
 * Copies one object's fog, ambient light and skybox fields into the global RenderSettings, on
 * waking or through a direct Apply call. A field changed after that takes effect when Apply runs
 * again.
 */
#include "engine/render/SceneRenderSettings.h"

#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/RenderSettings.h"

namespace engine {

BV_REFLECT(SceneRenderSettings, Component,
           BV_FIELD(SceneRenderSettings, fog),
           BV_FIELD(SceneRenderSettings, fogColor),
           BV_FIELD(SceneRenderSettings, fogStartDistance),
           BV_FIELD(SceneRenderSettings, fogEndDistance),
           BV_FIELD(SceneRenderSettings, ambientLight),
           BV_FIELD(SceneRenderSettings, skybox))

void SceneRenderSettings::Apply() const {
    // Every setting is written, fog colour and distances even with fog off, so nothing from an
    // earlier Apply lingers.
    RenderSettings::SetFog(fog);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetAmbientLight(ambientLight);
    RenderSettings::SetSkybox(skybox);
}

}  // namespace engine
