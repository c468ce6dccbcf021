/*
 * Checks what a tunnel wall does to a car that meets it and when the road lists it as an obstacle.
 * The first test runs a table of cases: each builds a wall, sets the car and race state, calls
 * HitObstaclePlayer directly and compares life, bounce, shield hits and logged events as one
 * value. The second follows the wall through Enable and Disable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/TunnelWall.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/CarFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using testing_support::AnalyticsEvent;
using testing_support::AnalyticsEventsIn;
using K = Item::TypeItem;

// A wall 1.2 wide closing the middle lane 3 ahead of the fixture's car, whose nose is at 1.75.
class TunnelWallTest : public testing_support::CarFixture {
protected:
    // With the car at the origin, the wall's face is at z 2.5, 0.75 beyond the car's nose, so the
    // two do not touch yet. Each death costs one life, as decreaseLife is 1.
    TunnelWall* MakeWall() {
        TunnelWall* wall = MakeItem<TunnelWall>(K::TunnelWall, {0.0f, 1.0f, 3.0f}, {1.2f, 2.0f, 1.0f});
        wall->boxCol->isTrigger = true;
        wall->decreaseLife = 1;
        StepFrames(1);
        return wall;
    }
};

// Compared member by member, with exact floats, so a case fails on any side effect it does not
// list; the stream operator makes such a failure readable.
struct WallOutcome {
    float life;
    bool bounced;
    int shieldHitsLeft;
    std::vector<AnalyticsEvent> events;
    bool operator==(const WallOutcome&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const WallOutcome& o) {
        out << "{life " << o.life << ", bounced " << o.bounced << ", shield hits " << o.shieldHitsLeft << ", events";
        for (const AnalyticsEvent& e : o.events) out << ' ' << e;
        return out << '}';
    }
};

// The table fills these fields by position, so reordering the flags would silently change the
// meaning of the cases.
struct WallCase {
    const char* what;
    bool fromTheSide;
    bool shield;
    bool nitro;
    bool insideTunnel;
    float lifeBefore;
    bool ageless;
    WallOutcome outcome;
};

TEST_F(TunnelWallTest, MetFromTheFrontOutsideATunnelItKillsUnlessAShieldOrTheNitroIsOn) {
    const std::vector<AnalyticsEvent> death = {{"Dead_1", "FrontHit", "P*_TunnelWall"}};
    const std::vector<WallCase> cases = {
        {"front: a death", false, false, false, false, 1, false, {0, false, 2, death}},
        {"front, shield: a shield hit and a bounce", false, true, false, false, 1, false, {1, true, 1, {}}},
        {"front, nitro: a bounce", false, false, true, false, 1, false, {1, true, 2, {}}},
        {"front, nitro and shield: the shield is kept", false, true, true, false, 1, false, {1, true, 2, {}}},
        {"front inside the tunnel: only a bounce", false, false, false, true, 1, false, {1, true, 2, {}}},
        {"front inside the tunnel, shield: no shield cost", false, true, false, true, 1, false, {1, true, 2, {}}},
        {"from the side, shield: a bounce, no shield cost", true, true, false, false, 1, false, {1, true, 2, {}}},
        {"from the side: a bounce", true, false, false, false, 1, false, {1, true, 2, {}}},
        {"life already gone: lower still, and another death", false, false, false, false, 0, false,
         {-1, false, 2, death}},
        {"ageless: no guard", false, false, false, false, 1, true, {0, false, 2, death}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.what);
        TunnelWall* wall = MakeWall();
        // From the side the car stands at x 1.2, level with the wall's near face; from the front
        // it is centred and wholly before it.
        car->transform()->SetPosition(c.fromTheSide ? glm::vec3(1.2f, 0.1f, 2.5f) : glm::vec3(0.0f, 0.1f, 0.0f));
        // A bounce sets this flag, so it is cleared to keep one case from showing up in the next.
        car->sideHit = false;
        car->isShield = c.shield;
        Run().raceShieldHits = c.shield ? 2 : 0;
        car->sprintTime = c.nitro ? 5.0f : 0.0f;
        car->isTunnel = c.insideTunnel;
        Race().life = c.lifeBefore;
        Race().ageless = c.ageless;
        // Capture starts after the setup, so only events caused by the hit are compared.
        testing_support::LogCapture log;
        // The result is false in all cases, for a death as well as a bounce, so the outcome has to
        // be read from the state.
        EXPECT_FALSE(wall->HitObstaclePlayer(car));
        // Life is not held at zero: starting from 0 it ends at -1. Cases without a shield report a
        // fixed 2, so only shielded ones say anything about the hits left.
        const WallOutcome o{Race().life, car->sideHit, c.shield ? Run().raceShieldHits : 2, AnalyticsEventsIn(log)};
        EXPECT_EQ(o, c.outcome);
        wall->gameObject()->SetActive(false);
    }
}

TEST_F(TunnelWallTest, IsListedWhilePlaced) {
    TunnelWall* wall = MakeWall();
    // Enabling must list the wall exactly once; disabling both removes it from the list and
    // switches the object off.
    wall->Enable();
    const auto& items = Road().GetActiveObstacles().items();
    EXPECT_EQ(std::count(items.begin(), items.end(), wall->gameObject()), 1);
    wall->Disable();
    EXPECT_EQ(std::count(items.begin(), items.end(), wall->gameObject()), 0);
    EXPECT_FALSE(wall->gameObject()->activeSelf());
}

}  // namespace
