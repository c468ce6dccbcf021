#pragma once

#include <cstdint>

namespace engine {

class Mesh;

// A mesh uploaded to the GPU: vertex array, vertex and index buffers.
class GlMesh {
public:
    explicit GlMesh(const Mesh& mesh);
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void Draw() const;

private:
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::uint32_t ebo_ = 0;
    int indexCount_ = 0;
};

}  // namespace engine
