/*
 * Copies a mesh into GPU buffers once and then draws it any number of times. The constructor
 * stores the vertex layout and index buffer in the vertex array and switches on the instance
 * attributes, but leaves their pointers unset, since the instance buffer belongs to the caller.
 * DrawInstanced supplies those pointers before it draws.
 */
#include "engine/render/gl/GlMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/Mesh.h"

namespace engine {

GlMesh::GlMesh(const Mesh& mesh) : indexCount_(static_cast<int>(mesh.indices().size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                 mesh.vertices().data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound at this point; DrawInstanced then
    // gets the indices by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // A matrix attribute takes one location per column: the model fills 3 to 6 and the normal
    // matrix 7 to 9. A divisor of 1 moves on once per instance, not per vertex.
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(kModelAttribute + column);
        glVertexAttribDivisor(kModelAttribute + column, 1);
    }
    for (unsigned column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(kNormalAttribute + column);
        glVertexAttribDivisor(kNormalAttribute + column, 1);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &ebo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// The byte offset goes into the attribute pointers, so instance 0 reads the batch's first entry.
// With a packed GlInstance of 100 bytes, a batch starting at entry 3 has offset 300, and model
// column 2 is read from byte 332.
void GlMesh::DrawInstanced(std::uint32_t instances, std::size_t offset, int count) const {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (unsigned column = 0; column < 4; ++column)
        glVertexAttribPointer(kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<const void*>(offset + offsetof(GlInstance, model) + column * sizeof(glm::vec4)));
    for (unsigned column = 0; column < 3; ++column)
        glVertexAttribPointer(kNormalAttribute + column, 3, GL_FLOAT, GL_FALSE, sizeof(GlInstance),
                              reinterpret_cast<const void*>(offset + offsetof(GlInstance, normal) + column * sizeof(glm::vec3)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace engine
