/*
 * Places obstacles on a road with a player car and checks how they are listed, grow in the
 * tutorial, find their ramp and answer a contact. The tests that place an obstacle build it, step
 * a frame so that its component starts, and then call Enable, Disable or HitObstaclePlayer
 * themselves. Race(), Run(), the pattern system's list and the car are shared by the cases of a
 * test, so the loops set the values they depend on again for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TagsAndLayers.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Ramp.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/Obstacle.h"
#include "tests/support/CarFixture.h"

namespace {

using K = Item::TypeItem;

// The car of the car fixture in a race of one life, and plain obstacles 1.6 wide, 1 high and
// 1 long standing on the road ahead of it.
class ObstacleTest : public testing_support::CarFixture {
protected:
    // The base builds the car and the race first; the values here then replace what it set. One
    // life against a decreaseLife of 1 makes a single front hit fatal.
    void SetUp() override {
        CarFixture::SetUp();
        Race().ageless = false;
        Race().life = 1.0f;
        Race().sideHit = 2.0f;
        Run().SetTutorial(false);
    }

    Obstacle* MakeObstacle(float z, engine::Transform* parent = nullptr) {
        engine::GameObject* go = Make("Obstacle", parent);
        go->tag = "Item";
        go->transform()->SetPosition({0.0f, 0.0f, z});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Raised by half the height, so the box spans y 0 to 1 and stands on the ground when the
        // obstacle is at y 0.
        box->center = {0.0f, 0.5f, 0.0f};
        box->size = {1.6f, 1.0f, 1.0f};
        auto* obstacle = go->AddComponent<Obstacle>();
        obstacle->decreaseLife = 1;
        return obstacle;
    }
    engine::GameObject* Child(Obstacle& obstacle, const char* name, const char* layer) {
        engine::GameObject* child = Make(name, obstacle.transform());
        // The obstacle tells its parts apart by layer, so the child's name has no bearing on
        // whether it counts as ramp or roof.
        child->layer = engine::TagsAndLayers::NameToLayer(layer);
        return child;
    }
    // An obstacle carrying a ramp: the entry piece on "Ramp", a roof on "Ground".
    Obstacle* MakeRampObstacle(float z) {
        Obstacle* obstacle = MakeObstacle(z);
        Child(*obstacle, "Ini", "Ramp")->AddComponent<Ramp>()->ini = true;
        Child(*obstacle, "Roof", "Ground")->AddComponent<engine::BoxCollider>();
        return obstacle;
    }
    static bool Listed(const Obstacle& obstacle) {
        const auto& items = PatternSystem::Instance()->GetActiveObstacles().items();
        // Exactly one entry is asked for, so a double listing fails just as a lacking one does. A
        // false answer alone does not prove absence, which is why the listing test compares the
        // list's size too.
        return std::count(items.begin(), items.end(), obstacle.gameObject()) == 1;
    }
    static bool Thrown(const Obstacle& obstacle) {
        // A smashed obstacle is moved to posStart. The position is assigned and not computed, so
        // exact comparison works.
        return obstacle.transform()->position() == PatternSystem::posStart;
    }
};

TEST_F(ObstacleTest, StartsAsThePlainObstacleKind) {
    Obstacle* obstacle = MakeObstacle(20.0f);
    // Set before the first frame, so the value seen afterwards can come only from the obstacle's
    // own start.
    obstacle->itemType = K::Null;
    StepFrames(1);
    EXPECT_EQ(obstacle->itemType, K::Obstacle);
}

TEST_F(ObstacleTest, IsListedWhilePlacedAndOnlyOnce) {
    Obstacle* a = MakeObstacle(20.0f);
    Obstacle* b = MakeObstacle(30.0f);
    StepFrames(1);
    // Measured as a difference because the list may hold other entries. From a size of n, the two
    // Enables lead to n + 2, the first Disable to n + 1 and the second back to n.
    const std::size_t before = Road().GetActiveObstacles().size();
    a->Enable();
    b->Enable();
    EXPECT_TRUE(Listed(*a));
    EXPECT_TRUE(Listed(*b));
    a->Disable();
    EXPECT_FALSE(Listed(*a));
    EXPECT_TRUE(Listed(*b));
    EXPECT_EQ(Road().GetActiveObstacles().size(), before + 1);
    b->Disable();
    EXPECT_EQ(Road().GetActiveObstacles().size(), before);
}

struct ScaleCase {
    const char* what;
    bool tutorial;
    bool parentActive;
    // The length also sets how long a case runs: twelve entries mean one reading right after
    // Enable and eleven frames.
    std::vector<float> scaleXByFrame;  // x of the local scale after Enable, then after each frame
};

TEST_F(ObstacleTest, GrowsFromNothingWhenPlacedInTheTutorialOnly) {
    // The full x is 2.0, so a tenth is 0.2. Enable itself takes the first step, which puts 0.2 in
    // entry 0 and the full 2.0 in entry 9; the two further entries show that growth stops there.
    const std::vector<ScaleCase> cases = {
        {"tutorial: a tenth a frame, the first at once", true, true,
         {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 2.0f, 2.0f}},
        {"no tutorial: full size at once", false, true, {2.0f, 2.0f}},
        {"tutorial, placed under an inactive parent: no growth", true, false, {2.0f, 2.0f}},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* floor = Make("Floor");
        Obstacle* obstacle = MakeObstacle(20.0f, floor->transform());
        // The three axes differ, so growth that wrote one value to them would not pass the final
        // comparison.
        obstacle->transform()->SetLocalScale({2.0f, 1.0f, 0.5f});
        StepFrames(1);
        Run().SetTutorial(c.tutorial);
        // The parent's state has to be set before Enable, since that call decides between growing
        // and full size.
        floor->SetActive(c.parentActive);
        obstacle->Enable();
        std::vector<float> seen{obstacle->transform()->localScale().x};
        for (std::size_t frame = 1; frame < c.scaleXByFrame.size(); ++frame) {
            StepFrames(1);
            seen.push_back(obstacle->transform()->localScale().x);
        }
        ASSERT_EQ(seen.size(), c.scaleXByFrame.size());
        // Steps of a tenth pick up float rounding, hence the tolerance. The finished scale is
        // compared exactly further down, so growth has to end on the stored size and not on a sum
        // that comes close.
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.scaleXByFrame[i], 1e-5f) << "frame " << i;
        floor->SetActive(true);
        EXPECT_EQ(obstacle->transform()->localScale(), glm::vec3(2.0f, 1.0f, 0.5f)) << "every axis ends exact";
        obstacle->Disable();
    }
}

TEST_F(ObstacleTest, APlacementCutShortMidGrowthLeavesNoSmallObstacle) {
    // Enable and three frames bring x to 0.2, 0.4, 0.6 and then 0.8, where Disable cuts in. If the
    // second Enable took that 0.8 for the full size, the obstacle would stay small for good.
    for (const bool tutorialAgain : {true, false}) {
        SCOPED_TRACE(tutorialAgain ? "placed again in the tutorial" : "placed again after it");
        Obstacle* obstacle = MakeObstacle(20.0f);
        obstacle->transform()->SetLocalScale({2.0f, 1.0f, 0.5f});
        StepFrames(1);
        Run().SetTutorial(true);
        obstacle->Enable();
        StepFrames(3);
        obstacle->Disable();  // its floor is recycled while it grows
        Run().SetTutorial(tutorialAgain);
        obstacle->Enable();
        // More than the nine frames that growth needs after Enable, so the second placement has
        // surely finished.
        StepFrames(12);
        EXPECT_EQ(obstacle->transform()->localScale(), glm::vec3(2.0f, 1.0f, 0.5f));
        obstacle->Disable();
    }
}

TEST_F(ObstacleTest, FindsItsRampOnTheFirstDirectChildOnTheRampLayer) {
    Obstacle* plain = MakeObstacle(20.0f);
    Child(*plain, "Body", "Default");
    Obstacle* withRamp = MakeObstacle(30.0f);
    Child(*withRamp, "Body", "Default");
    engine::GameObject* first = Child(*withRamp, "First", "Ramp");
    Ramp* firstRamp = first->AddComponent<Ramp>();
    Child(*withRamp, "Second", "Ramp")->AddComponent<Ramp>();
    // Here the Ramp layer sits one level too deep, under a child on Default, so a search through
    // the whole hierarchy would wrongly find it.
    Obstacle* grandchildOnly = MakeObstacle(40.0f);
    Make("Ramp", Child(*grandchildOnly, "Body", "Default")->transform())->layer =
        engine::TagsAndLayers::NameToLayer("Ramp");
    StepFrames(1);
    EXPECT_FALSE(plain->IsRamp());
    EXPECT_TRUE(withRamp->IsRamp());
    // Both children carry a Ramp, so this tells the first one from a search that keeps the last
    // match.
    EXPECT_EQ(withRamp->ramp, firstRamp);
    EXPECT_FALSE(grandchildOnly->IsRamp());
}

TEST_F(ObstacleTest, TheRoofCollidersFollowTheRampGround) {
    Obstacle* ramp = MakeRampObstacle(20.0f);
    Obstacle* noRamp = MakeObstacle(30.0f);
    // The same roof on the same layer, but with no ramp beside it: the layer alone must not be
    // enough to switch a collider off.
    engine::GameObject* plainRoof = Child(*noRamp, "Roof", "Ground");
    plainRoof->AddComponent<engine::BoxCollider>();
    engine::GameObject* body = Child(*ramp, "Body", "Default");
    body->AddComponent<engine::BoxCollider>();
    // The obstacles look up their ramp as they start, and the two calls below depend on the
    // result.
    StepFrames(1);
    auto* roof = ramp->transform()->Find("Roof")->gameObject()->GetComponent<engine::BoxCollider>();
    ramp->DisableRampGround();
    noRamp->DisableRampGround();
    EXPECT_FALSE(roof->enabled());
    EXPECT_TRUE(body->GetComponent<engine::BoxCollider>()->enabled()) << "only the Ground children";
    EXPECT_TRUE(plainRoof->GetComponent<engine::BoxCollider>()->enabled()) << "an obstacle without a ramp keeps all";
    ramp->EnableRampGround();
    EXPECT_TRUE(roof->enabled());
}

TEST_F(ObstacleTest, AFrontHitThatTakesLifeSwitchesTheRampGroundOff) {
    Obstacle* ramp = MakeRampObstacle(3.0f);
    StepFrames(1);
    ramp->Enable();
    // Off the ramp's x-range, yet facing it: a front hit, not a climb.
    car->transform()->SetPosition({0.9f, 0.1f, -1.0f});
    auto* roof = ramp->transform()->Find("Roof")->gameObject()->GetComponent<engine::BoxCollider>();
    EXPECT_FALSE(ramp->HitObstaclePlayer(car));
    // The life of 1 less the decreaseLife of 1 gives 0. It is this loss that takes the roof
    // collider away, not the contact as such.
    EXPECT_LE(Race().life, 0.0f);
    EXPECT_FALSE(roof->enabled());
}

struct RampCase {
    const char* what;
    float carX;
    // Runs after the shared values have been reset, so what it sets is what the contact sees.
    std::function<void(Controller&)> powerUp;
    bool thrown;
    int shieldHitsLeft;
    float scoreGained;
};

TEST_F(ObstacleTest, ACarCentredOverTheRampDrivesUpItWhateverItHasOn) {
    const auto nitro = [](Controller& c) { c.sprintTime = 5.0f; };
    const auto shield = [](Controller& c) {
        c.isShield = true;
        Run().raceShieldHits = 1;
    };
    // The obstacle box reaches from x -0.8 to 0.8. A car at 0.7 has its centre inside and climbs,
    // keeping its shield hit; at 1.3 the centre is outside, so nitro smashes the obstacle for 50
    // and a shield pays its one hit.
    const std::vector<RampCase> cases = {
        {"centred, nitro: no smash", 0.0f, nitro, false, 0, 0.0f},
        {"centred, shield: no shield hit", 0.7f, shield, false, 1, 0.0f},
        {"only the side overlapping, nitro: smashed", 1.3f, nitro, true, 0, 50.0f},
        {"only the side overlapping, shield: a shield hit", 1.3f, shield, true, 0, 0.0f},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.what);
        Obstacle* ramp = MakeRampObstacle(3.0f);
        StepFrames(1);
        ramp->Enable();
        Race().life = 1.0f;
        // The same car serves each case, so a shield or nitro left from the case before would
        // decide this one.
        Run().raceShieldHits = 0;
        car->sprintTime = 0.0f;
        car->isShield = false;
        car->transform()->SetPosition({c.carX, 0.1f, 0.5f});
        c.powerUp(*car);
        // The score is read from distance, which carries on from case to case, so only the
        // difference is compared.
        const float score = Race().distance;
        EXPECT_FALSE(ramp->HitObstaclePlayer(car));
        EXPECT_EQ(Thrown(*ramp), c.thrown);
        EXPECT_EQ(Run().raceShieldHits, c.shieldHitsLeft);
        EXPECT_NEAR(Race().distance - score, c.scoreGained, 0.01f);
        EXPECT_EQ(Race().life, 1.0f);
        // Takes the obstacle off the active list before the next case puts another one at the same
        // spot.
        ramp->Disable();
    }
}

// The answer stays false even though the hit takes the last life, so a caller cannot tell from it
// whether the player was hit.
TEST_F(ObstacleTest, APlainObstacleAlwaysAnswersFalse) {
    Obstacle* obstacle = MakeObstacle(2.2f);
    StepFrames(1);
    obstacle->Enable();
    EXPECT_FALSE(obstacle->HitObstaclePlayer(car)) << "a front hit without a shield";
    EXPECT_LE(Race().life, 0.0f);
}

}  // namespace
