/*
 * Runs ParticleSystem in stepped scene time and checks particle counts, positions, play state,
 * random numbers and load errors. MakeSystem gives a system that is kept still and emits nothing
 * by rate, so a test sets the fields it is about and can work out the result by hand. Tests that
 * time a burst call Stop and Play after setting the fields, because the system is already in the
 * scene by then. Time moves when a test calls StepSeconds or StepFrames, while Emit adds particles
 * at once. The last test goes through the loader and looks at the DataError it throws.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/data/DataError.h"
#include "tests/engine/render/EffectsTestScene.h"

namespace {

using engine::ParticleBurst;
using engine::ParticleSystem;

class ParticleSystemTest : public render_tests::EffectsTestScene {
protected:
    // A system that sits still: no speed, no shape spread, long lives, no rate unless given.
    ParticleSystem* MakeSystem(const std::string& name = "Effect", engine::Transform* parent = nullptr) {
        // The component is added before its fields are set, so anything it does on being added
        // sees the defaults and not the values below. Some tests count particles without calling
        // Play, so they rely on the system playing by itself once it is in the scene.
        engine::GameObject* go = Make(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->startSpeed = 0.0f;
        // Ten seconds outlasts the runs that keep this value, so in those the particle count
        // equals the number emitted.
        ps->startLifetime = 10.0f;
        ps->shape.shapeType = engine::ParticleShape::Type::Point;
        ps->emission.rateOverTime = 0.0f;
        ps->duration = 10.0f;
        return ps;
    }
};

// One emission setup and the number of particles it must have after the given seconds.
struct CountCase {
    const char* name;
    float rate;
    // A burst reads as time, count, cycles and interval: {0.0f, 5, 3, 0.1f} fires 5 particles at
    // 0, 0.1 and 0.2 seconds.
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    double seconds;
    int expected;
};

TEST_F(ParticleSystemTest, RateAndBurstsEmitTheirCountsUnderTheCap) {
    // After 0.15 seconds the cycles at 0 and 0.1 are due but the one at 0.2 is not, which gives 2
    // * 5 = 10. A rate of 10 over one second plus a burst of 7 gives 17. Two cycles of 40 would
    // make 80, so the second is cut short at the cap of 50.
    const CountCase cases[] = {
        {"rate over one second", 10.0f, {}, 1000, 1.0, 10},
        {"rate over half a second", 30.0f, {}, 1000, 0.5, 15},
        {"one burst at the start", 0.0f, {{0.0f, 30, 1, 0.01f}}, 1000, 0.1, 30},
        {"a later burst has not come yet", 0.0f, {{0.5f, 30, 1, 0.01f}}, 1000, 0.4, 0},
        {"three cycles of a burst", 0.0f, {{0.0f, 5, 3, 0.1f}}, 1000, 0.5, 15},
        {"only the cycles already due", 0.0f, {{0.0f, 5, 3, 0.1f}}, 1000, 0.15, 10},
        {"rate and burst add up", 10.0f, {{0.2f, 7, 1, 0.01f}}, 1000, 1.0, 17},
        {"the cap holds the rate", 1000.0f, {}, 50, 1.0, 50},
        {"the cap holds a burst", 0.0f, {{0.0f, 40, 2, 0.1f}}, 50, 0.5, 50},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = MakeSystem();
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        ps->maxParticles = c.maxParticles;
        // The run starts over once the fields are set, so a burst at time 0 falls inside it and
        // earlier particles are not counted.
        ps->Clear();
        ps->Stop();
        ps->Play();
        StepSeconds(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected);
        // The cases share one scene, so a finished system is switched off before the next one is
        // stepped.
        ps->gameObject()->SetActive(false);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeAndAFinishedSystemStops) {
    ParticleSystem* ps = MakeSystem();
    ps->loop = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.5f;
    ps->emission.bursts = {{0.0f, 10, 1, 0.01f}};
    ps->Stop();
    ps->Clear();
    ps->Play();
    // Emission ended at 0.2 seconds, but the particles born at the start live until 0.5. The
    // system must count as playing while they are alive, and stop by itself once they are gone at
    // 0.55.
    StepSeconds(0.45);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isPlaying());
    StepSeconds(0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemFiresItsBurstEveryCycle) {
    // The loop flag is left alone, so this test also relies on looping being the default.
    ParticleSystem* ps = MakeSystem();
    ps->duration = 0.5f;
    ps->emission.bursts = {{0.0f, 4, 1, 0.01f}};
    ps->Stop();
    ps->Play();
    StepSeconds(1.2);  // cycles start at 0, 0.5 and 1.0
    // Three cycles of 4 make 12. The ten second lifetime spans the cycles, so particles from the
    // first are still there in the third.
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMoveWhileLocalOnesFollow) {
    ParticleSystem* world = MakeSystem("World");
    world->simulationSpace = ParticleSystem::SimulationSpace::World;
    ParticleSystem* local = MakeSystem("Local");
    // With no speed and a point shape the particle is born exactly on the emitter, at x = 1, so a
    // later difference in x comes from the move alone.
    for (ParticleSystem* ps : {world, local}) {
        ps->transform()->SetPosition({1.0f, 2.0f, 3.0f});
        ps->Clear();
        ps->Emit(1);
    }
    for (ParticleSystem* ps : {world, local}) ps->transform()->SetPosition({6.0f, 2.0f, 3.0f});
    StepFrames(1);
    // WorldPosition gives world coordinates in either space, which lets both systems be checked
    // the same way: the world particle stays at x = 1 and the local one is carried to x = 6.
    EXPECT_NEAR(world->WorldPosition(world->particles()[0]).x, 1.0f, 1e-4f);
    EXPECT_NEAR(local->WorldPosition(local->particles()[0]).x, 6.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesFlyAlongTheEmittersFacingAtBirth) {
    ParticleSystem* ps = MakeSystem();
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape.shapeType = engine::ParticleShape::Type::Box;  // aims along +z
    // A box of no size puts the particle on the emitter's origin but keeps the box's direction, so
    // the path depends on the rotation alone.
    ps->shape.boxSize = glm::vec3(0.0f);
    ps->startSpeed = 6.0f;
    ps->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // forward now points down
    ps->Clear();
    ps->Emit(1);
    // Turning the emitter back after the birth shows that the direction was fixed when the
    // particle was emitted. If the current facing were used, the particle would move along z.
    ps->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    StepSeconds(0.5);
    const glm::vec3 p = ps->WorldPosition(ps->particles()[0]);
    // 6 units a second for half a second is 3 units down. The tolerance leaves room for how the
    // motion falls into frames.
    EXPECT_NEAR(p.y, -3.0f, 0.15f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesButKeepsTheLivingAndPlaying) {
    ParticleSystem* ps = MakeSystem();
    ps->emission.rateOverTime = 20.0f;
    ps->startLifetime = 1.0f;
    StepSeconds(0.5);
    ASSERT_EQ(ps->particleCount(), 10);
    ps->emission.enabled = false;
    StepSeconds(0.3);
    // The oldest particle is at most 0.8 seconds old here, below its lifetime of 1, so a lower
    // count would mean that switching emission off had removed particles.
    EXPECT_EQ(ps->particleCount(), 10);
    StepSeconds(1.0);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    ps->emission.enabled = true;
    StepSeconds(0.5);
    // The 1.3 seconds without emission are not made up for: 20 a second over the last half second
    // gives 10, where a backlog would add 26 more.
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, PauseStopAndClearReachChildrenUnlessAskedNot) {
    ParticleSystem* parent = MakeSystem("Parent");
    ParticleSystem* child = MakeSystem("Child", parent->transform());
    for (ParticleSystem* ps : {parent, child}) {
        ps->emission.rateOverTime = 10.0f;
        ps->startLifetime = 0.8f;
    }
    StepSeconds(0.5);
    ASSERT_EQ(child->particleCount(), 5);

    parent->Pause();
    // Two seconds is well beyond the 0.8 second lifetime, so particles that aged during the pause
    // would be gone.
    StepSeconds(2.0);
    EXPECT_TRUE(child->isPaused());
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 5);  // frozen, not aged

    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // No time is stepped between Play and Stop, so nothing new is emitted and the child still has
    // its first 5 particles.
    parent->Stop();
    EXPECT_FALSE(child->isPlaying());
    StepSeconds(0.2);
    EXPECT_EQ(child->particleCount(), 5);  // stopping lets them live on
    // By now the particles have aged at least 1 second outside the pause, which is past their 0.8.
    StepSeconds(0.8);
    EXPECT_EQ(child->particleCount(), 0);

    parent->Play();
    StepSeconds(0.5);
    // Passing false limits the call to the parent's own particles. The call without an argument
    // further down reaches the child as well.
    parent->Clear(false);
    EXPECT_EQ(parent->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 5);
    parent->Clear();
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivationClearsAndReactivationPlaysAgainFromTheStart) {
    ParticleSystem* ps = MakeSystem();
    ps->loop = false;
    ps->emission.bursts = {{0.0f, 8, 1, 0.01f}};
    ps->Stop();
    ps->Play();
    StepFrames(2);
    ASSERT_EQ(ps->particleCount(), 8);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // The burst at time 0 tells a restart from a resume: a resumed run would already be past it
    // and show 0, and particles that had been kept would make 16.
    StepFrames(1);
    EXPECT_EQ(ps->particleCount(), 8);

    // Without playOnAwake, switching the object on again must leave the system stopped and empty.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    StepFrames(1);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EffectsLeaveTheSharedRandomSequenceUntouched) {
    auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 5; ++i) out.push_back(engine::Random::value());
        return out;
    };
    engine::Random::InitState(42);
    const std::vector<float> alone = draws();

    ParticleSystem* ps = MakeSystem();
    // The sphere shape and the ranges for speed and size give the system plenty of values to pick
    // at random.
    ps->shape.shapeType = engine::ParticleShape::Type::Sphere;
    ps->startSpeed = engine::MinMaxValue(1.0f, 4.0f);
    ps->startSize = engine::MinMaxValue(0.1f, 0.5f);
    ps->emission.rateOverTime = 200.0f;
    // The sequence goes back to the same seed just before the simulation. If the system drew even
    // one number from engine::Random, the five draws afterwards would be shifted and differ from
    // those taken alone.
    engine::Random::InitState(42);
    StepSeconds(0.5);
    // About 100 particles are expected, and this guard keeps the test from passing because nothing
    // was emitted.
    ASSERT_GT(ps->particleCount(), 50);
    EXPECT_EQ(draws(), alone);
}

TEST_F(ParticleSystemTest, SameSeedScattersTheSameWay) {
    auto firstPositions = [this](const std::string& name) {
        ParticleSystem* ps = MakeSystem(name);
        ps->randomSeed = 7;
        // Awake is called by hand because the component was added before randomSeed could be set,
        // and the seed has to be taken up before Emit.
        ps->Awake();
        ps->shape.shapeType = engine::ParticleShape::Type::Sphere;
        ps->Clear();
        ps->Emit(3);
        std::vector<glm::vec3> out;
        for (const engine::Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    EXPECT_EQ(firstPositions("A"), firstPositions("B"));
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheirCurvesOverALife) {
    ParticleSystem* ps = MakeSystem();
    ps->startLifetime = 2.0f;
    ps->startSize = 2.0f;
    ps->startColor = {1.0f, 0.5f, 0.0f, 1.0f};
    ps->sizeOverLifetime = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps->colorOverLifetime = engine::ColorGradient({{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}});
    ps->Clear();
    ps->Emit(1);
    StepSeconds(0.5);
    const engine::Particle& p = ps->particles()[0];
    // Half a second of a two second life is a quarter of the way. The falling curve gives 0.75
    // there, so the size is 2 * 0.75 = 1.5, and the gradient's alpha is 0.75 too. Green stays at
    // 0.5 because the gradient's 1 is multiplied with the start colour.
    EXPECT_NEAR(ps->SizeOf(p), 1.5f, 0.05f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.75f, 0.02f);
    EXPECT_FLOAT_EQ(ps->ColorOf(p).g, 0.5f);
}

// A piece of JSON placed inside a ParticleSystem component, and the field path the error must
// contain.
struct BadField {
    const char* fields;
    const char* field;
};

TEST_F(ParticleSystemTest, LoadingRefusesNegativeLivesRatesAndBurstsOverTheCap) {
    // In the burst case the first count of 5 fits under the cap of 20 and the second of 21 does
    // not, so the path must carry the index 1, counted from 0.
    const BadField cases[] = {
        {R"("startLifetime": -1)", "startLifetime"},
        {R"("startLifetime": [0.5, -2])", "startLifetime"},
        {R"("emission": {"rateOverTime": -3})", "emission.rateOverTime"},
        {R"("maxParticles": 20, "emission": {"bursts": [{"count": 5}, {"count": 21}]})", "emission.bursts[1].count"},
        {R"("duration": 0)", "duration"},
        {R"("shape": {"shapeType": "Torus"})", "shape.shapeType"},
    };
    for (const BadField& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            Build(std::string(R"({"name": "Fx", "components": [{"type": "ParticleSystem", )") + c.fields + "}]}");
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            // The path is searched for as a part of the field, so the loader may put the place of
            // the component in front of it.
            EXPECT_NE(e.field.find(c.field), std::string::npos) << e.what();
            EXPECT_EQ(e.file, "prefabs/Test.json");
        }
    }
}

}  // namespace
