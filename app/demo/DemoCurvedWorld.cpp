/*
 * Publishes both fields once, in Awake, so changing them later does not reach the shaders by
 * itself.
 */
#include "app/demo/DemoCurvedWorld.h"

#include "engine/render/Shader.h"

namespace app {

BV_REFLECT(DemoCurvedWorld, engine::Component, BV_FIELD(DemoCurvedWorld, offset), BV_FIELD(DemoCurvedWorld, distance))

void DemoCurvedWorld::Awake() {
    engine::Shader::SetGlobalVector("_QOffset", offset);
    engine::Shader::SetGlobalFloat("_Dist", distance);
}

}  // namespace app
