/*
 * Drives a pickup's growing, spinning shape and its pulsing halo frame by frame and checks size,
 * rotation and flags after the steps. Each test builds an inactive parent, hangs the scaled child
 * and its component below it, then activates the parent, which puts the child at its small
 * starting size. The expected values rest on 60 frames a second: sizes change by a fixed step per
 * frame, while turning and holding go by seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/track_contents/ItemBackInBox.h"
#include "game/track_contents/ItemInBox.h"
#include "tests/support/WorldFixture.h"

namespace {

// A pickup's visible part of rest scale 1.3 and a halo of rest scale 2 (x, y) with a renderer
// below it, each under a parent that the box switches on and off.
class ItemInBoxTest : public testing_support::WorldFixture {
protected:
    // Returned inactive so that a test can set the rest scale and fields such as scaleSpeed before
    // the first showing starts the animation.
    engine::GameObject* MakeParent() {
        engine::GameObject* parent = Make("Pickup");
        parent->SetActive(false);
        return parent;
    }
    static float AngleTo(const glm::quat& a, const glm::quat& b) {
        // A quaternion and its negative are the same rotation, hence the abs; the min keeps a dot
        // product rounded above 1 from making acos return NaN.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
    }
};

TEST_F(ItemInBoxTest, APickupGrowsBy2HundredthsAFrameThenSnapsToItsRestSize) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* shape = Make("Shape", parent->transform());
    shape->transform()->SetLocalScale(glm::vec3(1.3f));
    auto* pop = shape->AddComponent<ItemInBox>();
    parent->SetActive(true);
    EXPECT_FLOAT_EQ(shape->transform()->localScale().y, 0.01f);

    float expected = 0.01f;
    int frames = 0;
    while (pop->scale && frames < 200) {
        StepFrames(1);
        ++frames;
        // The last frame snaps to 1.3 rather than adding a full step (1.29 + 0.02 = 1.31), so the
        // running sum no longer applies.
        if (!pop->scale) break;
        expected += 0.02f;
        ASSERT_NEAR(shape->transform()->localScale().x, expected, 1e-4f) << frames;
    }
    EXPECT_EQ(frames, 65) << "1.27 is the last size that 0.02 more does not pass";
    EXPECT_EQ(shape->transform()->localScale(), glm::vec3(1.3f));
}

TEST_F(ItemInBoxTest, APickupSpinsFastWhileGrowingSlowlyAfterAndComesToRestFacingAsBefore) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* shape = Make("Shape", parent->transform());
    shape->transform()->SetLocalScale(glm::vec3(0.05f));  // grows in two frames
    auto* pop = shape->AddComponent<ItemInBox>();
    parent->SetActive(true);
    const glm::quat rest = pop->iniRot;

    StepFrames(1);
    EXPECT_NEAR(AngleTo(shape->transform()->rotation(), rest), 200.0f / 60.0f, 1e-2f);
    // Five more frames carry it past the growing phase, so the next single frame measures only the
    // slow spin: 60 / 60 = 1 degree.
    StepFrames(5);
    const glm::quat before = shape->transform()->rotation();
    StepFrames(1);
    EXPECT_NEAR(AngleTo(shape->transform()->rotation(), before), 1.0f, 1e-2f) << "60 degrees a second once grown";

    StepSeconds(6.5);
    EXPECT_TRUE(pop->rotate) << "it turns for 7 s at least";
    // About 13.1 s have now passed. A full turn at 60 degrees a second takes 6 s, so the rest
    // angle has come round again since the 7 s minimum ended.
    StepSeconds(6.5);
    EXPECT_FALSE(pop->rotate);
    EXPECT_LT(AngleTo(shape->transform()->rotation(), rest), 10.0f);

    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_TRUE(pop->rotate) << "each show pops out again";
    EXPECT_TRUE(pop->scale);
    EXPECT_EQ(shape->transform()->rotation(), rest);
    EXPECT_FLOAT_EQ(shape->transform()->localScale().y, 0.01f);
}

TEST_F(ItemInBoxTest, AHaloGrowsHoldsForItsEndTimeShrinksAndHidesUntilItsPickupIsShownAgain) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* back = Make("Back", parent->transform());
    back->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto* disc = Make("Disc", back->transform())->AddComponent<engine::MeshRenderer>();
    auto* halo = back->AddComponent<ItemBackInBox>();
    halo->scaleSpeed = 0.25f;
    parent->SetActive(true);
    EXPECT_EQ(back->transform()->localScale(), glm::vec3(1.0f));

    // Four steps of 0.25 take it from 1 to 2; the flag flips only on the frame after.
    StepFrames(4);
    EXPECT_FLOAT_EQ(back->transform()->localScale().y, 2.0f);
    EXPECT_FLOAT_EQ(back->transform()->localScale().z, 1.0f) << "z stays";
    StepFrames(1);
    EXPECT_FALSE(halo->scaleUp);
    StepSeconds(3.9);
    EXPECT_FLOAT_EQ(back->transform()->localScale().y, 2.0f) << "held for 4 s";
    int shrinking = 0;
    for (; back->transform()->localScale().y > 1.0f + 1e-4f && shrinking < 100; ++shrinking) StepFrames(1);
    // The tolerance is a little over one frame (1 / 60 = 0.0167 s).
    EXPECT_NEAR(engine::Time::time() - halo->changeScaleTime, 4.0f + 4.0f / 60.0f, 0.02f) << "4 steps down after 4 s";
    EXPECT_TRUE(disc->enabled());
    StepFrames(1);
    EXPECT_FALSE(disc->enabled()) << "hidden once no longer above 1";

    parent->SetActive(false);
    // Checked while still hidden: the reset happens on hiding, not on the next showing.
    EXPECT_EQ(back->transform()->rotation(), halo->iniRot);
    EXPECT_TRUE(halo->scaleUp);
    parent->SetActive(true);
    EXPECT_TRUE(disc->enabled()) << "shown again with its pickup";
}

TEST_F(ItemInBoxTest, AHaloTurnsAboutItsForwardAxis18DegreesASecond) {
    engine::GameObject* parent = MakeParent();
    engine::GameObject* back = Make("Back", parent->transform());
    auto* halo = back->AddComponent<ItemBackInBox>();
    parent->SetActive(true);

    StepSeconds(1.0);

    // Taking the starting rotation out leaves the turn in the halo's own axes, so z is its
    // forward; the sign of the axis is ignored.
    const glm::quat turn = glm::inverse(halo->iniRot) * back->transform()->rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 18.0f, 0.5f);
    EXPECT_NEAR(std::abs(glm::axis(turn).z), 1.0f, 1e-4f);
}

}  // namespace
