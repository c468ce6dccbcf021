/*
 * Drives movers through real frames beside a racing player and checks their slides, tilt, forward
 * speed, pause, sound and reset. MoveTo takes the new lane at once and raises changingLane; the
 * following frames carry the position sideways until it snaps to the lane centre and the flag
 * drops. The helicopter variant shares this path but slides at half the rate and banks instead of
 * turning. Tests that build several movers in a loop deactivate each one before making the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/opponents/HelicopterMovementController.h"
#include "game/opponents/MovementController.h"
#include "game/opponents/MovementDirection.h"
#include "game/player/Controller.h"
#include "tests/support/BossRaceFixture.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MovementControllerTest : public testing_support::BossRaceFixture {
protected:
    // Builds a mover at an offset from the player and starts it. The frame between adding the
    // component and SetIsRunning matters because enabling leaves a mover stopped, so the start has
    // to come after that.
    template <class T = MovementController>
    T* MakeMover(const glm::vec3& offset = {0.0f, 3.0f, 20.0f}) {
        T* mover = MakeNearPlayer("Mover", offset)->AddComponent<T>();
        StepFrames(1);
        mover->SetIsRunning(true);
        return mover;
    }
    // Frames until the slide in progress is over (at most `limit`).
    int FramesOfSlide(MovementController& mover, int limit = 120) {
        // A slide that never ends returns `limit`, 120 frames or 2 s, which is far beyond the
        // times expected below, so a stuck mover fails a check instead of hanging the test.
        int frames = 0;
        while (mover.changingLane && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }
    static float X(const MovementController& mover) { return mover.transform()->position().x; }
};

TEST_F(MovementControllerTest, ASlideTakesItsMoversTimeThenSnapsToTheLaneCentre) {
    struct Case {
        const char* what;
        std::function<MovementController*()> make;
        const LanePosition& from;
        const LanePosition& to;
        double seconds;
    };
    // Times are distance over sideways speed: 1.8 / 9.0 = 0.2 s or 12 frames, and 1.8 / 4.5 = 0.4
    // s or 24 frames for the helicopter. Towards the middle the slide ends 0.25 early, at its
    // movement threshold, so 1.55 / 9.0 is about 10 frames and 1.55 / 4.5 about 21.
    const std::vector<Case> cases = {
        {"base mover to a side lane", [this] { return MakeMover(); }, LanePosition::Middle, LanePosition::Right, 1.8 / 9.0},
        {"base mover back to the middle", [this] { return MakeMover(); }, LanePosition::Left, LanePosition::Middle,
         1.55 / 9.0},
        {"helicopter to a side lane", [this] { return MakeMover<HelicopterMovementController>(); }, LanePosition::Middle,
         LanePosition::Left, 1.8 / 4.5},
        {"helicopter back to the middle", [this] { return MakeMover<HelicopterMovementController>(); },
         LanePosition::Right, LanePosition::Middle, 1.55 / 4.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovementController* mover = c.make();
        // PlaceOnLane puts the mover on the start lane without a slide, so changingLane below can
        // only come from MoveTo.
        mover->PlaceOnLane(c.from);
        mover->MoveTo(c.to);
        ASSERT_TRUE(mover->changingLane);
        EXPECT_EQ(&mover->CurrentLane(), &c.to) << "the lane is taken at the start of the slide";
        const double took = FramesOfSlide(*mover) * kFrame;
        // Slides end on whole frames, so the measured time may be off by up to 2.5 frames, about
        // 0.042 s.
        EXPECT_NEAR(took, c.seconds, 2.5 * kFrame);
        EXPECT_FLOAT_EQ(X(*mover), c.to.centralLanePosition) << "snapped onto the centre";
        EXPECT_FLOAT_EQ(glm::length(mover->sideMovement), 0.0f);
        // Takes this mover out of the race so that it does not drive along with the next case's.
        mover->gameObject()->SetActive(false);
    }
}

TEST_F(MovementControllerTest, TheTiltLeansIntoTheSlideAndEasesBackOnceCentred) {
    MovementController* turning = MakeMover();
    MovementController* banking = MakeMover<HelicopterMovementController>({0.0f, 3.0f, 25.0f});
    for (MovementController* mover : {turning, banking}) mover->MoveTo(&MovementDirection::Right);
    // Six frames are 0.1 s: half of the base mover's 12-frame slide and a quarter of the
    // helicopter's 24, so both are read while still sliding.
    StepFrames(6);
    const glm::vec3 turn = turning->transform()->localEulerAngles();
    const glm::vec3 bank = banking->transform()->localEulerAngles();
    // Heading right from the middle: the base turns to +y, the helicopter banks to -z (that is, above 180).
    EXPECT_GT(turn.y, 5.0f);
    EXPECT_LT(turn.y, 31.0f);
    EXPECT_NEAR(turn.z, 0.0f, 0.01f);
    // Euler angles are read in 0 to 360, so a bank between -5 and -31 degrees shows as 355 down to
    // 329.
    EXPECT_GT(bank.z, 329.0f);
    EXPECT_LT(bank.z, 355.0f);
    EXPECT_NEAR(bank.y, 0.0f, 0.01f);
    // 90 frames are 1.5 s, well past the longer slide of 0.4 s, which leaves time for the tilt to
    // ease out. A w of 1 is the rotation of no turn at all.
    StepFrames(90);
    EXPECT_NEAR(turning->transform()->localRotation().w, 1.0f, 1e-3f) << "eased back once centred";
    EXPECT_NEAR(banking->transform()->localRotation().w, 1.0f, 1e-3f);
}

TEST_F(MovementControllerTest, RequestsAreIgnoredTowardsTheCurrentLaneDuringASlideAndWhileInactive) {
    MovementController* mover = MakeMover();
    mover->MoveTo(LanePosition::Middle);
    EXPECT_FALSE(mover->changingLane) << "towards the lane it is on";
    mover->MoveTo(nullptr);
    EXPECT_FALSE(mover->changingLane) << "no direction";

    mover->MoveTo(LanePosition::Right);
    // Three of about twelve frames, so the next request arrives with the slide still under way.
    StepFrames(3);
    mover->MoveTo(LanePosition::Middle);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Right) << "a request during a slide is not queued";
    FramesOfSlide(*mover);
    // Reaching 1.8 shows that the refused request did not bend the slide already running either.
    EXPECT_FLOAT_EQ(X(*mover), 1.8f);

    // The slide has finished before the deactivation, so the refusal below is due to inactivity
    // alone and not to changingLane.
    mover->gameObject()->SetActive(false);
    mover->MoveTo(LanePosition::Middle);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Right) << "inactive";
    EXPECT_FALSE(mover->changingLane);
}

TEST_F(MovementControllerTest, ARequestMovesOneLaneAtMostAndNullStepsRight) {
    MovementController* mover = MakeMover();
    mover->PlaceOnLane(LanePosition::Left);
    // The target only gives a direction: from Left towards Right that is right, and one step right
    // is Middle.
    mover->MoveTo(LanePosition::Right);
    FramesOfSlide(*mover);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Middle) << "two lanes away take two requests";
    mover->MoveTo(Controller::Position::Null);
    FramesOfSlide(*mover);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Right);
    // Null still means right here, but the step from the right lane leads back to itself, so no
    // slide starts.
    mover->MoveTo(Controller::Position::Null);
    EXPECT_FALSE(mover->changingLane) << "none from the right lane";
}

TEST_F(MovementControllerTest, TheMultiplierClosesHoldsOrOpensTheGapToThePlayer) {
    struct Case {
        float multiplier;
        // The mover covers multiplier times the player's distance, so the gap changes by
        // multiplier - 1: at 0.5 it loses half a unit per unit driven, at 2.0 it gains one.
        float gapChangePerPlayerUnit;  // how the gap changes for each unit the player drives
    };
    for (const Case& c : std::vector<Case>{{0.5f, -0.5f}, {1.0f, 0.0f}, {2.0f, 1.0f}}) {
        SCOPED_TRACE(c.multiplier);
        MovementController* mover = MakeMover();
        mover->SetSpeedMultiplier(c.multiplier);
        const float z0 = mover->transform()->position().z;
        const float p0 = PlayerZ();
        StepFrames(60);
        const float driven = PlayerZ() - p0;
        // Guards the check below: with a player standing still, driven and its 3% tolerance would
        // be near zero and the comparison would say nothing.
        ASSERT_GT(driven, 3.0f);
        const float gapChange = (mover->transform()->position().z - z0) - driven;
        EXPECT_NEAR(gapChange, c.gapChangePerPlayerUnit * driven, 0.03f * driven);
        mover->gameObject()->SetActive(false);
    }
}

TEST_F(MovementControllerTest, InAPauseNothingMovesButTheTurnGoesOn) {
    MovementController* mover = MakeMover();
    mover->MoveTo(LanePosition::Right);
    // The pause is set after the request, so it interrupts a slide that has already begun but has
    // not moved yet.
    Race().pause = true;
    const glm::vec3 at = mover->transform()->position();
    const float w0 = mover->transform()->localRotation().w;
    StepFrames(10);
    EXPECT_EQ(mover->transform()->position(), at) << "neither forward nor sideways";
    // w is the cosine of half the turn angle, so it falls as the mover turns further.
    EXPECT_LT(mover->transform()->localRotation().w, w0 - 0.01f) << "the slide keeps turning";
    EXPECT_TRUE(mover->changingLane);
    Race().pause = false;
    // The slide is suspended by the pause, not dropped: it completes to the lane centre once the
    // race goes on.
    FramesOfSlide(*mover);
    EXPECT_FLOAT_EQ(X(*mover), 1.8f);
}

TEST_F(MovementControllerTest, TheSwapSoundPlaysOnlyWithinHearingOfThePlayerMeasuredIn3D) {
    struct Case {
        const char* what;
        glm::vec3 offset;
        bool heard;
    };
    // Within 20 along the road, but one of them 20.2 away in three dimensions.
    const std::vector<Case> cases = {
        {"19 ahead", {0.0f, 0.0f, 19.0f}, true},
        {"19 ahead and 7 up", {0.0f, 7.0f, 19.0f}, false},
        {"21 ahead", {0.0f, 0.0f, 21.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Silences what an earlier case may have started; otherwise the "19 ahead" sound could
        // still be playing when the far cases are checked.
        StopSound("Swap");
        MovementController* mover = MakeMover(c.offset);
        // MakeMover has stepped a frame, in which the player and the mover may have moved. Setting
        // the position again makes the distance exact when MoveTo measures it: for 19 and 7, the
        // root of 361 + 49 is about 20.2.
        mover->transform()->SetPosition(Player().transform()->position() + c.offset);
        mover->MoveTo(LanePosition::Left);
        EXPECT_EQ(Playing("Swap"), c.heard);
        mover->gameObject()->SetActive(false);
    }
}

TEST_F(MovementControllerTest, BeingEnabledAgainResetsTheMover) {
    MovementController* mover = MakeMover();
    mover->SetSpeedMultiplier(2.0f);
    mover->MoveTo(LanePosition::Left);
    StepFrames(3);
    // Deactivated in mid-slide, with a lane, a flag and a running state that all differ from the
    // defaults, so each check below would notice a value that survived.
    mover->gameObject()->SetActive(false);
    mover->gameObject()->SetActive(true);
    EXPECT_FALSE(mover->IsRunning());
    EXPECT_FALSE(mover->changingLane);
    EXPECT_EQ(&mover->CurrentLane(), &LanePosition::Middle);
    const glm::vec3 at = mover->transform()->position();
    StepFrames(5);
    EXPECT_EQ(mover->transform()->position(), at) << "stopped: the slide's task ended with the deactivation";
}

}  // namespace
