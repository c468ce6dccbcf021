/*
 * Plays two boss encounters from start to finish on the real scene, counting time in frames of
 * 1/60 s and feeding key presses through a scripted input source. SetUp shortens the boss timings,
 * and the tests then step the race until a phase is reached: appearance, attack, flight or return.
 * StepUntil carries this waiting, and its conditions sometimes steer the car or take notes as
 * well. Boss() and the helpers built on it dereference the manager's selected boss, so they may be
 * used once one has been selected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Bounds.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Pull.h"
#include "game/core/PullObject.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/Bomb.h"
#include "game/opponents/BomberBossBehaviour.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/opponents/MovementController.h"
#include "game/player/Controller.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Whole boss appearances on the shipped scene: the tutorial done, the world's fixed seed, the
// first boss after 3 s of running and each later one after 10 s, at 100 % per frame.
class BossScenarioTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        // The scripted source goes in before the menu loads. `input` is set here, and SteerTowards
        // relies on it.
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        bosses = BossManager::Instance();
        bosses->minimunTimeUntilFirstTimeBossAppears = 3.0f;
        bosses->minimunTimeBetweenBossAppearances = 10.0f;
        bosses->SetBossAppearanceProbability(100.0f);
        car = Run().GetPlayerController();
    }
    // The condition is tested before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts. With 0.5 s that is at most
    // 30 frames and 31 tests, which matters for conditions with side effects.
    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // The cast is unchecked: it holds as long as the selected boss is a bomber.
    BomberBossBehaviour* Boss() const { return static_cast<BomberBossBehaviour*>(bosses->SelectedBoss()); }
    // Positive while the boss is in front of the car.
    float Ahead() const { return Boss()->transform()->position().z - car->transform()->position().z; }
    // The selected boss's bombs that lie on the road whole, let go.
    std::vector<Bomb*> BombsOnRoad() const {
        std::vector<Bomb*> found;
        for (PullObject* copy : Boss()->GetComponent<Pull>()->pull) {
            engine::GameObject* go = copy->gameObject();
            auto* bomb = go->GetComponent<Bomb>();
            // A bomb with a parent is still being carried, and one above 1 mm is still falling. A
            // bomb with a hidden model has exploded, so it drops out of the result; callers that
            // want to see explosions must keep the pointer from an earlier frame.
            if (go->activeSelf() && !go->transform()->parent() && std::abs(go->transform()->position().y) < 1e-3f &&
                bomb->model->activeSelf())
                found.push_back(bomb);
        }
        return found;
    }
    static bool Exploded(const Bomb& bomb) { return !bomb.model->activeSelf(); }
    // Key presses that bring the car onto the lane at `x`.
    void SteerTowards(float x) {
        // This is called frame after frame, so it waits for a running change to end before
        // pressing again. A target two lanes away is reached by a second press later.
        if (car->IsChangingLane()) return;
        const float carX = car->GetCurrentLaneX();
        // The margin of half a unit keeps the car from steering back and forth once it is in the
        // right lane.
        if (x > carX + 0.5f) input->PressKey(engine::KeyCode::D);
        else if (x < carX - 0.5f) input->PressKey(engine::KeyCode::A);
    }

    BossManager* bosses = nullptr;
    Controller* car = nullptr;
    engine::ScriptedInputSource* input = nullptr;
};

TEST_F(BossScenarioTest, AnAgelessRunMeetsABossThatBombsFleesAndLeavesItsReward) {
    testing_support::LogCapture log;
    // 2.9 s stops just short of the 3 s minimum, and the half second after it reaches 3.4 s, so
    // the boss has to appear close to the minimum itself.
    StepSeconds(2.9);
    EXPECT_FALSE(bosses->BossIsOnScene()) << "none before the minimum";
    ASSERT_TRUE(StepUntil(0.5, [&] { return bosses->BossHasAppeared(); }));
    EXPECT_NEAR(Ahead(), 40.0f, 0.5f);
    EXPECT_FLOAT_EQ(Boss()->transform()->position().x, 0.0f) << "over the middle lane";

    ASSERT_TRUE(StepUntil(20.0, [&] { return Boss()->BossStarted(); }));
    EXPECT_NEAR(Ahead(), 12.0f, 0.5f);
    EXPECT_EQ(SoundManager::Instance()->currentMusicName, "BossMusic");

    // The attack: lane changes, bombs; a police car in a bomb's lane is blasted, the car's explode harmlessly.
    bool changedLane = false, policeBlasted = false, carHitOne = false;
    ControllerEnemyRandom* police = EnemyManager::Instance()->randomEnemies.at(0);
    Bomb* policeBomb = nullptr;
    std::vector<Bomb*> seen;
    // Ends at the defeat or after 1200 frames, which is 20 s. The assertion on bossDefeated
    // further down tells the two apart.
    for (int frame = 0; frame < 60 * 20 && !Boss()->bossDefeated; ++frame) {
        StepFrames(1);
        // Lanes are compared by address, so this depends on CurrentLane returning a reference to
        // the shared lane objects, not to a copy.
        changedLane = changedLane || &Boss()->GetComponent<MovementController>()->CurrentLane() != &LanePosition::Middle;
        for (Bomb* bomb : BombsOnRoad()) {
            // Each pooled bomb is recorded once, so the size of `seen` counts different copies and
            // not drops.
            if (std::find(seen.begin(), seen.end(), bomb) != seen.end()) continue;
            seen.push_back(bomb);
            const glm::vec3 at = bomb->transform()->position();
            // The first bomb more than 1 unit to the side of the car's lane gets the police car,
            // set 3 units behind it and marked as running so that it drives into the bomb.
            if (!policeBomb && std::abs(at.x - car->GetCurrentLaneX()) > 1.0f) {
                policeBomb = bomb;
                police->EnableAt({at.x, 0.1f, at.z - 3.0f});
                police->running = true;
            }
        }
        if (policeBomb && !policeBlasted && Exploded(*policeBomb)) policeBlasted = true;
        // Bombs other than the police car's count as the car's when they went off within half a
        // unit of its lane. The check on life after the loop shows that they did no fatal harm.
        for (Bomb* bomb : seen)
            if (bomb != policeBomb && Exploded(*bomb) && std::abs(bomb->transform()->position().x - car->GetCurrentLaneX()) < 0.5f)
                carHitOne = true;
    }
    EXPECT_TRUE(changedLane);
    EXPECT_GE(seen.size(), 3u) << "bombs dropped through the attack";
    EXPECT_TRUE(policeBlasted);
    EXPECT_FALSE(police->IsRunning()) << "the blasted police car is stopped";
    EXPECT_TRUE(carHitOne);
    EXPECT_GT(Race().life, 0.0f);

    // The flight: the bag on the road, the defeat, the park.
    ASSERT_TRUE(Boss()->bossDefeated);
    // Held in a local so that the checks after the departure read this boss, whatever the manager
    // has selected by then.
    BomberBossBehaviour* boss = Boss();
    float bagBottom = -1.0f;
    bool bagLeft = false;
    // The condition also measures the bag, in the first frame it is seen active. If it never
    // shows, bagLeft stays false and the test stops before the height of -1 is compared.
    ASSERT_TRUE(StepUntil(20.0, [&] {
        if (!bagLeft && boss->Reward()->activeSelf()) {
            bagLeft = true;
            bagBottom = boss->Reward()->GetComponent<engine::Collider>()->bounds().min().y;
        }
        return !bosses->BossIsOnScene();
    }));
    ASSERT_TRUE(bagLeft);
    EXPECT_NEAR(bagBottom, 0.0f, 0.05f) << "its box lies on the road";
    EXPECT_FLOAT_EQ(boss->transform()->position().y, -10.0f);
    EXPECT_TRUE(PatternSystem::Instance()->shouldInstantiateItems) << "items come back";
    EXPECT_EQ(bosses->gameLavelAsString(), "Level2");
    const auto events = testing_support::AnalyticsEventsIn(log);
    // One matching event is enough, as the log may hold others from the same run.
    const bool defeatReported = std::any_of(events.begin(), events.end(), [](const auto& e) {
        return e.action == "Level2" && e.label.starts_with("Start");
    });
    EXPECT_TRUE(defeatReported);
    const float clock = Run().raceTime;
    StepSeconds(1.0);
    // A full second should add about 1.0 to the clock; 0.9 leaves a few frames of slack.
    EXPECT_GT(Run().raceTime, clock + 0.9f) << "the race clock runs again";
}

TEST_F(BossScenarioTest, ABombBlastsASteeredCarAndASaveMeBringsTheSameLevelBack3SecondsLater) {
    // Without this the bombs would not bring life down to zero, as the test above shows.
    Race().ageless = false;
    ASSERT_TRUE(StepUntil(5.0, [&] { return bosses->BossHasAppeared(); }));
    ASSERT_TRUE(StepUntil(20.0, [&] { return Boss()->BossStarted(); }));
    const int level = Boss()->difficulty;
    // Steer onto the lane of the next bomb on the road ahead.
    ASSERT_TRUE(StepUntil(30.0, [&] {
        // Takes the first bomb in pool order that is more than 4 units ahead, not the nearest one,
        // and leaves nearer bombs alone. The key pressed here takes effect in the frame StepUntil
        // runs next.
        for (Bomb* bomb : BombsOnRoad())
            if (bomb->transform()->position().z > car->transform()->position().z + 4.0f) {
                SteerTowards(bomb->transform()->position().x);
                break;
            }
        return Race().life <= 0.0f;
    }));
    // Has to be an ASSERT, because the next check dereferences the pointer.
    ASSERT_NE(car->obstacleHit, nullptr);
    EXPECT_NE(car->obstacleHit->gameObject()->GetComponent<Bomb>(), nullptr) << "a bomb, not a road obstacle";
    EXPECT_TRUE(car->PhysicsEnabled());
    // Kept because SaveMe takes this boss off the scene, and its parking height is read
    // afterwards.
    BomberBossBehaviour* first = Boss();
    StepSeconds(1.0);

    Run().SaveMe();
    EXPECT_FALSE(bosses->BossIsOnScene());
    EXPECT_FLOAT_EQ(first->transform()->position().y, -10.0f) << "parked";
    int frames = 0;
    // The comma expression adds one for each frame without a boss and still yields false. Three
    // seconds make 180 frames, and the bound of 179 allows for one frame of rounding.
    ASSERT_TRUE(StepUntil(10.0, [&] { return bosses->BossHasAppeared() || (++frames, false); }));
    EXPECT_GE(frames, 3 * 60 - 1) << "3 s of running time at least";
    EXPECT_EQ(Boss()->difficulty, level);
    EXPECT_NEAR(Ahead(), 40.0f, 0.5f) << "it approaches from 40 again";
}

}  // namespace
