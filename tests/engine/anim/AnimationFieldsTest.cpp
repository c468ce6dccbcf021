/*
 * Checks an Animation set up through its registered fields, and the automatic start of its default
 * clip. ReadFields looks the type and its fields up in the TypeRegistry and runs their readers, as
 * loading a scene would. The default clip named by the clip field begins once the world steps, so
 * tests set fields after AddComponent and before the first step. The others fill the public
 * members directly to cover reactivation and an early Play.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/WorldFixture.h"

using anim_test::MakeClip;
using engine::Animation;
using engine::AnimationCurve;
using engine::WrapMode;

namespace {

class AnimationFields : public testing_support::WorldFixture {
protected:
    // Reads fields the way a scene file sets them.
    void ReadFields(Animation& animation, const nlohmann::json& fields) {
        const engine::TypeInfo* type = engine::TypeRegistry::Find("Animation");
        // A failed ASSERT returns from this helper only, and the calling test goes on.
        ASSERT_NE(type, nullptr);
        // nlohmann::json walks object keys in sorted order, not as written, so "clip" is read
        // before "clips" and can name a clip that is not there yet.
        for (const auto& item : fields.items()) {
            const engine::FieldInfo* field = type->FindField(item.key());
            ASSERT_NE(field, nullptr) << item.key();
            engine::LoadContext ctx;
            // The readers extend this name to give the position of an error inside the value.
            ctx.field = item.key();
            field->read(animation, item.value(), ctx);
        }
    }
};

TEST_F(AnimationFields, ClipsLoadedFromSceneDataPlayAutomatically) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<Animation>();
    ReadFields(*animation, nlohmann::json::parse(R"({
        "clip": "Ini",
        "playAutomatically": true,
        "clips": [{"name": "Ini", "length": 2.0, "wrap": "Once",
                   "curves": [{"path": "", "property": "localPosition.z", "keys": [[0, -5], [2, 0]]}]}]})"));

    // No Play call is made: the first step starts the clip. One second into the two-second ramp
    // from -5 to 0 gives -2.5.
    StepSeconds(1.0);
    EXPECT_TRUE(animation->IsPlaying("Ini"));
    EXPECT_NEAR(car->transform()->localPosition().z, -2.5f, 1e-4f);
    // The total of 2.5 seconds is past the stated length of 2, so the clip has ended and z stays
    // at its last key.
    StepSeconds(1.5);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_NEAR(car->transform()->localPosition().z, 0.0f, 1e-6f);
}

TEST_F(AnimationFields, WithoutPlayAutomaticallyNothingStarts) {
    auto* animation = Make("Car")->AddComponent<Animation>();
    ReadFields(*animation, nlohmann::json::parse(
                               R"({"clip": "Ini", "playAutomatically": false,
                                   "clips": [{"name": "Ini", "curves": [{"property": "localScale.x", "keys": [[0, 2]]}]}]})"));
    StepFrames(3);
    // The clip is present and named as the default, so only the false flag keeps it from starting.
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationFields, ReactivatingRestartsTheDefaultClip) {
    engine::GameObject* car = Make("Car");
    auto* animation = car->AddComponent<Animation>();
    animation->clips.push_back(MakeClip("Ini", WrapMode::Once, "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1)));
    animation->clip = "Ini";
    // playAutomatically is not touched in this test, so the start here relies on its default being
    // on.
    StepSeconds(0.5);
    car->SetActive(false);
    car->SetActive(true);
    StepSeconds(0.25);
    // Continuing from before the deactivation would give 0.75, while a restart gives 0.25.
    EXPECT_NEAR(car->transform()->localPosition().x, 0.25f, 1e-4f);
}

TEST_F(AnimationFields, AnExplicitPlayBeforeTheFirstFrameWinsOverTheDefaultClip) {
    auto* animation = Make("Car")->AddComponent<Animation>();
    animation->clips.push_back(MakeClip("Idle", WrapMode::Loop, "localPosition.x", AnimationCurve::Constant(0, 1, 1)));
    animation->clips.push_back(MakeClip("Jump", WrapMode::Loop, "localPosition.y", AnimationCurve::Constant(0, 1, 1)));
    animation->clip = "Idle";
    // Play comes before the first step, so the automatic start finds a clip already playing and
    // must leave it alone.
    animation->Play("Jump");
    StepFrames(2);
    EXPECT_TRUE(animation->IsPlaying("Jump"));
    EXPECT_FALSE(animation->IsPlaying("Idle"));
}

TEST_F(AnimationFields, ABadClipInSceneDataIsADataErrorNamingTheField) {
    auto* animation = Make("Car")->AddComponent<Animation>();
    try {
        // The first clip is valid with only a name, so the error has to point at index 1.
        ReadFields(*animation, nlohmann::json::parse(R"({"clips": [
            {"name": "Ini"},
            {"name": "Run", "curves": [{"property": "speed", "keys": []}]}]})"));
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        // The path is built up from "clips" through the clip's index to the curve's index.
        EXPECT_EQ(e.field, "clips[1].curves[0]");
        EXPECT_NE(std::string(e.what()).find("unknown property 'speed'"), std::string::npos) << e.what();
    }
}

}  // namespace
