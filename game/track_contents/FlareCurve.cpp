/*
 * Copies the world look's distance and offset into the flare shader globals, paced by the caller's
 * own timestamp.
 */
#include "game/track_contents/FlareCurve.h"

#include "engine/core/Time.h"
#include "engine/render/Shader.h"
#include "game/track_contents/SettingMaterial.h"

namespace FlareCurve {

void Refresh(float& shaderTime) {
    const SettingMaterial* look = SettingMaterial::Instance();
    const float now = engine::Time::time();
    // Without a look the timestamp stays as it was, so the next call tries again.
    if (!look || now - shaderTime <= 0.1f) return;
    shaderTime = now;
    engine::Shader::SetGlobalFloat("_Dist_Flare", look->distance);
    engine::Shader::SetGlobalVector("_QOffset_Flare", look->offset);
}

}  // namespace FlareCurve
