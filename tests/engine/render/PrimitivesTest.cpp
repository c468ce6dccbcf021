/*
 * Checks the built-in meshes that Primitives hands out by name. The first test goes through each
 * triangle and uses a known inner point to decide which way is out, for the winding as well as for
 * the vertex normals. The second covers the lookup itself.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace {

// A point inside each (convex) primitive, to tell outward from inward.
struct Shape {
    const char* name;
    glm::vec3 inside;
    // The expected extent of the mesh bounds. The plane is flat, so its height is 0.
    glm::vec3 size;
};
// The wedge does not fill the unit box, so its point sits low and towards +z. The plane encloses
// nothing, and a point one unit below it makes up the outward side.
const Shape kShapes[] = {
    {"box", {0, 0, 0}, {1, 1, 1}},
    {"sphere", {0, 0, 0}, {1, 1, 1}},
    {"cylinder", {0, 0, 0}, {1, 1, 1}},
    {"wedge", {0, -0.25f, 0.25f}, {1, 1, 1}},
    {"plane", {0, -1, 0}, {1, 0, 1}},
};

TEST(PrimitivesTest, EachFitsTheUnitBoxWithFacesAndNormalsPointingOut) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const engine::Mesh* mesh = engine::Primitives::Find(s.name);
        ASSERT_NE(mesh, nullptr);
        EXPECT_NEAR(glm::distance(mesh->bounds().size(), s.size), 0.0f, 1e-5f);
        ASSERT_EQ(mesh->indices().size() % 3, 0u);
        ASSERT_FALSE(mesh->indices().empty());
        const auto& v = mesh->vertices();
        for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
            const engine::MeshVertex& a = v[mesh->indices()[i]];
            const engine::MeshVertex& b = v[mesh->indices()[i + 1]];
            const engine::MeshVertex& c = v[mesh->indices()[i + 2]];
            const glm::vec3 outward = (a.position + b.position + c.position) / 3.0f - s.inside;
            // The cross product points to the side from which a, b, c run counter-clockwise. A
            // triangle without area gives zero and fails the check as well.
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            ASSERT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3 << " winds inwards";
            for (const engine::MeshVertex* p : {&a, &b, &c}) {
                ASSERT_NEAR(glm::length(p->normal), 1.0f, 1e-4f);
                ASSERT_GT(glm::dot(p->normal, outward), 0.0f) << "triangle " << i / 3 << " has an inward normal";
            }
        }
    }
}

TEST(PrimitivesTest, EachIsBuiltOnceAndUnknownNamesAreNull) {
    // The same pointer twice shows that the second lookup did not build a new mesh.
    EXPECT_EQ(engine::Primitives::Find("box"), engine::Primitives::Find("box"));
    EXPECT_EQ(engine::Primitives::Find("teapot"), nullptr);
    EXPECT_EQ(engine::Primitives::names(), (std::vector<std::string>{"box", "cylinder", "plane", "sphere", "wedge"}));
}

}  // namespace
