/*
 * Checks when and where a mover changes lanes by chance. Decide sets the wait bounds and the
 * chance, then starts the behaviour, which asks the mover for a lane after each wait; LanesOver
 * watches the mover's current lane frame by frame. Equal wait bounds and chances of 0 or 1 take
 * the randomness out of the timing and of the decision to leave, so the tests can count changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "game/opponents/LanePosition.h"
#include "game/opponents/MovementController.h"
#include "game/opponents/RandomMovementBehaviour.h"
#include "game/player/Controller.h"
#include "tests/support/BossRaceFixture.h"

namespace {

// A mover 20 ahead of the car (which keeps the middle lane) with random lane changes.
class RandomMovementBehaviourTest : public testing_support::BossRaceFixture {
protected:
    void SetUp() override {
        BossRaceFixture::SetUp();
        engine::GameObject* boss = MakeNearPlayer("Boss", {0.0f, 3.0f, 20.0f});
        mover = boss->AddComponent<MovementController>();
        lanes = boss->AddComponent<RandomMovementBehaviour>();
        StepFrames(1);
        mover->SetIsRunning(true);
    }
    // The values are set before InitBehaviour so that the first wait already uses them.
    void Decide(float minWait, float maxWait, float chance) {
        lanes->minimunTimeBetweenLaneChanges = minWait;
        lanes->maximunTimeBetweenLaneChanges = maxWait;
        lanes->changeLaneProbabilityOnPlayersLane = chance;
        lanes->InitBehaviour();
    }
    // The lanes the mover heads for, in order, over `seconds` (a lane once per change).
    std::vector<const LanePosition*> LanesOver(double seconds) {
        std::vector<const LanePosition*> seen;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            StepFrames(1);
            // Records a lane only when it differs from the last one. The first entry is the lane
            // after the first frame, so the size is the number of changes plus one.
            if (seen.empty() || seen.back() != &mover->CurrentLane()) seen.push_back(&mover->CurrentLane());
        }
        return seen;
    }

    MovementController* mover = nullptr;
    RandomMovementBehaviour* lanes = nullptr;
};

TEST_F(RandomMovementBehaviourTest, WaitBoundsOfZeroNeverMove) {
    Decide(0.0f, 0.0f, 1.0f);
    StepSeconds(5.0);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Middle);
    EXPECT_FALSE(mover->changingLane);
}

TEST_F(RandomMovementBehaviourTest, WithChanceZeroTheBossStaysOnThePlayersLane) {
    Decide(0.5f, 0.5f, 0.0f);
    // About eight decisions fall into these 4 s, and each one declines.
    EXPECT_EQ(LanesOver(4.0), std::vector<const LanePosition*>({&LanePosition::Middle}));
}

TEST_F(RandomMovementBehaviourTest, WithChanceOneItLeavesThePlayersLaneAndFromASideLaneAlwaysComesToTheMiddle) {
    Decide(0.5f, 0.5f, 1.0f);
    const std::vector<const LanePosition*> seen = LanesOver(4.4);
    // Waits of 0.5 s fit eight changes into 4.4 s, which with the starting lane makes about nine
    // entries; eight allows for a late frame.
    ASSERT_GE(seen.size(), 8u) << "a change at every decision, one each 0.5 s";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The player's lane (the middle) and a side lane take turns: a side lane has one way to go.
        if (i % 2 == 0) EXPECT_EQ(seen[i], &LanePosition::Middle) << "lane " << i;
        else EXPECT_NE(seen[i], &LanePosition::Middle) << "lane " << i;
    }
}

TEST_F(RandomMovementBehaviourTest, StoppingEndsTheDecisionsAndStartingAgainKeepsOneChain) {
    Decide(0.5f, 0.5f, 1.0f);
    // A second start while the first is still waiting must replace it. In 1.1 s one chain decides
    // at about 0.5 and 1.0 s, giving middle, side, middle: three entries.
    lanes->InitBehaviour();
    EXPECT_EQ(LanesOver(1.1).size(), 3u) << "two decisions in 1.1 s, not four";
    lanes->StopBehaviour();
    // A new recording starts here, so its single entry is the lane the mover was left on, with no
    // change after it.
    EXPECT_EQ(LanesOver(3.0).size(), 1u);
}

}  // namespace
