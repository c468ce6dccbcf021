/*
 * Checks Bounds, a box along the axes held as a centre and half sizes. One test runs it through
 * matrices, the other checks points, overlaps and growth.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Bounds.h"

namespace {

// Compares with a tolerance because sines and cosines in floats leave small remainders.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(BoundsTest, TransformedHoldsTheMovedRotatedAndScaledBox) {
    // In the eighth turn x and y each become (1 + 2) * 0.7071 = 2.1213, as the result must enclose
    // the turned box. Mirroring leaves the extents positive.
    struct Case {
        const char* what;
        glm::mat4 m;
        glm::vec3 center, extents;
    };
    const glm::mat4 I(1.0f);
    const Case cases[] = {
        {"moved", glm::translate(I, {1, 2, 3}), {1, 2, 3}, {1, 2, 3}},
        {"scaled", glm::scale(I, {2, 1, 0.5f}), {0, 0, 0}, {2, 2, 1.5f}},
        {"quarter turn about y swaps x and z", glm::rotate(I, glm::radians(90.0f), {0, 1, 0}), {0, 0, 0}, {3, 2, 1}},
        {"eighth turn about z widens x and y",
         glm::rotate(I, glm::radians(45.0f), {0, 0, 1}),
         {0, 0, 0},
         {2.1213f, 2.1213f, 3}},
        {"mirrored", glm::scale(I, {-1, 1, 1}), {0, 0, 0}, {1, 2, 3}},
    };
    // Three different extents make a swapped axis visible.
    const engine::Bounds box{{0, 0, 0}, {1, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::Bounds t = box.Transformed(c.m);
        ExpectNear(t.center, c.center);
        ExpectNear(t.extents, c.extents);
    }
}

TEST(BoundsTest, ContainsIntersectsAndEncapsulate) {
    engine::Bounds a = engine::Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    // The point lies on two faces, x = 2 and z = 0, and faces count as inside.
    EXPECT_TRUE(a.Contains({2, 1, 0}));
    EXPECT_FALSE(a.Contains({2.1f, 1, 1}));
    EXPECT_TRUE(a.Intersects(engine::Bounds::FromMinMax({2, 2, 2}, {3, 3, 3})));  // touching corners
    // Overlaps in y and z, but the gap from 2 to 2.5 in x is enough to part them.
    EXPECT_FALSE(a.Intersects(engine::Bounds::FromMinMax({2.5f, 0, 0}, {3, 1, 1})));
    // Only the sides the point lies beyond move: min x to -1 and max y to 5. Its z of 1 is already
    // inside.
    a.Encapsulate({-1, 5, 1});
    ExpectNear(a.min(), {-1, 0, 0});
    ExpectNear(a.max(), {2, 5, 2});
}

}  // namespace
