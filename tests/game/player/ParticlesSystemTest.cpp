/*
 * Drives a ParticlesSystem through its public calls on a bare car and checks which effects are
 * switched on, where they sit and when they go off again. SetUp wires the effect slots and offsets
 * first and then steps one frame, in which the set's start reads the durations and hides what must
 * begin hidden. The tests then enable or disable effects, read the placement at once and step time
 * just short of and just past a duration to catch the hiding. The car stands at x 1 with the
 * effects as its children, so their world and local positions differ in x.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/player/Controller.h"
#include "game/player/ParticlesSystem.h"
#include "tests/support/TrackFixture.h"

namespace {

// Compares axis by axis, so a failure tells which axis is off, with 1e-4 of slack for float sums
// along the parent chain.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A car-like object at x 1 carrying its own effects, each effect a child with a system of
// its own duration; the nitro effect has two flame systems under it.
class ParticlesSystemTest : public testing_support::TrackFixture {
protected:
    void SetUp() override {
        TrackFixture::SetUp();
        car = Make("Car");
        car->transform()->SetPosition({1.0f, 0.0f, 0.0f});
        set = car->AddComponent<ParticlesSystem>();
        // Durations rise by 0.1 in list order: 0.4 for startNitro, 0.5 for nitro, 0.6 for crash
        // and so on up to 1.7 for coinEnemy. A duration read from the wrong effect therefore shows
        // up as a wrong number.
        float duration = 0.4f;
        for (engine::GameObject* ParticlesSystem::*slot :
             {&ParticlesSystem::startNitro, &ParticlesSystem::nitro, &ParticlesSystem::crash,
              &ParticlesSystem::crashSideCar, &ParticlesSystem::crashNitro, &ParticlesSystem::coin,
              &ParticlesSystem::bill, &ParticlesSystem::billFall, &ParticlesSystem::item, &ParticlesSystem::fallRamp,
              &ParticlesSystem::derrapeInicial, &ParticlesSystem::shield, &ParticlesSystem::coinBag,
              &ParticlesSystem::coinEnemy}) {
            set->*slot = Effect(car->transform(), duration);
            duration += 0.1f;
        }
        // The texts hang under their crash effects, so they vanish with the parent while their own
        // active flag stays on.
        set->crashText = Make("CrashText", set->crash->transform());
        set->crashSideCarText = Make("SideCarText", set->crashSideCar->transform());
        // These two are stored in no slot; the set has to find them by searching below the nitro
        // object.
        Effect(set->nitro->transform(), 1.0f);
        Effect(set->nitro->transform(), 1.0f);
        set->crashSidePos = {0.8f, 0.5f, 0.2f};
        set->crashPosText = {0.6f, 1.5f, 0.0f};
        set->crashSideCarPos = {0.9f, 0.4f, -0.3f};
        set->crashSideCarPosText = {0.7f, 1.2f, 0.1f};
        set->crashFrontPos = {0.0f, 0.5f, 1.4f};
        set->crashNitroPos = {0.0f, 0.6f, 1.8f};
        // The item's own height, which EnableItem is expected to keep at 2.5 while it takes x from
        // the picked position.
        set->item->transform()->SetPosition({0.0f, 2.5f, 0.0f});
        // A slot filled after this frame would miss the start's reading and hiding, so new effects
        // belong above it.
        StepFrames(1);
    }
    engine::GameObject* Effect(engine::Transform* parent, float duration) {
        engine::GameObject* effect = Make("Effect", parent);
        effect->AddComponent<engine::ParticleSystem>()->duration = duration;
        return effect;
    }
    // Reads the object's own flag, not its state in the hierarchy, so a child of a hidden parent
    // can still count as shown.
    static bool Shown(const engine::GameObject* effect) { return effect->activeSelf(); }

    engine::GameObject* car = nullptr;
    ParticlesSystem* set = nullptr;
};

TEST_F(ParticlesSystemTest, ItsStartReadsEachTimedDurationHidesTheTimedEffectsAndTheShieldAndSilencesTheNitro) {
    // The first, third and last slots sample the list: 0.4, then 0.4 + 2 * 0.1 = 0.6, and 0.4 + 13
    // * 0.1 = 1.7.
    EXPECT_FLOAT_EQ(set->startNitroDuration, 0.4f);
    EXPECT_FLOAT_EQ(set->crashDuration, 0.6f);
    EXPECT_FLOAT_EQ(set->coinEnemyDuration, 1.7f);
    for (engine::GameObject* hidden : {set->startNitro, set->crash, set->crashSideCar, set->crashNitro, set->coin,
                                       set->bill, set->billFall, set->item, set->fallRamp, set->derrapeInicial,
                                       set->shield, set->coinBag, set->coinEnemy})
        EXPECT_FALSE(Shown(hidden));
    EXPECT_TRUE(Shown(set->nitro)) << "the nitro only loses its emission";
    // The nitro's own system sits at both ends of the list, so a walk over nitroParticles handles
    // it twice; switching emission twice gives the same result.
    ASSERT_EQ(set->nitroParticles.size(), 4u) << "its own, two flames, its own again";
    EXPECT_EQ(set->nitroParticles.front(), set->nitroParticles.back());
    for (const engine::ParticleSystem* system : set->nitroParticles) EXPECT_FALSE(system->emission.enabled);
    EXPECT_FALSE(set->IsNitroActive());
}

// One row of the table below. Member pointers name the effect and its duration field, so a single
// loop can check every row on the same set.
struct TimedCase {
    const char* name;
    engine::GameObject* ParticlesSystem::*effect;
    float ParticlesSystem::*duration;
    std::function<void(ParticlesSystem&)> enable;
    // The world position it should show at, from the picked position (3, 1, 20).
    std::function<glm::vec3(const ParticlesSystem&)> expected;
};

TEST_F(ParticlesSystemTest, EachTimedEffectShowsAtItsPlaceForItsOwnDuration) {
    const glm::vec3 p{3.0f, 1.0f, 20.0f};
    // For effects that show where they already are: the returned function reads the position at
    // the moment it is called.
    const auto unmoved = [](engine::GameObject* ParticlesSystem::*effect) {
        return [effect](const ParticlesSystem& s) { return (s.*effect)->transform()->position(); };
    };
    // The car has no Controller here, so the coin row takes the path off the ramp. Crashes are
    // left to their own tests, which check them in local space.
    const TimedCase cases[] = {
        {"coin", &ParticlesSystem::coin, &ParticlesSystem::coinDuration,
         [p](ParticlesSystem& s) { s.EnableCoin(p); }, [p](const ParticlesSystem& s) { return p + glm::vec3(0, s.coinY, 0); }},
        {"coin bag", &ParticlesSystem::coinBag, &ParticlesSystem::coinBagDuration,
         [p](ParticlesSystem& s) { s.EnableCoinBag(p); },
         [p](const ParticlesSystem& s) { return p + glm::vec3(0, s.coinBagY, 0); }},
        {"bill", &ParticlesSystem::bill, &ParticlesSystem::billDuration, [p](ParticlesSystem& s) { s.EnableBill(p); },
         [p](const ParticlesSystem& s) { return p + glm::vec3(0, s.billY, 0); }},
        {"police coin", &ParticlesSystem::coinEnemy, &ParticlesSystem::coinEnemyDuration,
         [p](ParticlesSystem& s) { s.EnableCoinEnemy(p); }, [p](const ParticlesSystem&) { return p; }},
        {"item keeps its height", &ParticlesSystem::item, &ParticlesSystem::itemDuration,
         [p](ParticlesSystem& s) { s.EnableItem(p); },
         [p](const ParticlesSystem& s) { return glm::vec3(p.x, 2.5f, p.z + s.itemY); }},
        {"start nitro", &ParticlesSystem::startNitro, &ParticlesSystem::startNitroDuration,
         [](ParticlesSystem& s) { s.EnableStartNitro(); }, unmoved(&ParticlesSystem::startNitro)},
        {"bill fall", &ParticlesSystem::billFall, &ParticlesSystem::billFallDuration,
         [](ParticlesSystem& s) { s.EnableBillFall(); }, unmoved(&ParticlesSystem::billFall)},
        {"fall ramp", &ParticlesSystem::fallRamp, &ParticlesSystem::fallRampDuration,
         [](ParticlesSystem& s) { s.EnableFallRamp(); }, unmoved(&ParticlesSystem::fallRamp)},
        {"start skid", &ParticlesSystem::derrapeInicial, &ParticlesSystem::derrapeInicialDuration,
         [](ParticlesSystem& s) { s.EnableDerrapeInicial(); }, unmoved(&ParticlesSystem::derrapeInicial)},
    };
    for (const TimedCase& c : cases) {
        engine::GameObject* effect = set->*c.effect;
        // Must come before c.enable: read afterwards, an unmoved effect would be compared with
        // itself and a shift would go unnoticed.
        const glm::vec3 expected = c.expected(*set);
        c.enable(*set);
        EXPECT_TRUE(Shown(effect)) << c.name;
        ExpectNear(effect->transform()->position(), expected, c.name);
        // Brackets the hiding: the coin with its 0.9 s is checked at 0.85 s, still shown, and at
        // 0.95 s, hidden. The 0.05 s on either side leaves room for the frame steps.
        StepSeconds(set->*c.duration - 0.05f);
        EXPECT_TRUE(Shown(effect)) << c.name << " is hidden early";
        StepSeconds(0.1f);
        EXPECT_FALSE(Shown(effect)) << c.name << " stays shown";
    }
}

TEST_F(ParticlesSystemTest, ACoinOnARampSitsAtTheFixedLocalOffsetOnlyWhenTheCarControllerSaysSo) {
    const glm::vec3 p{3.0f, 1.0f, 20.0f};
    // Added after the set's start has run. No frame passes between the two coins either, so rampIn
    // counts as it stands at the call, and a coin already showing is placed anew.
    auto* controller = car->AddComponent<Controller>();
    controller->rampIn = true;
    set->EnableCoin(p);
    // Compared in local space: on a ramp the picked position plays no part, while off it the coin
    // goes to the pick in world space, raised by coinY.
    ExpectNear(set->coin->transform()->localPosition(), set->coinPosRamp, "on the ramp");
    controller->rampIn = false;
    set->EnableCoin(p);
    ExpectNear(set->coin->transform()->position(), p + glm::vec3(0.0f, set->coinY, 0.0f), "off the ramp");
}

// The sign comes from comparing the obstacle's x with 1: 3 is greater and gives +1, -2 is smaller
// and gives -1, and an equal 1 picks no side.
struct SideCase {
    const char* name;
    float obstacleX;  // the component's own local x is 1
    float sign;       // +1 the positive side, -1 mirrored, 0 unmoved from the previous crash
};

TEST_F(ParticlesSystemTest, ASideCrashPlacesTheEffectAndItsTextByTheObstaclesSideAndLevelMovesNeither) {
    const SideCase cases[] = {{"right", 3.0f, 1.0f}, {"left", -2.0f, -1.0f}, {"level", 1.0f, 0.0f}};
    // Mirrors x alone: with sign -1 the offset (0.8, 0.5, 0.2) becomes (-0.8, 0.5, 0.2).
    const auto place = [](const glm::vec3& v, float sign) { return glm::vec3(v.x * sign, v.y, v.z); };
    for (const bool withCar : {true, false}) {
        engine::GameObject* effect = withCar ? set->crashSideCar : set->crash;
        engine::GameObject* text = withCar ? set->crashSideCarText : set->crashText;
        const glm::vec3 at = withCar ? set->crashSideCarPos : set->crashSidePos;
        const glm::vec3 textAt = withCar ? set->crashSideCarPosText : set->crashPosText;
        // Matches the crash just below, whose x of 5 is greater than 1 and so puts the effect on
        // the positive side.
        float lastSign = 1.0f;
        set->EnableCrash({5.0f, 0.0f, 2.0f}, false, withCar, false);  // a known previous place
        for (const SideCase& c : cases) {
            set->EnableCrash({c.obstacleX, 0.0f, 2.0f}, false, withCar, false);
            // A level crash keeps the last side: coming after the left row, it expects x -0.8
            // again, not 0.8 or 0. The order of the rows therefore matters.
            const float sign = c.sign == 0.0f ? lastSign : c.sign;
            const std::string what = std::string(c.name) + (withCar ? " with a car" : " with an obstacle");
            EXPECT_TRUE(Shown(effect)) << what;
            ExpectNear(effect->transform()->localPosition(), place(at, sign), what);
            ExpectNear(text->transform()->localPosition(), place(textAt, sign), what + ", text");
            lastSign = sign;
        }
    }
}

TEST_F(ParticlesSystemTest, FrontAndNitroCrashesTakeTheirOwnPlaceAndANitroCrashOutranksTheOthers) {
    // The flags after the position are front, with a car, and nitro. An x of 5 would choose the
    // positive side in a side crash, but a front crash has one fixed place.
    set->EnableCrash({5.0f, 0.0f, 2.0f}, true, false, false);
    ExpectNear(set->crash->transform()->localPosition(), set->crashFrontPos, "front");
    // With all three flags set, the front and car cases would apply too if nitro did not take
    // precedence.
    set->EnableCrash({5.0f, 0.0f, 2.0f}, true, true, true);
    EXPECT_TRUE(Shown(set->crashNitro));
    EXPECT_FALSE(Shown(set->crashSideCar)) << "a nitro smash shows only its own effect";
    ExpectNear(set->crashNitro->transform()->localPosition(), set->crashNitroPos, "nitro");
    StepSeconds(set->crashNitroDuration + 0.05f);
    EXPECT_FALSE(Shown(set->crashNitro));
}

TEST_F(ParticlesSystemTest, RestartingOneCrashStopsEveryCrashHidingSoAnotherCrashStaysShown) {
    // On the timeline, this crash would hide at 0.7 s. The obstacle crash, restarted at 0.3 s,
    // hides at 0.3 + 0.6 = 0.9 s. The checks fall at 0.85 s, past the first and short of the
    // second, and at 0.95 s, past both.
    set->EnableCrash({5.0f, 0.0f, 2.0f}, false, true, false);  // the side-car crash and its hiding
    set->EnableCrash({5.0f, 0.0f, 2.0f}, true, false, false);  // the obstacle crash and its hiding
    StepSeconds(0.3f);
    set->EnableCrash({5.0f, 0.0f, 2.0f}, true, false, false);  // shown: every crash hiding stops
    StepSeconds(set->crashDuration - 0.05f);
    // Guards the premise: unless 0.85 lies past the side-car's 0.7, the next check would pass
    // merely because its time is not up.
    ASSERT_GT(0.3f + set->crashDuration - 0.05f, set->crashSideCarDuration);
    EXPECT_TRUE(Shown(set->crashSideCar)) << "its hiding was stopped with the others";
    EXPECT_TRUE(Shown(set->crash)) << "the restart hides a full duration later";
    StepSeconds(0.1f);
    EXPECT_FALSE(Shown(set->crash));
    EXPECT_TRUE(Shown(set->crashSideCar));
}

TEST_F(ParticlesSystemTest, NitroEmitsUntilDisabledAndPausesItsOwnSystem) {
    set->EnableNitro();
    EXPECT_TRUE(set->IsNitroActive());
    for (const engine::ParticleSystem* system : set->nitroParticles) EXPECT_TRUE(system->emission.enabled);
    // Pausing is checked on the system of the nitro object itself; the flames below it are not
    // looked at.
    auto* own = set->nitro->GetComponent<engine::ParticleSystem>();
    set->PauseNitro();
    EXPECT_TRUE(own->isPaused());
    set->ResumeNitro();
    EXPECT_TRUE(own->isPlaying());
    set->DisableNitro();
    EXPECT_FALSE(set->IsNitroActive());
    // Disabling the nitro ends its emission but leaves the object active, unlike DisableAll, which
    // hides it.
    EXPECT_TRUE(Shown(set->nitro));
    set->EnableShield();
    EXPECT_TRUE(Shown(set->shield));
    set->DisableShield();
    EXPECT_FALSE(Shown(set->shield));
}

TEST_F(ParticlesSystemTest, DisableAllHidesEveryEffectButTheCrashTexts) {
    set->EnableNitro();
    set->EnableShield();
    set->EnableCrash({5.0f, 0.0f, 2.0f}, false, false, false);
    set->EnableCoin({0.0f, 0.0f, 5.0f});
    // No frame has passed since the calls above, so the crash and the coin are hidden here well
    // before their own time.
    set->DisableAll();
    for (engine::GameObject* effect : {set->nitro, set->shield, set->crash, set->coin}) EXPECT_FALSE(Shown(effect));
    EXPECT_TRUE(set->crashText->activeSelf()) << "it goes with its crash";
}

TEST_F(ParticlesSystemTest, ASetWithoutEffectsDoesNothingThoughACrashStillTimesItsAbsentEffect) {
    auto* empty = Make("Bare")->AddComponent<ParticlesSystem>();
    // Lets the start run as well with no effect wired, so reading durations and hiding also meet
    // empty slots.
    StepFrames(1);
    empty->EnableNitro();
    empty->PauseNitro();
    empty->ResumeNitro();
    empty->DisableNitro();
    empty->EnableCoin({1.0f, 2.0f, 3.0f});
    empty->EnableItem({1.0f, 2.0f, 3.0f});
    empty->EnableBillFall();
    empty->EnableShield();
    // The first pass is a nitro crash without a car, the second a crash with a car, so both
    // choices meet an absent effect.
    for (const bool nitro : {true, false}) empty->EnableCrash({1.0f, 2.0f, 3.0f}, false, !nitro, nitro);
    // Gives the timers those crashes started some frames to run while there is nothing to hide.
    StepSeconds(0.1f);
    empty->DisableAll();
    EXPECT_FALSE(empty->IsNitroActive());
}

}  // namespace
