/*
 * Checks when a cue on a track vehicle reacts to the player's car, by holding the car still and
 * placing it at chosen spots around a bus-sized item. The horn tests step a frame after each move
 * and read how many cues were counted, while the crossing-car test calls the position condition
 * directly. By default one approach counts once, and the count is cleared when the item goes
 * inactive.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/core/Item.h"
#include "game/player/Controller.h"
#include "game/track_contents/BusHorn.h"
#include "game/track_contents/CrossCarFlash.h"
#include "tests/support/CarFixture.h"

namespace {

// A bus-sized track item at z 20 (box x -1..1, z 17..23) with the cue on a child, and the
// player's car (box 1.5 wide, 3.5 long) held still where each test puts it.
template <class Cue>
class CueFixture : public testing_support::CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        // Stops the car's own movement, so it is still where PutCar left it when the cue looks.
        car->DisableUpdateAction();
        bus = MakeItem(Item::TypeItem::Obstacle, {0.0f, 1.0f, 20.0f}, {2.0f, 2.0f, 6.0f});
        bus->itemActive = true;
        engine::GameObject* lights = Make("Lights", bus->transform());
        lights->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        cue = lights->AddComponent<Cue>();
        StepFrames(1);
    }
    void PutCar(float x, float z) {
        car->transform()->SetPosition({x, 0.1f, z});
        // The cue reacts during a frame, so a new position changes nothing in the count until one
        // is stepped.
        StepFrames(1);
    }

    Item* bus = nullptr;
    Cue* cue = nullptr;
};

using BusHornTest = CueFixture<BusHorn>;
using CrossCarFlashTest = CueFixture<CrossCarFlash>;

TEST_F(BusHornTest, ACarBehindInTheLaneWithinReachCuesAndOneLevelOrPastOrBesideDoesNot) {
    struct Case {
        const char* what;
        float x, z;
        bool cues;
    };
    // Reach is measured between centres: z 6 is 14 from the bus, z 4 is 16. At z 15.3 the car's
    // front is at 15.3 + 1.75 = 17.05, already level with the rear at 17. At x 1.6 its edge at
    // 0.85 still overlaps the bus, but at x 1.8 the edge is at 1.05 and clears it.
    const Case cases[] = {
        {"behind in the lane, 14 away", 0.0f, 6.0f, true},
        {"behind in the lane, beyond 15", 0.0f, 4.0f, false},
        {"its front level with the rear", 0.0f, 15.3f, false},
        {"past the rear", 0.0f, 19.0f, false},
        {"centre beside, box edge inside the bus's x-range", 1.6f, 12.0f, true},
        {"wholly beside", 1.8f, 12.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one cue, which would otherwise carry its count over from the case
        // before.
        cue->Reset();
        PutCar(c.x, c.z);
        EXPECT_EQ(cue->IsNear(), c.cues);
        EXPECT_EQ(cue->numFlashes, c.cues ? 1 : 0);
    }
}

TEST_F(BusHornTest, OneApproachGivesOneCueAndStayingLeavingAndComingBackGiveNoSecond) {
    PutCar(0.0f, 8.0f);
    EXPECT_EQ(cue->numFlashes, 1);
    EXPECT_TRUE(cue->flashing);
    StepFrames(30);
    PutCar(1.8f, 8.0f);  // away into the next lane
    StepFrames(10);
    PutCar(0.0f, 9.0f);
    StepFrames(10);
    EXPECT_EQ(cue->numFlashes, 1) << "the state holds until the item goes or the race ends";
    bus->itemActive = false;
    StepFrames(1);
    EXPECT_EQ(cue->numFlashes, 0);
    EXPECT_FALSE(cue->flashing);
}

TEST_F(BusHornTest, WithALimitOfOneTheCueReArmsWhenNoCarIsNear) {
    // With this limit, moving aside clears the count; the test above shows it holding at 1 without
    // the limit.
    cue->maxFlashes = 1;
    PutCar(0.0f, 8.0f);
    PutCar(1.8f, 8.0f);
    EXPECT_EQ(cue->numFlashes, 0);
    PutCar(0.0f, 9.0f);
    EXPECT_EQ(cue->numFlashes, 1);
}

TEST_F(BusHornTest, NoRaceNoCue) {
    Race().isPlaying = false;
    PutCar(0.0f, 8.0f);
    EXPECT_EQ(cue->numFlashes, 0);
}

TEST_F(CrossCarFlashTest, ACrossingCarCuesOnlyForACarJustBesideItsPathWhileTheirSpansOverlap) {
    struct Case {
        const char* what;
        float yaw;  // of the crossing car: -90 looks to -x, 90 to +x, 0 along the road
        // Gaps run from side to side: at x 2.25 the car's near side is at 1.5, so 0.5 beyond the
        // bus side at 1. Along z, a front at 14.5 + 1.75 = 16.25 still counts as overlapping the
        // rear at 17, but one at 14.75 does not.
        float x, z;
        bool cues;
    };
    // The bus box is x -1..1, z 17..23; the car's box is x +-0.75, z +-1.75 around it.
    const Case cases[] = {
        {"looking to -x, car 0.5 beyond its +x side", -90.0f, 2.25f, 20.0f, true},
        {"looking to -x, car 1.9 beyond its +x side", -90.0f, 3.65f, 20.0f, false},
        {"looking to -x, car touching its +x side", -90.0f, 1.75f, 20.0f, false},
        {"looking to -x, car on its -x side", -90.0f, -2.25f, 20.0f, false},
        {"looking to +x, car 0.5 beyond its -x side", 90.0f, -2.25f, 20.0f, true},
        {"looking along the road", 0.0f, 2.25f, 20.0f, false},
        {"beside, the car's front just past the widened rear", -90.0f, 2.25f, 14.5f, true},
        {"beside, wholly before the widened rear", -90.0f, 2.25f, 13.0f, false},
        {"beside, the car's rear just before the widened front", -90.0f, 2.25f, 25.5f, true},
        {"beside, wholly past the widened front", -90.0f, 2.25f, 27.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cue's own transform is turned and not the bus, so the bus box keeps its ranges in x
        // and z.
        cue->transform()->SetRotation(engine::Transform::EulerToQuat({0.0f, c.yaw, 0.0f}));
        car->transform()->SetPosition({c.x, 0.1f, c.z});
        // The box's maximum corner is passed before its minimum.
        EXPECT_EQ(cue->CharacterAtFrontCondition(*car, bus->GetBoxMax(), bus->GetBoxMin()), c.cues);
    }
}

}  // namespace
