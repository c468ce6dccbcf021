/*
 * Table tests for the steps opponents take between lanes. One half turns a target (a lane or a
 * player position) into a direction with From(...).To(...), where null means already there; the
 * other half turns a direction into the neighbouring lane with LaneOn. Chained, they carry a
 * request from target to direction to next lane. Lanes and directions are single shared objects,
 * so the tests compare addresses, not contents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/opponents/LanePosition.h"
#include "game/opponents/MovementDirection.h"
#include "game/player/Controller.h"

namespace {

const LanePosition& L = LanePosition::Left;
const LanePosition& M = LanePosition::Middle;
const LanePosition& R = LanePosition::Right;
const MovementDirection* kRight = &MovementDirection::Right;
const MovementDirection* kLeft = &MovementDirection::Left;

// Falls through to "Right" for whatever is neither L nor M, so it fits only the three shared
// lanes.
const char* Name(const LanePosition& lane) { return &lane == &L ? "Left" : &lane == &M ? "Middle" : "Right"; }
const char* Name(const MovementDirection* d) { return d == kRight ? "Right" : d == kLeft ? "Left" : "none"; }

TEST(LaneStepTest, OneStepMovesOneLaneAndStopsAtTheEdge) {
    struct Case {
        const LanePosition& from;
        const MovementDirection* direction;
        const LanePosition& to;
    };
    const std::vector<Case> cases = {
        {L, kRight, M}, {L, kLeft, L}, {L, nullptr, L},  //
        {M, kRight, R}, {M, kLeft, L}, {M, nullptr, M},  //
        {R, kRight, R}, {R, kLeft, M}, {R, nullptr, R},
    };
    // An outward step at the edge returns the same lane object: from R with kRight, LaneOn gives R
    // again, so callers need no bounds check.
    for (const Case& c : cases)
        EXPECT_EQ(&c.from.LaneOn(c.direction), &c.to) << Name(c.from) << " stepping " << Name(c.direction);
}

TEST(LaneStepTest, TheLanesSitOnTheCarsLaneCentresWithTheirThresholds) {
    EXPECT_FLOAT_EQ(L.CentralLanePosition(), -1.8f);
    EXPECT_FLOAT_EQ(R.CentralLanePosition(), 1.8f);
    // The middle has a threshold of 0.25 where the right lane has 0, so a slide from 1.8 to the
    // middle covers only 1.55 before it snaps.
    EXPECT_FLOAT_EQ(M.MovementThreshold(), 0.25f);
    EXPECT_FLOAT_EQ(M.RotationThreshold(), 0.15f);
    EXPECT_FLOAT_EQ(R.MovementThreshold(), 0.0f);
    // The list runs middle, right, left, so an index into it is not a place across the road.
    const auto lanes = LanePosition::Lanes();
    ASSERT_EQ(lanes.size(), 3u);
    EXPECT_EQ(lanes[0], &M);
    EXPECT_EQ(lanes[1], &R);
    EXPECT_EQ(lanes[2], &L);
}

TEST(LaneStepTest, TheDirectionTowardsALaneComparesPlacesFromLeftToRight) {
    struct Case {
        const LanePosition& from;
        const LanePosition& target;
        const MovementDirection* expected;
    };
    const std::vector<Case> cases = {
        {L, L, nullptr}, {L, M, kRight}, {L, R, kRight},  //
        {M, L, kLeft}, {M, M, nullptr}, {M, R, kRight},   //
        {R, L, kLeft}, {R, M, kLeft}, {R, R, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovementDirection::From(c.from).To(c.target), c.expected) << Name(c.from) << " to " << Name(c.target);
}

TEST(LaneStepTest, TheCarsLanesAreTakenInTheirLeftToRightOrderNotByTheirValues) {
    using P = Controller::Position;
    struct Case {
        const LanePosition& from;
        P target;
        const MovementDirection* expected;
    };
    // Middle is 0 and Left 1 in the enumeration: by value, Middle would lie left of Left.
    const std::vector<Case> cases = {
        {L, P::Left, nullptr},   {L, P::Middle, kRight}, {L, P::Right, kRight}, {L, P::Null, kRight},
        {M, P::Left, kLeft},     {M, P::Middle, nullptr}, {M, P::Right, kRight}, {M, P::Null, kRight},
        {R, P::Left, kLeft},     {R, P::Middle, kLeft},   {R, P::Right, nullptr}, {R, P::Null, kRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovementDirection::From(c.from).To(c.target), c.expected)
            << Name(c.from) << " to position " << static_cast<int>(c.target);
    // To(Null) answers right even from R, and LaneOn then clamps that step, so the pair together
    // leaves the lane unchanged.
    EXPECT_EQ(&R.LaneOn(MovementDirection::From(R).To(P::Null)), &R) << "Null from the right lane goes nowhere";
}

}  // namespace
