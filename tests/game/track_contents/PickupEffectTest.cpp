/*
 * Checks what the player's car gains from a pickup: score, bucks, sounds, timer icon, mission
 * progress and pop-up. The fixture starts a race and fetches the car, MakePickup builds a live
 * pickup ahead of it, and a test passes that pickup to the car's GetItem, or calls the pickup's
 * own ItemGet, and compares the race state before and after. Pickups are taken by direct call, not
 * by driving into them. The race state lives in objects shared by the cases of a table, so the
 * order of resetting, building and measuring matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"
#include "game/track_contents/AbracadabraBooster.h"
#include "game/track_contents/Bill.h"
#include "game/track_contents/BillMultiply.h"
#include "game/track_contents/Collect.h"
#include "game/track_contents/MagicBox.h"
#include "game/track_contents/MagnetItem.h"
#include "game/track_contents/MissionItem.h"
#include "game/track_contents/ScoreMultiplier.h"
#include "game/ui/BoosterTimerViewController.h"
#include "tests/support/AnalyticsLog.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using K = Item::TypeItem;

// A race of the game scene with the tutorial done; each pickup is placed 30 ahead of the car,
// started and switched on, with a daily mission holding symbol 4 and a collect mission of 5.
class PickupEffectTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        car = Run().GetPlayerController();
        DailyMission& daily = *DailyMission::instance;
        daily.symbol2 = "4";
        daily.symbolDone2 = false;
        // The largest 64-bit time keeps the daily mission from running out, whatever the clock
        // reads.
        daily.missionTimeOut = std::numeric_limits<std::int64_t>::max();
        CollectMission& collect = *CollectMission::instance;
        collect.missions = {CollectMission::Mission{5, {}}};
        collect.currentMission = 0;
        collect.currentAmount = 0;
    }

    // The value and duration are set before the frame is stepped, because a component may settle
    // its kind from them when it starts, as ScoreMultiplier does. A caller that changes a field
    // afterwards does so on a pickup that has already started.
    template <class T> T* MakePickup(int effectValue = 2, float duration = 10.0f) {
        engine::GameObject* body = Make("Pickup");
        body->transform()->SetPosition(car->transform()->position() + glm::vec3(0.0f, 0.7f, 30.0f));
        body->AddComponent<engine::BoxCollider>()->isTrigger = true;
        T* pickup = body->AddComponent<T>();
        pickup->itemEffectValue = effectValue;
        pickup->duration = duration;
        StepFrames(1);
        // The qualified call skips virtual dispatch, so a kind's own Enable, with its random draw
        // and minimum gap, cannot refuse to show the pickup.
        pickup->CollectableType::Enable();
        return pickup;
    }
    static bool Playing(const char* clip) { return SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying(); }
    // Covers the clips the tables look at; a clip heard afterwards was started by the pickup under
    // test and not by an earlier one.
    static void StopSounds() {
        for (const char* clip : {"GetItem", "GetBill", "ThemeCollectable"}) SoundManager::Instance()->Stop(clip);
    }
    // Having no current timer element is mapped to K::Null, so a table can state "no icon" as an
    // ordinary expected value.
    static K IconShown() {
        const auto* shown = BoosterTimerViewController::Instance()->currentBooster;
        return shown ? shown->typeItem : K::Null;
    }

    Controller* car = nullptr;
};

// Runs one table over the kinds: common checks of score, bucks, sound, icon and parking come
// first, then the case's own check, which may step time because nothing is measured after it.
TEST_F(PickupEffectTest, EachKindGivesItsOwnEffectToThePlayersCar) {
    struct Case {
        const char* what;
        std::function<CollectableType*()> make;
        // Measured on the race's distance, which is where the pickup bonus lands.
        float scoreAdded;
        int billsAdded;
        const char* sound;
        K icon;  // Null: the kind shows no timer element
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"a bill of value 1 under a bill factor of 3",
         [this] {
             // The factor is set by hand with no multiplier running, so no timer would end it; the
             // case's check puts it back to 1. With a value of 1 the bill gives 1 x 3 = 3 bucks.
             Run().billMultiplyValue = 3;
             auto* bill = MakePickup<Bill>();
             bill->value = 1;
             return bill;
         },
         0.0f, 3, "GetBill", K::Null, [] { Run().billMultiplyValue = 1; }},
        {"a bill multiplier of 2 for 10 s",
         [this] { return MakePickup<BillMultiply>(2); }, 200.0f, 0, "GetItem", K::ItemBillMultiply,
         [this] {
             EXPECT_EQ(Run().billMultiplyValue, 2);
             EXPECT_FLOAT_EQ(Run().billOdds, 100.0f) << "every bill passes its odds meanwhile";
             EXPECT_TRUE(car->isBillMultiply);
             // 10.1 s is just past the duration of 10, so the factor and the odds must both have
             // gone back by then.
             StepSeconds(10.1);
             EXPECT_EQ(Run().billMultiplyValue, 1);
             EXPECT_FLOAT_EQ(Run().billOdds, 50.0f) << "back at the scene's odds";
         }},
        // The second bonus comes once the factor is on: 100 + 5 x 100.
        {"a score multiplier of 5 for 10 s",
         [this] { return MakePickup<ScoreMultiplier>(5); }, 600.0f, 0, "GetItem", K::ItemMultiplyX5,
         [this] {
             // This multiplier is left running at the end of the case. StopItems at the top of the
             // loop must end it, or the bonuses of the next case would be scaled too.
             EXPECT_EQ(Race().multiplyValue, 5);
             EXPECT_TRUE(car->IsMultiplyActive());
             // No frame is stepped between GetItem and this check, so the timer must still hold
             // nearly its full 10 s.
             EXPECT_NEAR(car->scoreMultiplyTime, 10.0f, 0.02f);
         }},
        {"a magnet for 10 s", [this] { return MakePickup<MagnetItem>(); }, 200.0f, 0, "GetItem", K::ItemMagnet,
         [this] {
             EXPECT_NEAR(car->magnetTime, 10.0f, 0.02f);
             EXPECT_TRUE(car->magnet->activeSelf());
         }},
        {"a magic box", [this] { return MakePickup<MagicBox>(); }, 0.0f, 0, "GetItem", K::Null,
         [] { EXPECT_EQ(Run().magicBoxCount, 1); }},
        {"the symbol 4 of the daily mission", [this] { return MakePickup<MissionItem>(4); }, 0.0f, 0, "GetItem",
         K::Null, [] { EXPECT_TRUE(DailyMission::instance->IsSymbolCompleted("4")); }},
        {"a theme collectable", [this] { return MakePickup<Collect>(); }, 0.0f, 0, "ThemeCollectable", K::Null,
         [] {
             // This kind starts two clips: the table checks ThemeCollectable, and GetItem is
             // checked here.
             EXPECT_EQ(CollectMission::instance->currentAmount, 1);
             EXPECT_TRUE(Playing("GetItem"));
         }},
        {"a pickup with the common effect only", [this] {
             auto* pickup = MakePickup<AbracadabraBooster>();
             // Assigned after the start, and the icon expected is the one for this kind. The score
             // is 100, a single bonus, where the timed power-ups above earn two.
             pickup->itemType = K::ItemShield;
             return pickup;
         },
         100.0f, 0, "GetItem", K::ItemShield, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->StopItems();  // the power-ups of the case before end in the next step
        StepFrames(1);
        CollectableType* pickup = c.make();
        StopSounds();
        BoosterTimerViewController::Instance()->ChangeIcon(K::Null);
        // Read only after the pickup is built, since building steps a frame in which the car can
        // drive on. No frame passes between here and GetItem, so the differences come from the
        // pickup alone.
        const float score = Race().distance;
        const int bills = Race().bill;

        car->GetItem(pickup);

        EXPECT_FLOAT_EQ(Race().distance - score, c.scoreAdded);
        EXPECT_EQ(Race().bill - bills, c.billsAdded);
        EXPECT_TRUE(Playing(c.sound));
        EXPECT_EQ(IconShown(), c.icon);
        EXPECT_EQ(pickup->transform()->position(), PatternSystem::posStart) << "taken pickups are parked";
        EXPECT_TRUE(pickup->IsItemActive()) << "and stay switched on until their floor is cleared";
        c.check();
    }
}

// The balance reported is the saved bucks plus those of the race: 40 saved + 2 already in the race
// + 1 x 3 from this bill = 45. The "+3" is the bill's share after the factor.
TEST_F(PickupEffectTest, ABillReportsTheBucksTheRunAddsAndTheBalanceAfterIt) {
    GameData::SaveBill(40);
    Run().billMultiplyValue = 3;
    Race().bill = 2;
    Bill* bill = MakePickup<Bill>();
    bill->value = 1;
    // Opened after the pickup is built, so events logged while setting up stay out. The whole list
    // is compared, which means a second event would fail the test as well.
    testing_support::LogCapture log;

    car->GetItem(bill);

    const std::vector<testing_support::AnalyticsEvent> expected = {{"BucksBalanceChange", "Gameplay+3", "45"}};
    EXPECT_EQ(testing_support::AnalyticsEventsIn(log), expected);
}

// The pop-up is checked through the text it writes to the log, not through a UI object.
TEST_F(PickupEffectTest, AMagicBoxPopsUpItsNameInTheScoreColour) {
    MagicBox* box = MakePickup<MagicBox>();
    testing_support::LogCapture log;

    car->GetItem(box);

    EXPECT_TRUE(log.Contains("pop-up 'MAGIC BOX' in the score colour")) << log.Text();
}

// Tries each kind twice, once with a police car as the taker and once with the pickup's active
// flag cleared. State is not reset between passes, so an effect that slipped through would also
// fail the passes after it.
TEST_F(PickupEffectTest, APoliceCarOrAPickupSwitchedOffChangesNothing) {
    struct Case {
        const char* what;
        std::function<CollectableType*()> make;
    };
    const std::vector<Case> cases = {
        {"bill", [this] { return MakePickup<Bill>(); }},
        {"bill multiplier", [this] { return MakePickup<BillMultiply>(); }},
        {"score multiplier", [this] { return MakePickup<ScoreMultiplier>(); }},
        {"magnet", [this] { return MakePickup<MagnetItem>(); }},
        {"magic box", [this] { return MakePickup<MagicBox>(); }},
        {"mission symbol", [this] { return MakePickup<MissionItem>(4); }},
        {"collectable", [this] { return MakePickup<Collect>(); }},
    };
    Controller* police = Make("Police")->AddComponent<ControllerEnemyRandom>();
    for (const Case& c : cases) {
        for (const bool byPolice : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (byPolice ? " under a police car" : " switched off"));
            CollectableType* pickup = c.make();
            // Clears only the flag; the object stays where it was placed, so a changed position
            // can only mean that the pickup was taken.
            if (!byPolice) pickup->itemActive = false;
            const glm::vec3 placed = pickup->transform()->position();
            StopSounds();
            const float score = Race().distance;
            const int bills = Race().bill;

            // Calls the pickup directly, because the taker is what varies here.
            pickup->ItemGet(byPolice ? police : car);

            EXPECT_EQ(pickup->transform()->position(), placed);
            EXPECT_FLOAT_EQ(Race().distance, score);
            EXPECT_EQ(Race().bill, bills);
            EXPECT_EQ(Run().magicBoxCount, 0);
            EXPECT_EQ(Run().billMultiplyValue, 1);
            EXPECT_EQ(CollectMission::instance->currentAmount, 0);
            EXPECT_FALSE(DailyMission::instance->IsSymbolCompleted("4"));
            EXPECT_FALSE(Playing("GetItem") || Playing("GetBill"));
        }
    }
}

// A factor of 2, 5 or 10 selects the matching kind, while another factor leaves the kind set
// beforehand: 3 on a template of ItemMultiplyX10 stays ItemMultiplyX10.
TEST_F(PickupEffectTest, MultipliersWithAnotherFactorKeepTheirTemplatesKind) {
    struct Case {
        int factor;
        K templateKind;
        K kind;
    };
    // In the first three cases the template's kind differs from the expected one, so they pass
    // only if the kind was really replaced.
    for (const Case& c : {Case{2, K::ItemMultiplyX10, K::ItemMultiplyX2}, Case{5, K::ItemMultiplyX2, K::ItemMultiplyX5},
                          Case{10, K::ItemMultiplyX2, K::ItemMultiplyX10}, Case{3, K::ItemMultiplyX10, K::ItemMultiplyX10}}) {
        SCOPED_TRACE(c.factor);
        engine::GameObject* body = Make("Score");
        auto* pickup = body->AddComponent<ScoreMultiplier>();
        pickup->itemType = c.templateKind;
        pickup->itemEffectValue = c.factor;
        // The kind is settled during this frame, so both fields have to be set before it.
        StepFrames(1);
        EXPECT_EQ(pickup->itemType, c.kind);
    }
}

}  // namespace
