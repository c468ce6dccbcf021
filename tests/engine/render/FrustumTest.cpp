#include <gtest/gtest.h>

#include "engine/render/Frustum.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

struct BoxCase {
    const char* what;
    glm::vec3 center;
    glm::vec3 extents;
    bool inside;
};

// Camera at the origin looking along +z: 60 degrees vertical, 540x960, near 0.3, far 100.
// At depth 10 the view is about 3.25 to each side and 5.77 up and down.
const BoxCase kCases[] = {
    {"straight ahead", {0, 0, 10}, {0.5f, 0.5f, 0.5f}, true},
    {"behind", {0, 0, -10}, {0.5f, 0.5f, 0.5f}, false},
    {"past the far plane", {0, 0, 101}, {0.5f, 0.5f, 0.5f}, false},
    {"across the far plane", {0, 0, 100.4f}, {0.5f, 0.5f, 0.5f}, true},
    {"across the right edge", {3.6f, 0, 10}, {0.5f, 0.5f, 0.5f}, true},
    {"right of the view", {4.5f, 0, 10}, {0.5f, 0.5f, 0.5f}, false},
    {"left of the view", {-4.5f, 0, 10}, {0.5f, 0.5f, 0.5f}, false},
    {"above the view", {0, 7, 10}, {0.5f, 0.5f, 0.5f}, false},
    {"across the top edge", {0, 6, 10}, {0.5f, 0.5f, 0.5f}, true},
    {"below the view", {0, -7, 10}, {0.5f, 0.5f, 0.5f}, false},
    {"around the camera", {0, 0, 0}, {50, 50, 50}, true},
    {"before the near plane", {0, 0, 0}, {0.1f, 0.1f, 0.1f}, false},
    {"a long wall beside the view, reaching past it", {10, 0, 50}, {1, 1, 60}, true},
};

class FrustumTest : public render_tests::RenderTestScene {};

TEST_F(FrustumTest, BoxesAgainstACameraView) {
    engine::Camera* camera = MakeCamera(glm::vec3(0.0f));
    const engine::Frustum frustum(camera->viewProjectionMatrix());
    for (const BoxCase& c : kCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frustum.Intersects(engine::Bounds{c.center, c.extents}), c.inside);
    }
}

TEST_F(FrustumTest, FollowsTheCameraPose) {
    // Turned to face +x and lifted: what was ahead is now to its left.
    engine::Camera* camera = MakeCamera({0, 5, 0}, {0, 90, 0});
    const engine::Frustum frustum(camera->viewProjectionMatrix());
    EXPECT_TRUE(frustum.Contains({10, 5, 0}));
    EXPECT_FALSE(frustum.Contains({0, 5, 10}));
    EXPECT_FALSE(frustum.Contains({-10, 5, 0}));
}

}  // namespace
