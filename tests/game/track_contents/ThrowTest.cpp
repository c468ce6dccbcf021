/*
 * Checks a bin that is knocked away when something runs into it, using a real race and the shipped
 * prefab. The tests knock it through ItemGet, as a touch by the player's car, or through ThrowItem
 * with a direction and a car that may be null. A knock sends the bin itself to the track's parking
 * position and leaves a flying copy in clon, moved either by a scripted arc or by physics. The
 * remaining tests cover the one-second pause between knocks, the sound, and what a touch must
 * leave alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/Throw.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

// A race of the game scene; shipped bins placed on the player's lane ahead of the car.
class ThrowTest : public testing_support::GameSceneFixture {
protected:
    // The player's controller is fetched last, once the race it belongs to has been started.
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        player = Run().GetPlayerController();
    }
    // Started far ahead, then put `ahead` of the car, whose box ends 1.75 before its centre.
    Throw* PlaceBin(float ahead, float x = 0.0f) {
        engine::GameObject* bin = engine::Instantiate(engine::PrefabRef("prefabs/track/items/Throw.json").Get(),
                                                      {0.0f, 0.0f, 5000.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // One frame passes while the bin is far from everything, so it can start up without being
        // touched.
        StepFrames(1);
        auto* made = bin->GetComponent<Throw>();
        made->Enable();
        // Read after that frame, so the distance is measured from where the car is now.
        const glm::vec3 at = player->transform()->position();
        bin->transform()->SetPosition({at.x + x, at.y, at.z + ahead});
        return made;
    }
    // Puts a car of the given type straight ahead of the player, with its trigger box added before
    // the car component.
    template <class Car> Car* MakePolice(float ahead) {
        engine::GameObject* body = Make("Police");
        body->transform()->SetPosition(player->transform()->position() + glm::vec3(0.0f, 0.0f, ahead));
        auto* box = body->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.5f, 1.3f, 3.5f};
        return body->AddComponent<Car>();
    }
    static bool Sounded() { return SoundManager::Instance()->GetAudioWithName("HitThrowObj")->IsPlaying(); }
    static void Hush() { SoundManager::Instance()->Stop("HitThrowObj"); }
    // True once the bin itself has been parked; the copy's position plays no part.
    static bool Knocked(const Throw& bin) { return bin.transform()->position() == PatternSystem::posStart; }
    // Needs a copy in clon, so call it only after a knock. A copy without a rigid body counts as
    // scripted.
    static bool FliesByPhysics(const Throw& bin) {
        const auto* body = bin.clon->GetComponent<engine::Rigidbody>();
        return body && !body->isKinematic && body->useGravity;
    }

    Controller* player = nullptr;
};

TEST_F(ThrowTest, ACarCentredOnItSendsItLeftOrRightByADraw) {
    for (const std::uint32_t draw : {0u, 1u}) {
        SCOPED_TRACE(draw);
        Throw* bin = PlaceBin(3.0f);
        testing_support::ScriptedRandom random;
        // A draw of 0 sends the bin towards +x and 1 towards -x; the pending count below proves
        // that the draw was used.
        random.Int(draw);
        bin->ItemGet(player);
        ASSERT_TRUE(Knocked(*bin));
        EXPECT_EQ(random.pending(), 0u);
        // The direction is (0.1, 0.85, 1) made unit length. Its length is about 1.316, so x comes
        // to about 0.076 either way.
        const float expected = 0.1f / glm::length(glm::vec3(0.1f, 0.85f, 1.0f));
        EXPECT_NEAR(bin->throwDir.x, draw == 0 ? expected : -expected, 1e-6f);
        EXPECT_FALSE(FliesByPhysics(*bin)) << "the player's car knocks it on the scripted arc";
        EXPECT_NEAR(bin->throwMag, 10.0f / 80.0f, 1e-6f);
        EXPECT_EQ(bin->throwTorque, -10.0f);
    }
}

TEST_F(ThrowTest, OnlyAPoliceCarClosingInOrNoCarThrowsItByPhysics) {
    struct Case {
        const char* what;
        // A function rather than a pointer, so that each police car is made only when its own case
        // runs.
        std::function<Controller*()> knocker;
        bool physics;
    };
    const std::vector<Case> cases = {
        {"a random police car closing in", [this] { return MakePolice<ControllerEnemyRandom>(3.0f); }, true},
        {"a random police car that is not",
         [this] {
             auto* car = MakePolice<ControllerEnemyRandom>(3.0f);
             // The only difference from the case above, so this flag alone decides between physics
             // and the scripted arc.
             car->reachingPlayer = false;
             return car;
         },
         false},
        {"the chasing police car", [this] { return MakePolice<ControllerEnemyFollow>(3.0f); }, false},
        {"the player's car", [this] { return player; }, false},
        {"a moving obstacle: no car", [] { return nullptr; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Throw* bin = PlaceBin(5.0f, 0.4f);
        // The car is made after PlaceBin has run its frame, so nothing moves between its creation
        // and the knock.
        bin->ThrowItem({0.5f, 0.0f, 1.0f}, c.knocker());
        ASSERT_TRUE(Knocked(*bin));
        ASSERT_TRUE(bin->clon);
        EXPECT_EQ(FliesByPhysics(*bin), c.physics);
        if (c.physics) {
            // The physics copy has a Throw component because the whole bin was copied; the
            // scripted copy is made from the model part alone and has none.
            EXPECT_EQ(bin->clon->GetComponent<Throw>()->throwTime, bin->throwTime) << "the whole object's copy";
        } else {
            EXPECT_EQ(bin->clon->GetComponent<Throw>(), nullptr) << "only the look flies";
        }
    }
}

TEST_F(ThrowTest, ATouchWithinASecondOfTheKnockIsIgnored) {
    Throw* bin = PlaceBin(3.0f, 0.3f);
    bin->ItemGet(player);
    const float knockedAt = bin->throwTime;
    engine::GameObject* copy = bin->clon.get();
    // The second touch comes 0.9 seconds after the knock and changes neither the time nor the
    // copy; the third comes at about 1.1 seconds and counts.
    StepSeconds(0.9);
    bin->ItemGet(player);
    EXPECT_EQ(bin->throwTime, knockedAt);
    EXPECT_EQ(bin->clon.get(), copy);
    StepSeconds(0.2);
    bin->ItemGet(player);
    EXPECT_GT(bin->throwTime, knockedAt) << "past a second it is knocked again";
}

TEST_F(ThrowTest, ATouchTakesNoLifeShieldOrCredit) {
    Throw* bin = PlaceBin(3.0f);
    // Everything a harmful hit could use up is set to a value that would visibly change: life can
    // be lost, and the shield is on with one hit left.
    Race().ageless = false;
    Race().life = 1.0f;
    Race().sideHit = 2.0f;
    player->isShield = true;
    Run().raceShieldHits = 1;
    bin->ItemGet(player);
    EXPECT_TRUE(Knocked(*bin));
    EXPECT_EQ(Race().life, 1.0f);
    EXPECT_EQ(Race().sideHit, 2.0f);
    EXPECT_EQ(Run().raceShieldHits, 1);
    EXPECT_FALSE(player->sideHit);
}

TEST_F(ThrowTest, TheKnockSoundsForThePlayerAnywhereAndForOthersStrictlyWithinHearing) {
    struct Case {
        const char* what;
        float ahead;
        bool byPlayer;
        bool heard;
    };
    // Hearing ends just below 20, so 19.9 sounds and 20 does not, while the player's own knock is
    // heard even at 25.
    for (const Case& c : {Case{"no car, 19.9 from the player", 19.9f, false, true},
                          Case{"no car, 20 from the player", 20.0f, false, false},
                          Case{"the player's car, 25 away", 25.0f, true, true}}) {
        SCOPED_TRACE(c.what);
        Throw* bin = PlaceBin(c.ahead);
        // Silences what the case before may have left playing. No frame runs between placing the
        // bin and the knock, so the distance stays exact.
        Hush();
        bin->ThrowItem({0.5f, 0.0f, 1.0f}, c.byPlayer ? player : nullptr);
        EXPECT_EQ(Sounded(), c.heard);
    }
}

TEST_F(ThrowTest, WithoutAPlayerCarOnlyThePlayersOwnKnockCouldSound) {
    Throw* bin = PlaceBin(1.0f);
    // Cleared only after PlaceBin, whose frame still runs with the player in place. The bin is
    // well within hearing, so the silence comes from having no car to measure from.
    Run().player = nullptr;
    Hush();
    bin->ThrowItem({0.5f, 0.0f, 1.0f}, nullptr);
    EXPECT_TRUE(Knocked(*bin));
    EXPECT_FALSE(Sounded());
}

TEST_F(ThrowTest, StaysOffTheActiveObstacleList) {
    // The race may already hold obstacles, so the size is compared with the one before the bin was
    // enabled.
    const std::size_t before = PatternSystem::Instance()->GetActiveObstacles().size();
    PlaceBin(10.0f);
    EXPECT_EQ(PatternSystem::Instance()->GetActiveObstacles().size(), before);
}

}  // namespace
