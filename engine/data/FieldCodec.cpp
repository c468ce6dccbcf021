/*
 * Reads a rotation through the vec3 codec, which checks the array, then converts to a quaternion.
 */
#include "engine/data/FieldCodec.h"

#include "engine/core/Transform.h"

namespace engine {

void FieldCodec<glm::quat>::Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx) {
    glm::vec3 euler{};
    FieldCodec<glm::vec3>::Read(j, euler, ctx);
    out = Transform::EulerToQuat(euler);
}

}  // namespace engine
