/*
 * Checks an object that watches how far ahead of the player's car it is and raises events for a
 * minimum distance, a maximum distance and a custom band. SetUp adds a listener to each event that
 * writes a short word into heard, so the tests can compare both what was raised and in which
 * order. Heard runs one watch for a fixed time, and HeardInEachStep reduces its record to what a
 * single physics step raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/core/GameAttribute.h"
#include "game/opponents/EnemyPerception.h"
#include "game/player/Controller.h"
#include "tests/support/BossRaceFixture.h"

namespace {

// The game is paused, so the car stands still while the watcher keeps looking (it does in a pause).
class EnemyPerceptionTest : public testing_support::BossRaceFixture {
protected:
    // The three listeners write into one list, which is what makes the order between different
    // events visible.
    void SetUp() override {
        BossRaceFixture::SetUp();
        Race().pause = true;
        perception = MakeNearPlayer("Watched", {0.0f, 3.0f, 0.0f})->AddComponent<EnemyPerception>();
        perception->OnEnemyReachedMinimunDistanceToPlayer.Add([this] { heard.push_back("min"); });
        perception->OnEnemyReachedMaximunDistanceToPlayer.Add([this] { heard.push_back("max"); });
        perception->OnEnemyIsInCustomRange.Add([this] { heard.push_back("band"); });
        StepFrames(1);
    }
    // Starts watching with the object `ahead` of the car, for four physics steps or five, and gives
    // what one step heard: the steps must all have heard the same.
    std::vector<std::string> HeardInEachStep(float ahead, float minimum, float maximum, glm::vec2 band) {
        const std::vector<std::string> all = Heard(ahead, minimum, maximum, band);
        // An event is raised at most once in a step, so the number of entries equal to the first
        // is the number of steps. For min, max repeated five times that gives 5 steps, and 10 / 5
        // = 2 entries belong to one step.
        int steps = 0;
        for (std::size_t i = 0; i < all.size(); ++i) steps += all[i] == all.front() ? 1 : 0;
        // With nothing heard the step count is 0, and the division below would divide by it.
        if (all.empty()) return all;
        const std::vector<std::string> one(all.begin(), all.begin() + static_cast<long>(all.size()) / steps);
        std::vector<std::string> repeated;
        for (int i = 0; i < steps; ++i) repeated.insert(repeated.end(), one.begin(), one.end());
        // Rebuilding the record from one step catches an event that came in only some of the steps
        // or in a different order, which the counting alone would miss.
        EXPECT_EQ(all, repeated);
        EXPECT_GE(steps, 4);
        return one;
    }
    // Starts watching with the object `ahead` of the car, for 0.1 s.
    std::vector<std::string> Heard(float ahead, float minimum, float maximum, glm::vec2 band) {
        heard.clear();
        const glm::vec3 car = Player().transform()->position();
        perception->transform()->SetPosition({car.x, 3.0f, car.z + ahead});
        perception->SetMinimunDistanceToPlayer(minimum);
        perception->SetMaximunDistanceToPlayer(maximum);
        // Starting clears the band, so the band has to be set after it; set before, it would be
        // lost and never heard.
        perception->StartBehaviour();
        perception->setCustomRange(band.x, band.y);
        StepFrames(6);
        return heard;
    }

    EnemyPerception* perception = nullptr;
    std::vector<std::string> heard;
};

TEST_F(EnemyPerceptionTest, EachConditionIsHeardInEveryStepItHoldsMinimumFirst) {
    using V = std::vector<std::string>;
    struct Case {
        const char* what;
        float ahead, minimum, maximum;
        glm::vec2 band;
        V expected;
    };
    // Both distances include their limit: 12 at a minimum of 12 is heard, and so is 60 at a
    // maximum of 60. The gap is signed, so an object 1 behind the car is at -1 and meets a minimum
    // of 0. The conditions do not exclude one another: 7 ahead is under a minimum of 10 and over a
    // maximum of 5. The last row uses a minimum of -5 to keep that event silent and test the empty
    // band alone.
    const std::vector<Case> cases = {
        {"between the distances", 20, 12, 60, {0, 0}, {}},
        {"at the minimum", 12, 12, 60, {0, 0}, {"min"}},
        {"at the maximum", 60, 12, 60, {0, 0}, {"max"}},
        {"a minimum of 0, level with the car", 0, 0, 60, {0, 0}, {"min"}},
        {"a minimum of 0, behind the car", -1, 0, 60, {0, 0}, {"min"}},
        {"a minimum of 0, just ahead", 0.5f, 0, 60, {0, 0}, {}},
        {"both at once: the minimum comes first", 7, 10, 5, {0, 0}, {"min", "max"}},
        {"inside the band", 14, 12, 60, {12, 17}, {"band"}},
        {"all three, in their order", 5, 10, 5, {4, 6}, {"min", "max", "band"}},
        {"past the band", 18, 12, 60, {12, 17}, {}},
        {"a band of (0, 0) is none, even level with the car", 0, -5, 60, {0, 0}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(HeardInEachStep(c.ahead, c.minimum, c.maximum, c.band), c.expected) << c.what;
}

TEST_F(EnemyPerceptionTest, StartingClearsTheBandAndStoppingEndsTheWatch) {
    // Set before the start on purpose, to have something for StartBehaviour to clear.
    perception->setCustomRange(-5.0f, 5.0f);
    perception->StartBehaviour();
    EXPECT_EQ(perception->customRange, glm::vec2(0.0f));
    EXPECT_EQ(HeardInEachStep(20, 12, 60, {15, 25}), std::vector<std::string>({"band"}));
    perception->StopBehaviour();
    // Drops what the running watch recorded, so that anything in the list afterwards must have
    // come after the stop.
    heard.clear();
    StepFrames(6);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(perception->customRange, glm::vec2(15.0f, 25.0f)) << "stopping keeps the band";
}

TEST_F(EnemyPerceptionTest, AListenerThatRemovesItselfIsCalledOnce) {
    int calls = 0;
    engine::EventToken token = 0;
    // The listener captures token by reference, because Add returns its value only after the
    // listener has been made. It is assigned before the first event is raised, so Remove gets the
    // right one.
    token = perception->OnEnemyReachedMinimunDistanceToPlayer.Add([&] {
        ++calls;
        perception->OnEnemyReachedMinimunDistanceToPlayer.Remove(token);
    });
    Heard(5, 12, 60, {0, 0});
    EXPECT_EQ(calls, 1);
    // These entries come from the listener added in SetUp. Removing one listener while the event
    // is being raised must not cost the other its calls.
    EXPECT_GE(heard.size(), 4u) << "the listener that stays is called in every step";
}

}  // namespace
