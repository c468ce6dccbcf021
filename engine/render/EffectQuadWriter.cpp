/*
 * Expands each quad into six unindexed vertices and counts them into the list's last batch.
 */
#include "engine/render/EffectQuadWriter.h"

namespace engine {

// The list must already hold a batch, since back() on an empty vector is undefined.
void EffectQuadWriter::Put(const glm::vec3& p, const glm::vec2& uv, const glm::vec4& color) {
    list_.vertices.push_back({p, uv, color});
    ++list_.batches.back().vertexCount;
}

void EffectQuadWriter::Quad(const glm::vec3& center, const glm::vec3& halfRight, const glm::vec3& halfUp,
                            const glm::vec4& color, const glm::vec2& uvMin, const glm::vec2& uvMax) {
    const glm::vec3 bl = center - halfRight - halfUp, br = center + halfRight - halfUp;
    const glm::vec3 tr = center + halfRight + halfUp, tl = center - halfRight + halfUp;
    // v runs downwards from the picture's top row, so the bottom corners take uvMax.y.
    const glm::vec2 uvBl(uvMin.x, uvMax.y), uvBr(uvMax.x, uvMax.y), uvTr(uvMax.x, uvMin.y), uvTl(uvMin.x, uvMin.y);
    Put(bl, uvBl, color);
    Put(br, uvBr, color);
    Put(tr, uvTr, color);
    Put(bl, uvBl, color);
    Put(tr, uvTr, color);
    Put(tl, uvTl, color);
}

}  // namespace engine
