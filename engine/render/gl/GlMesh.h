#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class Mesh;

// A mesh uploaded to the GPU: vertex array, vertex and index buffers, and the per-instance
// model matrix attributes read from the renderer's instance buffer.
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // The first vertex attribute of the instance's model matrix (four columns from here).
    static constexpr unsigned kModelAttribute = 3;

    // `count` instances whose model matrices start at byte `offset` of `instances`.
    void DrawInstanced(std::uint32_t instances, std::size_t offset, int count) const;

private:
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::uint32_t ebo_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
