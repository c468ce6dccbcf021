/*
 * Builds small hierarchies through the world fixture and checks the poses that Transform derives
 * from them against values worked out by hand. The cases cover inherited poses, Euler angles,
 * reparenting, movement and lookup by path.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Transform.h"
#include "tests/support/WorldFixture.h"

using engine::Transform;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testing_support::WorldFixture {};

TEST_F(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    Transform* p = Make("p")->transform();
    Transform* c = Make("c", p)->transform();
    p->SetPosition({1, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    p->SetLocalScale({2, 2, 2});
    c->SetLocalPosition({0, 0, 1});
    // Yaw 90 turns forward (+z) to +x; scale doubles the offset.
    ExpectNear(c->position(), {3, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(c->lossyScale(), {2, 2, 2});
    // Undoes the parent step by step: (3,0,0) less (1,0,0) is (2,0,0), turned back is (0,0,2),
    // halved is (0,0,1).
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case { glm::vec3 euler; };
    // Pitches stay away from straight up and down, where different angles describe one rotation.
    // Angles come back in 0 to 360, so 350 must not return as -10.
    for (Case k : {Case{{0, 0, 0}}, Case{{30, 0, 0}}, Case{{0, 270, 0}}, Case{{10, 20, 30}}, Case{{350, 45, 5}}}) {
        Transform* t = Make()->transform();
        t->SetEulerAngles(k.euler);
        ExpectNear(t->eulerAngles(), k.euler, 1e-2f);
    }
}

TEST_F(TransformTest, EulerOrderIsZThenXThenY) {
    Transform* t = Make()->transform();
    t->SetEulerAngles({90, 90, 0});
    // Pitch down 90 points forward at -y; then yaw leaves it there.
    ExpectNear(t->forward(), {0, -1, 0});
    // Pitch takes up to +z and yaw then takes it to +x; with yaw first it would end at +z.
    ExpectNear(t->up(), {1, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPose) {
    Transform* p = Make("p")->transform();
    p->SetPosition({0, 5, 0});
    Transform* a = Make("a")->transform();
    a->SetPosition({1, 1, 1});
    a->SetParent(p, true);
    ExpectNear(a->position(), {1, 1, 1});
    // The world pose is kept, so local y becomes 1 - 5 = -4.
    ExpectNear(a->localPosition(), {1, -4, 1});
    Transform* b = Make("b")->transform();
    b->SetPosition({1, 1, 1});
    b->SetParent(p, false);
    // Here the local (1,1,1) is kept instead, and the parent's height lifts it to y = 6.
    ExpectNear(b->position(), {1, 6, 1});
    EXPECT_EQ(p->childCount(), 2);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, ParentingUnderOwnDescendantIsRefused) {
    Transform* p = Make("p")->transform();
    Transform* c = Make("c", p)->transform();
    // Accepting this would close a loop in which each is the other's ancestor.
    p->SetParent(c);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(c->parent(), p);
}

TEST_F(TransformTest, TranslateRotateAroundAndLookAt) {
    Transform* t = Make()->transform();
    t->SetEulerAngles({0, 90, 0});
    // Without a space argument the move follows the object's own axes, so forward 2 at yaw 90 is
    // world +x 2.
    t->Translate({0, 0, 2});
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, engine::Space::World);
    ExpectNear(t->position(), {2, 0, 2});
    // Relative to the centre the object is at (2,0,0); the quarter turn makes that (0,0,-2), which
    // lands on the origin.
    t->RotateAround({0, 0, 2}, {0, 1, 0}, 90);
    ExpectNear(t->position(), {0, 0, 0});
    t->LookAt({0, 0, -5});
    ExpectNear(t->forward(), {0, 0, -1});
}

TEST_F(TransformTest, FindByPath) {
    Transform* root = Make("car")->transform();
    Transform* body = Make("Body", root)->transform();
    Transform* wheel = Make("Wheel", body)->transform();
    EXPECT_EQ(root->Find("Body/Wheel"), wheel);
    EXPECT_EQ(root->Find("Body"), body);
    // Wheel is a grandchild, and a bare name is matched against direct children only.
    EXPECT_EQ(root->Find("Wheel"), nullptr);
}

}  // namespace
