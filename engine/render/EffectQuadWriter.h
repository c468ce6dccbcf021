#pragma once

#include <glm/glm.hpp>

#include "engine/render/EffectList.h"

namespace engine {

// Appends quads to an effect list's vertex stream, growing its last batch.
class EffectQuadWriter {
public:
    explicit EffectQuadWriter(EffectList& list) : list_(list) {}

    // A quad around `center` spanning `halfRight` and `halfUp` either way; uvs cover `uvMin`
    // (top-left of the picture) to `uvMax`.
    void Quad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp, const glm::vec4& color,
              const glm::vec2& uvMin = glm::vec2(0.0f), const glm::vec2& uvMax = glm::vec2(1.0f));

private:
    void Put(const glm::vec3& p, const glm::vec2& uv, const glm::vec4& color);
    EffectList& list_;
};

}  // namespace engine
