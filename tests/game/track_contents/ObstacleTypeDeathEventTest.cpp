/*
 * Checks the analytics event that an obstacle logs when its hit takes life. The tests call the
 * front-hit and side-hit handlers directly, with no car and no contact, and read the event back
 * from a captured log. An event has three parts: the level, the kind of hit, and the pattern with
 * the obstacle's name. Race, run, pattern system and boss manager are shared by the cases, so each
 * case sets the values its event is built from before the handler runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/ObstacleType.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::AnalyticsEvent;
using testing_support::AnalyticsEventsIn;
using K = Item::TypeItem;

// A race of the game scene; each obstacle takes one life and tells the analytics how it killed.
class ObstacleTypeDeathEventTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        Race().ageless = false;
    }
};

struct DeathCase {
    const char* what;
    K kind;
    // Left empty, the name in the event comes from the kind, as in P12_Moving_Obstacle.
    std::string analyticsName;
    // A value of -1 means no pattern and shows as P*, while 0 is a real pattern and shows as P0.
    int patternIndex;
    bool carriesPolice;  // the obstacle is a police car, which takes the road's current pattern
    bool tutorial;
    int bossesMet;
    bool front;
    AnalyticsEvent event;
};

TEST_F(ObstacleTypeDeathEventTest, TheEventNamesTheLevelTheHitAndThePatternAndObstacle) {
    // The level is one more than the bosses met, so two bosses give Dead_3, and the tutorial
    // replaces the number. The names Cruce and Boss hide the pattern: 12 and 4 are set there, yet
    // the event says P*. The police car has -1 of its own and reports the road's 7.
    const std::vector<DeathCase> cases = {
        {"a moving obstacle of pattern 12", K::Moving_Obstacle, "", 12, false, false, 0, true,
         {"Dead_1", "FrontHit", "P12_Moving_Obstacle"}},
        {"a crossing car named Cruce", K::Cross_Moving_Obstacle, "Cruce", 12, false, false, 0, true,
         {"Dead_1", "FrontHit", "P*_Cruce"}},
        {"a boss", K::Obstacle, "Boss", 4, false, false, 0, false, {"Dead_1", "SideHit", "P*_Boss"}},
        {"no pattern set", K::TunnelWall, "", -1, false, false, 0, true, {"Dead_1", "FrontHit", "P*_TunnelWall"}},
        {"in the tutorial", K::Obstacle, "Cone", 3, false, true, 0, true, {"Dead_Tutorial", "FrontHit", "P3_Cone"}},
        {"after two bosses", K::Obstacle, "", 0, false, false, 2, false, {"Dead_3", "SideHit", "P0_Obstacle"}},
        {"a police car takes the road's pattern", K::Obstacle, "Police", -1, true, false, 0, true,
         {"Dead_1", "FrontHit", "P7_Police"}},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* body = Make("Obstacle");
        body->AddComponent<engine::BoxCollider>();
        if (c.carriesPolice) body->AddComponent<ControllerEnemyRandom>();
        auto* obstacle = body->AddComponent<ObstacleType>();
        obstacle->itemType = c.kind;
        obstacle->analyticsName = c.analyticsName;
        obstacle->decreaseLife = 1;
        StepFrames(1);
        obstacle->SetCurrentPatternIndex(c.patternIndex);
        // Set in every case, so an obstacle that wrongly took the road's pattern would show up as
        // P7.
        PatternSystem::Instance()->randomItem = 7;
        Run().SetTutorial(c.tutorial);
        BossManager::Instance()->bossAppearances = c.bossesMet;
        Race().life = 1.0f;
        // One credit is left, so a single side hit uses it up and takes the life; with two it
        // would cost just a credit.
        Race().sideHit = 1.0f;

        // Opened after the setup and anew for each case, so what building the obstacle or an
        // earlier case logged is not counted.
        testing_support::LogCapture log;
        if (c.front) obstacle->playerDeathByFrontHit();
        else obstacle->playerDamagedBySideHit();
        // Comparing the whole list also catches an event that is logged twice.
        EXPECT_EQ(AnalyticsEventsIn(log), std::vector<AnalyticsEvent>{c.event});
        EXPECT_EQ(Race().life, 0.0f);
        body->SetActive(false);
    }
}

// An obstacle with a ramp part drops its ramp ground when its hit takes life, and only then.
class RampGroundCounter : public ObstacleType {
public:
    int groundsDropped = 0;
    // Counts the call in place of doing the work. It is virtual, so the hit handlers of the base
    // class end up here.
    void DisableRampGround() override { ++groundsDropped; }
};

TEST_F(ObstacleTypeDeathEventTest, TakingLifeDropsTheRampGroundAndASideHitWithCreditLeftDoesNot) {
    engine::GameObject* body = Make("Obstacle");
    body->AddComponent<engine::BoxCollider>();
    auto* obstacle = body->AddComponent<RampGroundCounter>();
    obstacle->decreaseLife = 1;
    StepFrames(1);
    // The side hit lowers the credit from 2 to 1 and leaves the life at 3, so no ground is
    // dropped. The front hit then takes the life to 2, and that is enough: the car need not die
    // for the ground to go.
    Race().life = 3.0f;
    Race().sideHit = 2.0f;
    obstacle->playerDamagedBySideHit();
    EXPECT_EQ(obstacle->groundsDropped, 0);
    obstacle->playerDeathByFrontHit();
    EXPECT_EQ(obstacle->groundsDropped, 1);
}

// Whether a hit kills is the life's business: an obstacle that takes less than is left logs the
// death event all the same and the car drives on.
TEST_F(ObstacleTypeDeathEventTest, AHitThatTakesLessThanTheLifeLeftStillLogsIt) {
    engine::GameObject* body = Make("Obstacle");
    body->AddComponent<engine::BoxCollider>();
    auto* obstacle = body->AddComponent<ObstacleType>();
    obstacle->itemType = K::Obstacle;
    obstacle->decreaseLife = 1;
    StepFrames(1);
    Race().life = 3.0f;
    // The capture starts just before the hit, so the one event counted below belongs to it.
    testing_support::LogCapture log;
    obstacle->playerDeathByFrontHit();
    EXPECT_EQ(Race().life, 2.0f);
    EXPECT_EQ(AnalyticsEventsIn(log).size(), 1u);
}

}  // namespace
