/*
 * Drives the tutorial's on-screen hints one update at a time and compares their visibility, edge
 * offsets and texts with values worked out by hand. ReachStep puts the tutorial at a chosen step,
 * a test then sets the lane or police state, and Frames runs the hint update, after which the
 * widgets are read back. The first fixture covers the lane, jump, nitro and shield steps; the
 * derived one adds a pool of police cars and a barrier for the step in which the update also
 * switches the player's input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameController.h"
#include "game/core/track/ActiveObstacleList.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using Lane = Controller::Position;

// The hints of the shipped scene, driven frame by frame by calling the hint update directly
// (the world is not stepped, so nothing else moves them).
class TutorialHintsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadGame();
        StartRace();
        // The clock starts well above 0 so that ReachStep can date the last completed step back
        // from it without going negative.
        Run().raceTime = 10.0f;
    }

    static int Index(const std::string& id) { return Run().GetTutorialStepInd(id); }
    static GameController::TutorialStep& Step(const std::string& id) {
        return Run().tutorialSteps[static_cast<std::size_t>(Index(id))];
    }
    // Dereferences both the hint and its sprite, so it must not be used for a step without a hint,
    // such as "shield", or for one whose hint was replaced by a bare object.
    static engine::UISprite& Sprite(const std::string& id) { return *Step(id).gui->GetComponent<engine::UISprite>(); }
    static bool Shown(const std::string& id) { return Step(id).gui->activeSelf(); }
    static Controller& Car() { return *Run().GetPlayerController(); }
    static GUIController& Gui() { return *GUIController::Instance(); }
    static bool BackAndTextOn() { return Gui().tutorialBack->enabled() && Gui().tutorialText->enabled(); }
    // Not the negation of BackAndTextOn: with only one of the two enabled both helpers return
    // false, so a half-switched panel fails whichever check is made.
    static bool BackAndTextOff() { return !Gui().tutorialBack->enabled() && !Gui().tutorialText->enabled(); }

    // Every step before `id` done, the last one `sinceDone` race seconds ago.
    static void ReachStep(const std::string& id, float sinceDone = 1.0f) {
        GameController& run = Run();
        for (int i = 0; i < Index(id); ++i) run.tutorialSteps[static_cast<std::size_t>(i)].SetDone(true);
        run.tutorialStep = Index(id);
        // The default of one second is past the half-second a hint waits after a step, so tests
        // that don't care about the wait see the hint in their first frame.
        run.tutorialStepDoneTime = run.raceTime - sinceDone;
    }

    // Only the hint update runs. The race clock stands still, so any number of frames leaves the
    // time since the last step unchanged.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Run().TutorialUpdateGUI();
    }

    static std::vector<float> Horizontal(const std::string& id) {
        const engine::UISprite& s = Sprite(id);
        return {s.leftAnchor->absolute, s.rightAnchor->absolute};
    }
    static std::vector<float> Vertical(const std::string& id) {
        const engine::UISprite& s = Sprite(id);
        return {s.bottomAnchor->absolute, s.topAnchor->absolute};
    }
};

// Offsets for the shipped hints, 110 wide; with the travel O the slides wrap at -O and O - W,
// so a second travel shows where the wrap takes its bounds from.
TEST_F(TutorialHintsTest, SlidesMoveFivePerFrameAndWrapAtTheTravelsEnds) {
    struct Case {
        const char* id;
        Lane lane;
        int travel;
        int frames;
        std::vector<float> edges;  // left, right after that many frames
    };
    // With width 110 and travel 350 the left hint is placed at 240 to 350 and loses 5 a frame: 119
    // frames give 240 - 595 = -355, which is past -350, so frame 120 puts it back at 240. With
    // travel 200 it starts at 90, reaches -205 after 59 frames and restarts on frame 60.
    const Case cases[] = {
        {"left", Lane::Middle, 350, 1, {235, 345}},    // placed at O - W .. O, then one move
        {"left", Lane::Middle, 350, 119, {-355, -245}},  // the last move, from -350
        {"left", Lane::Middle, 350, 120, {240, 350}},    // past -O: back to the start
        {"left", Lane::Right, 200, 59, {-205, -95}},
        {"left", Lane::Right, 200, 60, {90, 200}},
        {"right", Lane::Left, 350, 1, {-345, -235}},   // placed at -O .. W - O
        {"right", Lane::Left, 350, 119, {245, 355}},   // the last move, from O - W
        {"right", Lane::Left, 350, 120, {-350, -240}},
        {"right", Lane::Left, 200, 60, {-200, -90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " over " + std::to_string(c.frames) + " frames, travel " +
                     std::to_string(c.travel));
        // Cases share one scene, so this clears the progress and hint state left by the case
        // before.
        Run().TutorialInit();
        // Has to be set before the first frame, which places the hint from it.
        Run().tutorialGUIoffset = c.travel;
        ReachStep(c.id);
        // Each case uses a lane that does not fulfil its step; in the wanted lane the hint would
        // be hidden instead of sliding.
        Car().positionStand = c.lane;
        Frames(c.frames);
        EXPECT_TRUE(Shown(c.id));
        // Exact comparison works because the offsets are small whole numbers, which floats hold
        // without rounding.
        EXPECT_EQ(Horizontal(c.id), c.edges);
        EXPECT_TRUE(BackAndTextOn());
        EXPECT_EQ(Gui().tutorialText->text(), Step(c.id).text);
    }
}

TEST_F(TutorialHintsTest, TheJumpHintRisesByTwoAndStartsAgainBelow) {
    struct Case {
        int travel;
        int frames;
        std::vector<float> edges;  // bottom, top
    };
    // The shipped hint starts at bottom -210, top -80; it rises while below -94.
    const Case cases[] = {
        {350, 1, {-208, -78}},
        {350, 58, {-94, 36}},
        {350, 59, {-210, -80}},  // 140 - O, 160 - O + W
        {200, 59, {-60, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames, travel " + std::to_string(c.travel));
        Run().TutorialInit();
        // Puts the hint back at its shipped edges whatever the previous case left. From there 58
        // frames of 2 raise the bottom to -210 + 116 = -94, which is no longer below the limit, so
        // frame 59 restarts it at 140 - O: -210 for travel 350 and -60 for travel 200.
        Sprite("jump").bottomAnchor->absolute = -210.0f;
        Sprite("jump").topAnchor->absolute = -80.0f;
        Run().tutorialGUIoffset = c.travel;
        ReachStep("jump");
        Frames(c.frames);
        EXPECT_TRUE(Shown("jump"));
        EXPECT_EQ(Vertical("jump"), c.edges);
    }
}

TEST_F(TutorialHintsTest, TheNitroHintBlinksUpByAnEighthOfATenthAndDownByAFifth) {
    ReachStep("nitro");
    std::string seen;
    // The hint shows while its value rises by 0.08 a frame and hides while it falls by 0.2.
    // Thirteen rises give 1.04, six falls give -0.16, and fifteen rises give 1.04 again. With the
    // next six falls that makes 40 frames, so 45 end five frames into the third showing.
    for (int frame = 0; frame < 45; ++frame) {
        Frames(1);
        seen += Shown("nitro") ? '#' : '.';
        EXPECT_TRUE(BackAndTextOn()) << "the panel stays while the hint blinks";
    }
    // 13 frames to reach 1 from 0, 6 to fall below 0, then 15 from -0.16.
    EXPECT_EQ(seen, "#############......###############......#####");
}

TEST_F(TutorialHintsTest, AHintWaitsHalfASecondAfterTheLastStep) {
    // 10 - 0.5 is exact in a float, so this tests the boundary itself: exactly half a second is
    // still too early.
    ReachStep("jump", 0.5f);
    Frames(1);
    EXPECT_FALSE(Shown("jump"));
    EXPECT_TRUE(BackAndTextOff());
    ReachStep("jump", 0.51f);
    Frames(1);
    EXPECT_TRUE(Shown("jump"));
    EXPECT_TRUE(BackAndTextOn());
}

TEST_F(TutorialHintsTest, StandingInTheWantedLaneHidesEveryHintAndThePanel) {
    struct Case {
        const char* id;
        Lane wanted;
        Lane other;
    };
    // The middle lane already counts for the second lane step.
    const Case cases[] = {{"left", Lane::Left, Lane::Middle}, {"right", Lane::Middle, Lane::Left},
                          {"right", Lane::Right, Lane::Left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Run().TutorialInit();
        ReachStep(c.id);
        Car().positionStand = c.other;
        Frames(3);
        // Makes sure there is a visible hint to hide; otherwise the checks after the lane change
        // could pass without the update doing anything.
        ASSERT_TRUE(Shown(c.id));
        Car().positionStand = c.wanted;
        Frames(1);
        for (const GameController::TutorialStep& step : Run().tutorialSteps)
            if (step.gui) {
                EXPECT_FALSE(step.gui->activeSelf()) << step.GetId();
            }
        EXPECT_TRUE(BackAndTextOff());
    }
}

TEST_F(TutorialHintsTest, OnlyTheCurrentStepsHintShows) {
    ReachStep("jump");
    // Both hints are forced on by hand, so finding them off afterwards proves that the update
    // hides other steps' hints rather than merely not showing them.
    Step("left").gui->SetActive(true);   // done
    Step("nitro").gui->SetActive(true);  // later
    Frames(1);
    EXPECT_TRUE(Shown("jump"));
    EXPECT_FALSE(Shown("left"));
    EXPECT_FALSE(Shown("nitro"));
}

TEST_F(TutorialHintsTest, AHintWithoutAWidgetIsOnlySwitchedOnAndOff) {
    for (const char* id : {"left", "right", "jump"}) {
        SCOPED_TRACE(id);
        Run().TutorialInit();
        engine::GameObject* bare = Make(std::string("Bare") + id, Step(id).gui->transform()->parent());
        bare->SetActive(false);
        Step(id).gui = bare;
        ReachStep(id);
        Car().positionStand = std::string(id) == "right" ? Lane::Left : Lane::Middle;
        Frames(3);
        EXPECT_TRUE(bare->activeSelf());
        EXPECT_TRUE(BackAndTextOn());
        Car().positionStand = std::string(id) == "right" ? Lane::Right : Lane::Left;
        // Only steps 0 and 1, the two lane steps, are hidden by standing in a lane; the jump hint
        // is left out of this check.
        if (Index(id) < 2) {
            Frames(1);
            EXPECT_FALSE(bare->activeSelf());
        }
    }
}

TEST_F(TutorialHintsTest, WithNoTutorialOrAllStepsDoneOnlyThePanelIsSwitchedOff) {
    // The first value is the step number of a run without a tutorial; the second is one past the
    // last step, where the index no longer names a step.
    for (const int step : {9999999, static_cast<int>(Run().tutorialSteps.size())}) {
        SCOPED_TRACE(step);
        // The panel is switched on first, so that finding it off is the update's doing.
        Gui().EnableTutorialBack();
        Gui().EnableTutorialText("stale");
        Run().tutorialStep = step;
        Frames(1);
        EXPECT_TRUE(BackAndTextOff());
    }
}

TEST_F(TutorialHintsTest, TheShieldStepWithoutAHintSwitchesThePanelOff) {
    ASSERT_EQ(Step("shield").gui, nullptr);
    ReachStep("shield");
    Gui().EnableTutorialBack();
    Gui().EnableTutorialText("the police step's text");
    Frames(1);
    EXPECT_TRUE(BackAndTextOff());
}

// ---- The police step ----

class TutorialEnemyHintTest : public TutorialHintsTest {
protected:
    // The run's list of random cars is filled straight from the pool and marked as placed, because
    // the hint tests do not wait for the race to do this. Police() takes the front of that list,
    // hence the assertion that it is not empty.
    void SetUp() override {
        TutorialHintsTest::SetUp();
        ReachStep("enemy");
        Run().enemyRandInitialized = true;
        Run().enemyRandom.clear();
        for (engine::GameObject* car : EnemyManager::Instance()->GetAllRandomEnemies())
            Run().enemyRandom.push_back(car->GetComponent<ControllerEnemyRandom>());
        ASSERT_FALSE(Run().enemyRandom.empty());
        Barrier() = engine::SceneLoader::BuildPrefab(*Car().gameObject()->scene(), "prefabs/track/items/Barrier.json");
        Barrier()->transform()->SetPosition({100.0f, 0.0f, 0.0f});  // off the road until a case needs it
        StepFrames(1);  // its Start finds its box
    }
    static ControllerEnemyRandom& Police() { return *Run().enemyRandom.front(); }
    static bool InputOn() { return Car().keyInput && Car().touchInput; }
    // The shipped barrier made in SetUp, moved just ahead of the car in its lane and put on the
    // road's list of obstacles.
    static void ObstacleAheadOfTheCar() {
        const glm::vec3 at = Car().transform()->position();
        // Two units beyond the front of the car's box, in the same lane. Moving the barrier is not
        // enough on its own: it also has to be on the road's list.
        Barrier()->transform()->SetPosition({at.x, 0.0f, Car().GetBoxMax().z + 2.0f});
        PatternSystem::Instance()->GetActiveObstacles().Add(Barrier());
    }
    // A static slot rather than a member, so that the captureless lambdas in the case table can
    // reach the barrier. SetUp assigns a new barrier before each test, so an older pointer is not
    // reused.
    static engine::GameObject*& Barrier() {
        static engine::GameObject* barrier = nullptr;
        return barrier;
    }
    static void PlacePolice(float dx) {
        glm::vec3 p = Car().transform()->position();
        p.x += dx;
        p.z += 5.0f;
        Police().transform()->SetPosition(p);
    }
};

TEST_F(TutorialEnemyHintTest, TheInputWaitsOnlyWhileThePoliceCarClosesInWithItsPointer) {
    struct Case {
        const char* name;
        // A plain function pointer, to which only lambdas without captures convert; the cases
        // therefore work through the fixture's static helpers.
        void (*arrange)();
        bool inputOn;
        bool hintShown;
    };
    // The input is off in just one combination: the car runs, is still reaching the player, has a
    // pointer and no obstacle is in the way. The pointer itself shows only once the car has
    // reached the player and is still running.
    const Case cases[] = {
        {"no random car in the pool", [] { Run().enemyRandom.clear(); }, true, false},
        {"not placed yet", [] { Run().enemyRandInitialized = false; }, true, false},
        {"closing in", [] { Police().running = true; Police().reachingPlayer = true; }, false, false},
        {"reached the player", [] { Police().running = true; Police().reachingPlayer = false; }, true, true},
        {"stopped", [] { Police().running = false; }, true, false},
        {"closing in while an obstacle holds the car", [] {
             Police().running = true;
             Police().reachingPlayer = true;
             ObstacleAheadOfTheCar();
         }, true, false},
        {"closing in, no pointer", [] {
             Police().running = true;
             Police().reachingPlayer = true;
             Step("enemy").gui = nullptr;
         }, true, false},
    };
    // Kept aside because the last case clears the step's hint, and the checks still need the
    // object afterwards.
    engine::GameObject* pointer = Step("enemy").gui;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Step("enemy").gui = pointer;
        pointer->SetActive(false);
        c.arrange();
        Car().keyInput = Car().touchInput = !c.inputOn;  // the update must set it either way
        Frames(1);
        EXPECT_EQ(InputOn(), c.inputOn);
        EXPECT_EQ(pointer->activeSelf(), c.hintShown);
        EXPECT_EQ(BackAndTextOn(), c.hintShown);
        // Undo the case's arrangement for the next.
        PatternSystem::Instance()->GetActiveObstacles().Remove(Barrier());
        Run().enemyRandInitialized = true;
        // The list must be refilled before Police() is used on the next line, since the first case
        // empties it.
        Run().enemyRandom = {EnemyManager::Instance()->GetAllRandomEnemies().front()->GetComponent<ControllerEnemyRandom>()};
        Police().running = false;
    }
    Step("enemy").gui = pointer;
}

TEST_F(TutorialEnemyHintTest, ThePointerFacesThePoliceCarAndSlidesTowardsIt) {
    struct Case {
        float dx;  // police car's x less the player's
        engine::UISprite::Flip flip;
        std::vector<float> edges;  // after the first frame
    };
    const Case cases[] = {
        {1.8f, engine::UISprite::Flip::Horizontally, {-345, -235}},  // right: from -O, moving right
        {-1.8f, engine::UISprite::Flip::Nothing, {235, 345}},        // left: from O - W, moving left
        {0.0f, engine::UISprite::Flip::Nothing, {235, 345}},         // level counts as not to the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // Hiding the pointer makes the next frame place it anew; a pointer already showing would
        // slide on from the previous case's position.
        Step("enemy").gui->SetActive(false);
        Police().running = true;
        Police().reachingPlayer = false;
        PlacePolice(c.dx);
        Frames(1);
        EXPECT_TRUE(Shown("enemy"));
        EXPECT_EQ(Sprite("enemy").flip(), c.flip);
        EXPECT_EQ(Horizontal("enemy"), c.edges);
        EXPECT_EQ(Gui().tutorialText->text(), Step("enemy").text);
    }
    // Once showing, it keeps sliding from where it is.
    Frames(1);
    // The last case left the edges at 235 and 345. Placing the pointer again would give those same
    // numbers, so 230 and 340 show that it moved on.
    EXPECT_EQ(Horizontal("enemy"), (std::vector<float>{230, 340}));
}

}  // namespace
