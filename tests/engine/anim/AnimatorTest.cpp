/*
 * Drives a small state machine through parameters and direct calls, then reads the result both as
 * state info and as the position of an animated child. The machine and the car that uses it are
 * written as JSON and built through the scene loader, so most tests cover loading and playing
 * together. Setters come first and frames are stepped afterwards, because transitions are taken
 * and poses written as the world advances. The last test skips the car and feeds faulty documents
 * straight to the parser.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/data/DataError.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/DataRoot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

// Body's x shows which clip poses it: idle 0, left -1, right 1, hit 3; jump lifts y from 0 to 2.
constexpr const char* kCarAnimator = R"({
  "parameters": {"jump": {"type": "trigger"}, "lane": {"type": "int"}, "crash": {"type": "bool"},
                 "speed": {"type": "float", "default": 1}},
  "clips": [
    {"name": "Idle", "length": 1, "wrap": "Loop", "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]},
    {"name": "Jump", "length": 1, "curves": [{"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [1, 2]]}]},
    {"name": "Left", "length": 1, "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, -1], [1, -1]]}]},
    {"name": "Right", "length": 1, "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 1], [1, 1]]}]},
    {"name": "Hit", "length": 2, "wrap": "Loop", "curves": [{"path": "Body", "property": "localPosition.x", "keys": [[0, 3], [2, 3]]}]}
  ],
  "layers": [{"name": "Base", "defaultState": "idle",
    "states": [{"name": "idle", "clip": "Idle", "speedParameter": "speed"}, {"name": "jump", "clip": "Jump"},
               {"name": "left", "clip": "Left"}, {"name": "right", "clip": "Right"}, {"name": "hit", "clip": "Hit"}],
    "transitions": [
      {"from": "idle", "to": "jump", "conditions": [{"parameter": "jump", "mode": "If"}]},
      {"from": "jump", "to": "idle", "hasExitTime": true, "exitTime": 1},
      {"from": "idle", "to": "left", "conditions": [{"parameter": "lane", "mode": "Equals", "threshold": -1}]},
      {"from": "idle", "to": "right", "conditions": [{"parameter": "lane", "mode": "Greater", "threshold": 0}]},
      {"from": "left", "to": "idle", "conditions": [{"parameter": "lane", "mode": "NotEqual", "threshold": -1}]},
      {"from": "right", "to": "idle", "conditions": [{"parameter": "lane", "mode": "Less", "threshold": 1}]},
      {"from": "Any", "to": "hit", "conditions": [{"parameter": "crash", "mode": "If"}]},
      {"from": "hit", "to": "idle", "conditions": [{"parameter": "crash", "mode": "IfNot"}], "duration": 0.5}
    ]}]
})";

class AnimatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The prefab written by MakeCar names this file as its controller, so it has to exist
        // before a car is built.
        data.Write("animators/Car.json", kCarAnimator);
    }

    // Builds a new car in the active scene at each call and points body at that car's child. A
    // test that calls it again loses its handle on the earlier Body, though the earlier car stays
    // in the world.
    engine::Animator* MakeCar() {
        data.Write("prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Animator", "controller": "animators/Car.json"}],
                                         "children": [{"name": "Body"}]})");
        engine::GameObject* car = engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/Car.json");
        body = car->transform()->Find("Body");
        return car->GetComponent<engine::Animator>();
    }

    // Reads layer 0, the one layer the controller declares, and copies the name into a string so
    // that it compares by content.
    std::string State(engine::Animator* a) const { return std::string(a->GetCurrentAnimatorStateInfo(0).name); }

    testing_support::DataRoot data;
    // Not owned; null until MakeCar runs, then the Body of the latest car.
    engine::Transform* body = nullptr;
};

TEST_F(AnimatorTest, ATriggerIsTakenOnceAndWaitsWhileNoTransitionCanTakeIt) {
    engine::Animator* a = MakeCar();
    StepFrames(1);
    ASSERT_EQ(State(a), "idle");
    a->SetTrigger("jump");
    StepFrames(1);
    EXPECT_EQ(State(a), "jump");
    EXPECT_FALSE(a->GetBool("jump"));
    // The jump clip lasts 1 s and exits at its end, which leaves about 0.2 s in idle. A trigger
    // that was still set would start another jump in that time.
    StepSeconds(1.2);
    EXPECT_EQ(State(a), "idle");  // back by exit time, and no second jump
    StepFrames(5);
    EXPECT_EQ(State(a), "idle");

    a->SetInteger("lane", -1);
    StepFrames(1);
    ASSERT_EQ(State(a), "left");
    a->SetTrigger("jump");  // "left" has no way to jump: the trigger stays set
    StepFrames(5);
    EXPECT_TRUE(a->GetBool("jump"));
    a->SetInteger("lane", 0);
    StepFrames(2);  // left -> idle, then idle takes the waiting trigger
    EXPECT_EQ(State(a), "jump");
    // No frame is stepped between setting and resetting, so it is the reset that clears the
    // trigger and not a transition taking it.
    a->SetTrigger("jump");
    a->ResetTrigger("jump");
    EXPECT_FALSE(a->GetBool("jump"));
}

TEST_F(AnimatorTest, IntegerConditionsPickTheLaneState) {
    struct Case {
        int lane;
        const char* state;
        float bodyX;
    };
    // The cases share one animator, so their order matters: each starts in the state the one
    // before it left. The value 5 keeps right playing because it is still above 0, and -3 falls
    // back to idle because it is neither equal to -1 nor above 0.
    const Case cases[] = {{-1, "left", -1.0f}, {0, "idle", 0.0f}, {1, "right", 1.0f}, {5, "right", 1.0f}, {-3, "idle", 0.0f}};
    engine::Animator* a = MakeCar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        a->SetInteger("lane", c.lane);
        // Left and right have no direct link and return through idle, so a change of lane may need
        // more than one transition; three frames leave room for that.
        StepFrames(3);
        EXPECT_EQ(State(a), c.state);
        EXPECT_EQ(a->GetInteger("lane"), c.lane);
        EXPECT_NEAR(body->localPosition().x, c.bodyX, 1e-4f);
    }
}

TEST_F(AnimatorTest, AnAnyStateTransitionLeavesWhicheverStatePlays) {
    for (const char* from : {"idle", "jump", "left", "right"}) {
        SCOPED_TRACE(from);
        engine::Animator* a = MakeCar();
        a->Play(from);
        StepFrames(1);
        a->SetBool("crash", true);
        StepFrames(1);
        EXPECT_EQ(State(a), "hit");
        StepFrames(3);
        EXPECT_EQ(State(a), "hit");  // and does not restart it while the bool stays set
        // The clock starts at 0 in the frame that enters hit, and three frames of 1/60 s in a 2 s
        // clip give 0.05 / 2 = 0.025. A restart in each frame would hold it near 0, well outside
        // the tolerance.
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.0f / 60.0f / 2.0f, 1e-3f);
        // All the cars of this loop live in the same world, so the finished one is switched off
        // before the next is built.
        a->gameObject()->SetActive(false);
    }
}

TEST_F(AnimatorTest, AnExitTimeWaitsForThatShareOfTheClip) {
    engine::Animator* a = MakeCar();
    a->SetTrigger("jump");
    // This frame takes the trigger, so the times below count from the start of the jump.
    StepFrames(1);
    StepSeconds(0.85);
    EXPECT_EQ(State(a), "jump");
    // Height is twice the share played: at 0.85 s it is about 1.7, within the tolerance around
    // 1.75. The next 0.2 s bring the clip to about 1.05, past its exit time of 1.
    EXPECT_NEAR(body->localPosition().y, 1.75f, 0.1f);
    StepSeconds(0.2);
    EXPECT_EQ(State(a), "idle");
}

TEST_F(AnimatorTest, ACrossFadeBlendsThePosesByItsWeight) {
    engine::Animator* a = MakeCar();
    a->SetBool("crash", true);
    // The transition into hit has no duration, so Body stands at the full 3 without a blend.
    StepFrames(2);
    ASSERT_NEAR(body->localPosition().x, 3.0f, 1e-4f);
    a->SetBool("crash", false);
    StepFrames(1);  // the fade starts
    ASSERT_TRUE(a->IsInTransition(0));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "idle");
    StepSeconds(0.25);
    const float w = a->TransitionWeight(0);
    // The duration of 0.5 in the controller counts in seconds: after 0.25 s the weight is one
    // half, although the hit clip being left lasts 2 s. CrossFade below takes its duration as a
    // share of the current clip instead.
    EXPECT_NEAR(w, 0.5f, 0.05f);
    // Hit holds x at 3 and idle at 0, so the blend 3 * (1 - w) + 0 * w leaves the first term.
    // Using the measured weight keeps the check tight even if the fade is a frame early or late.
    EXPECT_NEAR(body->localPosition().x, 3.0f * (1.0f - w), 1e-3f);
    // Together with the 0.25 s above this makes 0.55 s, just past the end of the fade.
    StepSeconds(0.3);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(State(a), "idle");
    EXPECT_NEAR(body->localPosition().x, 0.0f, 1e-4f);

    a->CrossFade("left", 0.5f);  // half the idle clip's length: 0.5 s
    StepSeconds(0.25);
    EXPECT_NEAR(a->TransitionWeight(0), 0.5f, 0.05f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTime) {
    engine::Animator* a = MakeCar();
    a->Play("jump", 0, 0.5f);
    // Play takes effect at once, so state and time can be read before a frame is stepped; the pose
    // follows with the frame below.
    EXPECT_EQ(State(a), "jump");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.0f);
    // At normal speed the one frame needed to write the pose would also move the clip on by 1/60 s
    // and lift y to about 1.03, outside the tolerance.
    a->SetSpeed(0.0f);  // holds the time where it is
    StepFrames(1);
    EXPECT_NEAR(body->localPosition().y, 1.0f, 1e-3f);
    EXPECT_TRUE(a->HasState(0, "hit"));
    EXPECT_FALSE(a->HasState(0, "fly"));
    // A layer index past the end answers false, even for a state name that exists in layer 0.
    EXPECT_FALSE(a->HasState(1, "hit"));
}

TEST_F(AnimatorTest, SpeedParametersScaleAStateAndADisabledAnimatorHoldsThePose) {
    engine::Animator* a = MakeCar();
    a->SetFloat("speed", 2.0f);
    StepSeconds(0.25);
    // Idle runs at the value of its speed parameter: 2 * 0.25 s of a 1 s clip is 0.5. One frame at
    // this speed is about 0.033, which the tolerance covers.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 0.04f);
    // The animator's own speed multiplies the state's: 2 * 0.5 is 1, so the next 0.5 s add 0.5 to
    // the time.
    a->SetSpeed(0.5f);
    StepSeconds(0.5);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 0.06f);

    // Right returns to idle when lane is below 1, so lane is set to 1 first to let the state hold.
    a->SetInteger("lane", 1);
    a->Play("right");
    StepFrames(1);
    a->SetEnabled(false);
    // An enabled animator would leave right on this value; staying there shows that a disabled one
    // takes no transitions.
    a->SetInteger("lane", -1);
    StepSeconds(0.5);
    EXPECT_EQ(State(a), "right");
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedOncePerName) {
    engine::Animator* a = MakeCar();
    testing_support::LogCapture log;
    a->SetBool("turbo", true);
    a->SetBool("turbo", false);
    // The wrong type is refused rather than converted, so lane still reads 0 below.
    a->SetFloat("lane", 2.0f);  // an int, not a float
    a->Play("fly");
    a->CrossFade("fly", 0.2f);
    EXPECT_EQ(a->GetInteger("lane"), 0);
    EXPECT_EQ(State(a), "idle");
    const std::vector<std::string> lines = log.Lines();
    // Five calls give three lines: turbo is reported once for two calls, lane once, and fly once
    // although both Play and CrossFade ask for it. The count is asserted first because the lines
    // are then indexed.
    ASSERT_EQ(lines.size(), 3u) << log.Text();
    EXPECT_NE(lines[0].find("'turbo'"), std::string::npos);
    EXPECT_NE(lines[1].find("'lane'"), std::string::npos);
    EXPECT_NE(lines[2].find("'fly'"), std::string::npos);
}

TEST_F(AnimatorTest, TheClipListGivesNamesAndLengths) {
    engine::Animator* a = MakeCar();
    ASSERT_EQ(a->animationClips().size(), 5u);
    // The list keeps the order of the controller file, where Hit is the fifth clip.
    EXPECT_EQ(a->animationClips()[4].name, "Hit");
    EXPECT_FLOAT_EQ(a->animationClips()[4].length, 2.0f);
}

TEST_F(AnimatorTest, BadAnimatorFilesNameTheField) {
    struct Case {
        const char* file;
        const char* field;
    };
    // Each document holds one mistake, so the reported field is unambiguous. The transition from a
    // to itself has neither a condition nor an exit time; no single field is at fault there, and
    // the error names the whole transition.
    const Case cases[] = {
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "b", "hasExitTime": true}]}]})",
         "layers[0].transitions[0].to"},
        {R"({"parameters": {"n": {"type": "int"}}, "layers": [{"states": [{"name": "a"}],
            "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "n", "mode": "If"}]}]}]})",
         "layers[0].transitions[0].conditions[0].mode"},
        {R"({"layers": [{"states": [{"name": "a", "clip": "Run"}]}]})", "layers[0].states[0].clip"},
        {R"({"layers": [{"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]}]})", "layers[0].transitions[0]"},
        {R"({"parameters": {"n": {"type": "string"}}, "layers": [{"states": [{"name": "a"}]}]})", "parameters.n.type"},
        {R"({"layers": []})", "layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::LoadContext ctx;
        // Just a label for the error; the document comes from the table and is not read from disk.
        ctx.file = "animators/Bad.json";
        try {
            engine::AnimatorController::Parse(nlohmann::json::parse(c.file), ctx);
            // Records the failure without throwing or returning, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "animators/Bad.json");
            // Paths start with a dot at the root, which the table leaves out: "layers" is compared
            // with ".layers".
            EXPECT_EQ(e.field, std::string(".") + c.field) << e.what();
        }
    }
}

}  // namespace
