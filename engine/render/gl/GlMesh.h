#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Mesh;

// What each instance of a draw brings: its model matrix and the matrix for its normals.
struct GlInstance {
    glm::mat4 model{1.0f};
    glm::mat3 normal{1.0f};
};

// A mesh uploaded to the GPU: vertex array, vertex and index buffers, and the per-instance
// model matrix attributes read from the renderer's instance buffer.
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // The first vertex attributes of the instance's model matrix (four columns from here)
    // and of its normal matrix (three columns).
    static constexpr unsigned kModelAttribute = 3;
    static constexpr unsigned kNormalAttribute = 7;

    // `count` instances (GlInstance) that start at byte `offset` of the buffer `instances`.
    void DrawInstanced(std::uint32_t instances, std::size_t offset, int count) const;

private:
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::uint32_t ebo_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
