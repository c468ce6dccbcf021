/*
 * Checks how a pickup is taken, parked and animated, using one built by MakePickup on its own
 * floor piece. Taking goes through ItemGet, which gives score, sound and timer icon and then parks
 * the pickup; parking either moves the pickup itself or the booster box that holds it. The visuals
 * are three separate motions, a model spin, a halo turn and a halo pulse, each with its own
 * running flag and its own start and reset calls. Tests start them by hand, through a CoinRotation
 * detector, or by letting the car drive up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/TagsAndLayers.h"
#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/Booster.h"
#include "game/track_contents/CoinRotation.h"
#include "game/track_contents/CollectableType.h"
#include "game/ui/BoosterTimerViewController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using K = Item::TypeItem;

// A race of the game scene; each pickup is a magnet-kind pickup on a floor piece 40 ahead
// of the car, with a model, a halo of rest scale 1 and a particle child.
class CollectableTypeTest : public testing_support::GameSceneFixture {
protected:
    // Gives each test a running race, which supplies the player's car, the sounds and the booster
    // icon that the checks read.
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
    }

    // Builds the complete pickup before Enable and the first frame, so that it starts with its
    // model, halo and particle child present. A given parent replaces the floor as the pickup's
    // parent, but the floor is made all the same, and the caller may attach the parent to it
    // afterwards.
    CollectableType* MakePickup(engine::Transform* parent = nullptr) {
        floor = Make("Floor")->transform();
        floor->SetPosition({0.0f, 0.0f, 40.0f});
        engine::GameObject* body = Make("Pickup", parent ? parent : floor);
        body->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        body->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* pickup = body->AddComponent<CollectableType>();
        pickup->itemType = K::ItemMagnet;
        engine::GameObject* shape = Make("Model", body->transform());
        shape->AddComponent<engine::MeshRenderer>();
        pickup->model = shape;
        pickup->back = Make("Back", body->transform());
        effect = Make("Effect", body->transform());
        effect->AddComponent<engine::ParticleSystem>();
        pickup->Enable();
        StepFrames(1);
        return pickup;
    }

    // Both point at what the latest MakePickup call made; a second call in the same test replaces
    // them.
    engine::Transform* floor = nullptr;
    engine::GameObject* effect = nullptr;
};

bool GetItemPlaying() { return SoundManager::Instance()->GetAudioWithName("GetItem")->IsPlaying(); }

// No booster on display is reported as K::Null, so tests can compare kinds without handling a null
// pointer.
Item::TypeItem IconShown() {
    const auto* shown = BoosterTimerViewController::Instance()->currentBooster;
    return shown ? shown->typeItem : K::Null;
}

// Separates the score from the rest of the effect: the tutorial withholds the 100 points but still
// gives sound, icon and parking. A police car, or a pickup whose itemActive is off, gets none of
// it.
TEST_F(CollectableTypeTest, OnlyTheActivePlayersCarGetsTheCommonEffect) {
    struct Case {
        const char* what;
        std::function<Controller*()> car;
        std::function<void(CollectableType&)> prepare;
        float scoreAdded;
        bool effect;  // sound, icon, parking
    };
    const std::vector<Case> cases = {
        {"the player's car", [] { return Run().GetPlayerController(); }, [](CollectableType&) {}, 100.0f, true},
        {"the player's car during the tutorial", [] { return Run().GetPlayerController(); },
         [](CollectableType&) { Run().tutorial = true; }, 0.0f, true},
        {"a random police car", [this] { return Make("Police")->AddComponent<ControllerEnemyRandom>(); },
         [](CollectableType&) {}, 0.0f, false},
        {"the player's car on a pickup switched off", [] { return Run().GetPlayerController(); },
         [](CollectableType& p) { p.itemActive = false; }, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run().tutorial = false;
        CollectableType* pickup = MakePickup();
        Controller* car = c.car();
        c.prepare(*pickup);
        // Sound and icon are cleared because those of the previous case would otherwise be taken
        // for this one's.
        SoundManager::Instance()->Stop("GetItem");
        BoosterTimerViewController::Instance()->ChangeIcon(K::Null);
        // No frame runs between this reading and the check, so the driven distance adds nothing
        // and the difference is the pickup's alone.
        const float before = Race().distance;

        pickup->ItemGet(car);

        EXPECT_FLOAT_EQ(Race().distance - before, c.scoreAdded);
        EXPECT_EQ(GetItemPlaying(), c.effect);
        EXPECT_EQ(IconShown(), c.effect ? K::ItemMagnet : K::Null);
        // Parking takes the pickup off its floor piece as well as moving it, so it no longer
        // follows that piece.
        EXPECT_EQ(pickup->transform()->parent() == nullptr, c.effect);
        EXPECT_EQ(pickup->transform()->position() == PatternSystem::posStart, c.effect);
        EXPECT_EQ(effect->activeSelf(), !c.effect) << "parking switches the effects off";
        EXPECT_TRUE(pickup->gameObject()->activeSelf()) << "parking leaves the pickup active";
        Run().tutorial = false;
    }
}

TEST_F(CollectableTypeTest, APickupInABoosterBoxParksTheWholeBox) {
    engine::GameObject* crate = Make("Box");
    crate->AddComponent<Booster>();
    CollectableType* pickup = MakePickup(crate->transform());
    // Done after MakePickup, because that call creates the floor. Attaching the box gives the test
    // a parent for HideObj to remove.
    crate->transform()->SetParent(floor);
    ASSERT_TRUE(pickup->IsGenericBooster());

    pickup->HideObj();

    EXPECT_EQ(crate->transform()->parent(), nullptr);
    EXPECT_EQ(crate->transform()->position(), PatternSystem::posStart);
    EXPECT_EQ(pickup->transform()->parent(), crate->transform()) << "the pickup stays in its box";
}

// No frame is stepped here, so Enable itself has to collect the particle children, including one
// that is switched off at the time.
TEST_F(CollectableTypeTest, EnableBeforeStartFindsAndSwitchesOnTheEffects) {
    engine::GameObject* body = Make("Fresh");
    auto* pickup = body->AddComponent<CollectableType>();
    engine::GameObject* spark = Make("Spark", body->transform());
    spark->AddComponent<engine::ParticleSystem>();
    spark->SetActive(false);

    pickup->Enable();

    EXPECT_TRUE(spark->activeSelf());
    EXPECT_EQ(pickup->particles.size(), 1u);
}

TEST_F(CollectableTypeTest, AModelThatNeverSpunRestsUpright) {
    CollectableType* pickup = MakePickup();
    pickup->model->transform()->SetRotation(engine::Transform::EulerToQuat({90.0f, 0.0f, 0.0f}));

    StepFrames(1);

    const glm::quat rotation = pickup->model->transform()->rotation();
    // A quaternion and its negative are the same rotation, so w may be 1 or -1. Had the model kept
    // its 90 degree tilt, w would be about 0.707.
    EXPECT_NEAR(std::abs(rotation.w), 1.0f, 1e-6f) << "the all-zero rest rotation is the identity";
}

TEST_F(CollectableTypeTest, TheSpinTurnsTheModelAboutItsUpAxisAndStopsAtRest) {
    CollectableType* pickup = MakePickup();
    const glm::quat rest = engine::Transform::EulerToQuat({0.0f, 30.0f, 0.0f});
    pickup->iniRot = rest;
    // Puts the model on its new rest pose first, so the spin starts from 30 degrees.
    pickup->ItemResetRotate();
    pickup->ItemInitRotate();

    StepSeconds(1.0);

    const glm::vec3 turned = pickup->model->transform()->eulerAngles();
    // At 60 frames a second the spin moves one degree per frame, so the tolerance allows for a
    // frame more or less.
    EXPECT_NEAR(turned.y, 30.0f + 60.0f, 1.5f) << "60 degrees a second";

    pickup->Disable();
    EXPECT_FALSE(pickup->rotatingItem);
    EXPECT_NEAR(glm::dot(pickup->model->transform()->rotation(), rest), 1.0f, 1e-5f);
}

TEST_F(CollectableTypeTest, TheHaloTurnsAboutThePickupsForwardAndStaysWhereItStopped) {
    CollectableType* pickup = MakePickup();
    pickup->transform()->SetRotation(engine::Transform::EulerToQuat({0.0f, 90.0f, 0.0f}));  // forward is +x
    pickup->ItemBackInitRotate();

    StepSeconds(1.0);
    pickup->ItemBackResetRotate();
    // A halo still turning would gain another 2 degrees in these five frames, well outside the
    // tolerance of 0.5.
    StepFrames(5);

    const glm::vec3 haloUp = pickup->back->transform()->up();
    // The axis is horizontal, so the tilt of the halo's up vector equals the angle turned. The
    // clamp keeps rounding from handing acos a value just above 1, which would yield NaN.
    const float degrees = glm::degrees(std::acos(glm::clamp(haloUp.y, -1.0f, 1.0f)));
    EXPECT_NEAR(degrees, 24.0f, 0.5f) << "0.4 x 60 degrees a second";
    EXPECT_NEAR(haloUp.x, 0.0f, 1e-5f) << "about the pickup's forward axis";
}

// Records 2.5 s of heights and then walks through them phase by phase: falling, rising, level,
// falling again. Each phase starts at the index where the one before ended.
TEST_F(CollectableTypeTest, TheHaloShrinksToAThirdGrowsBackHoldsHalfASecondAndShrinksAgain) {
    CollectableType* pickup = MakePickup();
    pickup->ItemBackInitScale();
    std::vector<float> heights;
    for (int frame = 0; frame < 150; ++frame) {
        StepFrames(1);
        heights.push_back(pickup->back->transform()->localScale().y);
    }
    std::size_t lowest = 0;
    while (lowest + 1 < heights.size() && heights[lowest + 1] < heights[lowest]) ++lowest;
    EXPECT_LE(heights[lowest], 1.0f / 3.0f);
    // The pulse may overshoot its target by less than one step, taken as a factor of 1.04: the
    // lowest height lies between about 0.3205 and 0.3333, and the top between 1 and 1.04.
    EXPECT_GT(heights[lowest], 1.0f / 3.0f / 1.04f);
    std::size_t top = lowest;
    while (top + 1 < heights.size() && heights[top + 1] == heights[lowest]) ++top;  // the turn takes a frame
    while (top + 1 < heights.size() && heights[top + 1] > heights[top]) ++top;
    EXPECT_GE(heights[top], 1.0f);
    EXPECT_LT(heights[top], 1.04f);
    std::size_t held = top;
    while (held + 1 < heights.size() && heights[held + 1] == heights[top]) ++held;
    // Half a second is 30 frames; the tolerance allows two either way.
    const double holdSeconds = static_cast<double>(held - top) / 60.0;
    EXPECT_NEAR(holdSeconds, 0.5, 2.0 / 60.0);
    ASSERT_LT(held + 1, heights.size());
    EXPECT_LT(heights[held + 1], heights[top]) << "the pulse starts over";
}

TEST_F(CollectableTypeTest, DisablingMidPulseRestoresTheHaloAndSwitchesChildRenderersOff) {
    CollectableType* pickup = MakePickup();
    pickup->ItemBackInitScale();
    pickup->ItemBackInitRotate();
    StepFrames(10);
    // Makes sure the pulse has really shrunk the halo, or the restored scale below would prove
    // nothing.
    ASSERT_LT(pickup->back->transform()->localScale().y, 1.0f);

    pickup->Disable();

    EXPECT_EQ(pickup->back->transform()->localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(pickup->scalingBack);
    EXPECT_FALSE(pickup->rotatingBack);
    auto* renderer = pickup->model->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(renderer->enabled());
    pickup->Enable();
    EXPECT_TRUE(renderer->enabled());
}

// Parking leaves the pickup active, so its pulse goes on. The height is read after the take, and
// only shrinking in the frames that follow can pass.
TEST_F(CollectableTypeTest, ATakenPickupKeepsPulsingWhileParked) {
    CollectableType* pickup = MakePickup();
    pickup->ItemBackInitScale();
    pickup->ItemGet(Run().GetPlayerController());
    const float before = pickup->back->transform()->localScale().y;
    StepFrames(3);
    EXPECT_LT(pickup->back->transform()->localScale().y, before);
}

// The waits add up: contacts fall at 0, 9.9, 10.1 and 10.2 s. The third starts the visuals, which
// shows that the ten seconds run from the last start and not from the refused contact at 9.9 s;
// the fourth comes just 0.1 s after that new start.
TEST_F(CollectableTypeTest, TheDetectorStartsTheVisualsAtMostOnceEveryTenSeconds) {
    CollectableType* pickup = MakePickup();
    pickup->itemRotate = pickup->itemBackRotate = pickup->itemBackScale = true;
    auto* detector = Make("Detector")->AddComponent<CoinRotation>();
    auto* box = pickup->GetComponent<engine::BoxCollider>();
    struct Case {
        const char* what;
        double wait;  // seconds since the previous contact
        bool starts;
    };
    const std::vector<Case> cases = {
        {"the first contact after loading", 0.0, true},
        {"a contact 9.9 s later", 9.9, false},
        {"a contact 10.1 s after the start", 0.2, true},
        {"a contact right after that", 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepSeconds(c.wait);
        // All three motions are stopped before each contact, so a flag that is on afterwards was
        // set by that contact.
        pickup->ItemBackResetScale();
        pickup->ItemBackResetRotate();
        pickup->rotatingItem = false;

        detector->OnTriggerEnter(box);

        EXPECT_EQ(pickup->rotatingItem, c.starts);
        EXPECT_EQ(pickup->rotatingBack, c.starts);
        EXPECT_EQ(pickup->scalingBack, c.starts);
    }
}

TEST_F(CollectableTypeTest, TheCarsDetectorStartsThePickupsVisualsAboutFortyAhead) {
    CollectableType* pickup = MakePickup();
    pickup->gameObject()->tag = "Item";
    pickup->gameObject()->layer = engine::TagsAndLayers::NameToLayer("Item");
    pickup->itemRotate = true;
    engine::Transform* car = Run().GetPlayerController()->transform();
    // Moves the floor, and the pickup with it, out to 80 ahead, so the car has to drive roughly
    // half that way before its detector reaches the pickup.
    floor->SetPosition({0.0f, 0.0f, car->position().z + 80.0f});

    for (int frame = 0; frame < 600 && !pickup->rotatingItem; ++frame) StepFrames(1);

    ASSERT_TRUE(pickup->rotatingItem);
    const float ahead = pickup->transform()->position().z - car->position().z;
    EXPECT_GT(ahead, 35.0f);
    EXPECT_LT(ahead, 42.0f);
    // A taken pickup would have been detached from its floor, so the unchanged parent shows that
    // only the detector touched it.
    EXPECT_EQ(pickup->transform()->parent(), floor) << "the detector's contact is not the car's";
}

}  // namespace
