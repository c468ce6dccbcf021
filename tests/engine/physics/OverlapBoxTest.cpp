/*
 * Checks that Physics::OverlapBox returns the colliders touching a box and that its layer mask and
 * trigger setting filter them. One test places four named boxes and queries the same region three
 * times with different filters.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

class OverlapBoxTest : public testing_support::PhysicsFixture {
protected:
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
        std::vector<std::string> names;
        for (engine::Collider* c : colliders) names.push_back(c->gameObject()->name);
        // Sorted so the comparison does not depend on the order in which the query returns its
        // hits.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(OverlapBoxTest, FindsWhatTheBoxTouchesFilteredByLayerAndTrigger) {
    MakeBox("Left", {-1, 0, 0});
    MakeBox("Right", {1, 0, 0})->layer = 8;
    MakeBox("Far", {10, 0, 0});
    MakeBox("Zone", {0, 1, 0})->GetComponent<engine::BoxCollider>()->isTrigger = true;

    // Half extents, so the query spans -1 to 1 on each axis. Left and Right reach in from x = -1.5
    // and 1.5, Zone covers y 0.5 to 1.5, and Far starts at x = 9.5.
    const glm::vec3 half(1.0f);
    EXPECT_EQ(Names(engine::Physics::OverlapBox({0, 0, 0}, half)), (std::vector<std::string>{"Left", "Right"}));
    // The quaternion is the identity, with w first; it is passed only to reach the mask. Bit 8
    // selects Right's layer.
    EXPECT_EQ(Names(engine::Physics::OverlapBox({0, 0, 0}, half, glm::quat(1, 0, 0, 0), 1u << 8)),
              (std::vector<std::string>{"Right"}));
    EXPECT_EQ(Names(engine::Physics::OverlapBox({0, 0, 0}, half, glm::quat(1, 0, 0, 0), engine::Physics::kAllLayers,
                                                engine::QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"Left", "Right", "Zone"}));
}

}  // namespace
