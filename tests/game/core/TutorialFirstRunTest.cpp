#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/Item.h"
#include "game/core/services/GameData.h"
#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/player/Shield.h"
#include "game/ui/GUIController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace {

using Lane = Controller::Position;
using testing_support::AnalyticsEvent;

// The first launch on a fresh device, played through the real input system as a player would:
// an empty preferences file, the shipped scene, the tutorial's race starting by itself.
class TutorialFirstRunTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::PlayerPrefs::Open(PrefsFile());
        Launch();
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        GameSceneFixture::TearDown();
    }

    void Launch() {
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        LoadGame();
    }

    std::filesystem::path PrefsFile() const { return dir_.path() / "prefs.sqlite"; }

    template <class Done>
    bool StepUntil(double seconds, Done done) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }

    Controller& Car() const { return *Run().GetPlayerController(); }
    static int Step() { return Run().tutorialStep; }
    static int Index(const char* id) { return Run().GetTutorialStepInd(id); }

    void SwipeSideways(float dx) { input->Swipe({270, 500}, {270 + dx, 500}, 3); }
    void SwipeUp() { input->Swipe({270, 400}, {270, 560}, 3); }
    void DoubleTap() { input->Tap({270, 500}).Wait(8).Tap({280, 500}); }

    static float LaneX(Lane lane) { return lane == Lane::Left ? -1.8f : lane == Lane::Right ? 1.8f : 0.0f; }
    static int Column(Lane lane) { return lane == Lane::Left ? -1 : lane == Lane::Right ? 1 : 0; }
    static Lane LaneAt(float x) { return x < -0.9f ? Lane::Left : x > 0.9f ? Lane::Right : Lane::Middle; }

    // An obstacle of the road in `lane` within `reach` ahead of the car.
    bool Blocked(Lane lane, float reach) const {
        const float carZ = Car().transform()->position().z;
        const float x = LaneX(lane);
        for (engine::GameObject* go : PatternSystem::Instance()->GetActiveObstacles().items()) {
            const Item* item = go->GetComponent<Item>();
            if (!item || !go->activeInHierarchy()) continue;
            const glm::vec3 lo = item->GetBoxMin();
            const glm::vec3 hi = item->GetBoxMax();
            if (lo.x < x && x < hi.x && hi.z > carZ && lo.z < carZ + reach) return true;
        }
        return false;
    }

    // One swipe towards `lane` when every lane on the way is clear; true when the car stands in it.
    bool SteerTowards(Lane lane) {
        const Lane at = Car().positionStand;
        if (at == lane) return true;
        if (Car().IsChangingLane() || !input->finished()) return false;
        const Lane next = Column(lane) < Column(at) ? (at == Lane::Right ? Lane::Middle : Lane::Left)
                                                    : (at == Lane::Left ? Lane::Middle : Lane::Right);
        if (!Blocked(next, 12.0f)) SwipeSideways(Column(next) < Column(at) ? -150.0f : 150.0f);
        return false;
    }

    // The lane the player heads for: out of a blocked lane first, then the step's lane once its
    // way is clear.
    Lane Wanted() const {
        const Lane at = Car().positionStand;
        if (Blocked(at, 20.0f)) {
            for (Lane lane : {Lane::Middle, Lane::Left, Lane::Right})
                if (!Blocked(lane, 20.0f)) return lane;
            return at;
        }
        const Lane target = Step() == 0 ? Lane::Left : Step() == 1 ? Lane::Right : at;
        return Blocked(target, 30.0f) ? at : target;
    }

    // The nearest shield pickup showing ahead of the car (the road's pool holds them).
    const Shield* ShieldAhead() const {
        const Shield* nearest = nullptr;
        const float carZ = Car().transform()->position().z;
        for (engine::GameObject* item : PatternSystem::Instance()->item_Obj)
            for (Shield* shield : item->GetComponentsInChildren<Shield>(false)) {
                const float z = shield->transform()->position().z;
                if (z > carZ + 2.0f && (!nearest || z < nearest->transform()->position().z)) nearest = shield;
            }
        return nearest;
    }

    static ControllerEnemyRandom* PoliceBeside() {
        for (ControllerEnemyRandom* police : Run().GetEnemyRandomController())
            if (police->IsRunning() && !police->IsReachingPlayer()) return police;
        return nullptr;
    }

    // One look at the road every few frames, as a player plays the current step.
    void Play() {
        const int step = Step();
        if (step == Index("jump")) {
            if (Race().speed < Race().starterSpeed && input->finished()) SwipeUp();
            return;
        }
        if (step == Index("nitro")) {
            if (input->finished()) DoubleTap();
            return;
        }
        if (step == Index("enemy")) {
            if (const ControllerEnemyRandom* police = PoliceBeside()) {
                const float dx = police->transform()->position().x - Car().transform()->position().x;
                if (std::abs(dx) > 0.9f && input->finished() && !Car().IsChangingLane())
                    SwipeSideways(dx > 0.0f ? 150.0f : -150.0f);
                return;
            }
        }
        if (step == Index("shield")) {
            if (const Shield* shield = ShieldAhead()) {
                SteerTowards(LaneAt(shield->transform()->position().x));
                return;
            }
        }
        SteerTowards(Wanted());
    }

    // Plays until every step is done; the race-clock time each step was passed.
    std::vector<float> PlayTutorial(double seconds) {
        std::vector<float> passed;
        int last = Step();
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (Step() >= static_cast<int>(Run().tutorialSteps.size())) break;
            if (frame % 6 == 0) Play();
            StepFrames(1);
            if (Step() != last) {
                passed.push_back(Run().raceTime);
                last = Step();
            }
        }
        return passed;
    }

    engine::ScriptedInputSource* input = nullptr;
    testing_support::TempDir dir_;
};

TEST_F(TutorialFirstRunTest, EveryStepIsPlayedInOrderThenTheRaceGoesOnAndTheNextLaunchOpensTheHomePanel) {
    testing_support::LogCapture log;
    ASSERT_TRUE(StepUntil(20.0, [&] { return Run().IsInitialized(); }));
    ASSERT_TRUE(Run().IsDoingTutorial());
    Race().ageless = true;
    GUIController& gui = *GUIController::Instance();
    EXPECT_FALSE(gui.pauseBtt->activeSelf()) << "no pause button in the tutorial";

    // The first hint shows before anything is done.
    ASSERT_TRUE(StepUntil(2.0, [&] { return Run().tutorialSteps[0].gui->activeSelf(); }));
    EXPECT_TRUE(gui.tutorialBack->enabled());
    EXPECT_EQ(gui.tutorialText->text(), Run().tutorialSteps[0].text);

    const std::vector<float> passed = PlayTutorial(240.0);
    ASSERT_EQ(Step(), static_cast<int>(Run().tutorialSteps.size()))
        << "stuck at step " << Step() << " after " << passed.size() << " steps, lane "
        << static_cast<int>(Car().positionStand) << ", speed " << Race().speed;
    EXPECT_EQ(Race().distance, 0.0f) << "no score distance in the tutorial";
    EXPECT_EQ(Run().countAddSpeed, 0) << "no speed steps in the tutorial";

    const std::vector<AnalyticsEvent> events = testing_support::AnalyticsEventsIn(log);
    std::vector<std::string> labels;
    for (const AnalyticsEvent& e : events)
        if (e.category == "Tutorial") labels.push_back(e.action + " " + e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Step1 SlideLeft", "Step2 SlideRightx2", "Step3 SlideJump",
                                                "Step4 DoubleTap", "Step5 SlideHit", "Step6 Shield"}));

    // Five seconds later it is a normal race.
    StepSeconds(5.1);
    ASSERT_FALSE(Run().IsDoingTutorial());
    EXPECT_TRUE(gui.pauseBtt->activeSelf());
    EXPECT_TRUE(gui.pauseBttEnabled);
    const float distance = Race().distance;
    const int steps = Run().countAddSpeed;
    StepSeconds(10.0);
    EXPECT_GT(Race().distance, distance + 10.0f) << "the score distance counts again";
    EXPECT_GT(Run().countAddSpeed, steps) << "the speed steps up again";

    engine::PlayerPrefs::Close();
    TearDown();
    SetUp();
    EXPECT_FALSE(GameData::LoadTutorial());
    EXPECT_TRUE(GUIController::Instance()->IsPanelIni());
    EXPECT_FALSE(Run().IsPlaying());
}

}  // namespace
