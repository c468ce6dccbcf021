#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventSystem.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/Booster.h"
#include "game/track_contents/Coin.h"
#include "game/track_contents/CollectableType.h"
#include "game/core/services/GameData.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

// The amounts of the "ITEM" pop-ups among the captured lines, in order.
std::vector<int> ItemPopUps(const testing_support::LogCapture& log) {
    std::vector<int> amounts;
    const std::regex popUp("pop-up 'ITEM\\n\\+(\\d+)' in the score colour");
    const std::string text = log.Text();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), popUp); it != std::sregex_iterator(); ++it)
        amounts.push_back(std::stoi((*it)[1].str()));
    return amounts;
}

// Races over the shipped road through the real input system: the tutorial done, the world's
// fixed seed, the car ageless, no police cars. Every pooled coin and pickup is watched frame by
// frame (a booster box's pickup through its box): one parked in the frame after its box met the car's (a contact, or a pulled coin's
// arrival) was taken by the car; one the chasing police car hides, or a pulled coin whose floor is
// cleared first, was not.
class PickupDriveTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        engine::Application::SetScreenSize(540, 960);
        engine::UIEventSystem::Install(InstallScriptedInput(input));
        // A daily mission long expired: its next one is drawn when the race starts, so the
        // road's random draws, and the drive through them, stay as this test was laid out.
        GameData::SaveTimeDailyMission(0);
        LoadMenu();
        StartRace();
        Run().newEnemyOdds = 0.0f;
        car = Run().GetPlayerController();
        StepFrames(1);
        for (engine::Scene* scene : {world().scenes().persistentScene(), world().scenes().activeScene()})
            for (engine::GameObject* root : scene->GetRootGameObjects())
                for (CollectableType* pickup : root->GetComponentsInChildren<CollectableType>(true))
                    if (typeid(*pickup) != typeid(Booster)) watched[pickup] = {};
        ASSERT_GT(watched.size(), 50u);
    }

    struct Watch {
        bool onRoad = false;
        bool touchingCar = false;
    };
    struct Taken {
        const CollectableType* pickup;
        float laneX;  // where it lay on the road
        int coinFactor;
    };

    // What a pickup's taking parks: the pickup, or the booster box it sits in.
    static const engine::Transform* Placed(const CollectableType& p) {
        return p.IsGenericBooster() ? p.transform()->parent() : p.transform();
    }
    static bool OnRoad(const CollectableType& p) {
        return p.IsItemActive() && p.gameObject()->activeInHierarchy() && Placed(p)->parent() != nullptr;
    }
    static bool Parked(const CollectableType& p) {
        return Placed(p)->parent() == nullptr && Placed(p)->position() == PatternSystem::posStart;
    }
    // The boxes overlap at the end of a frame: the next physics step reports the contact.
    bool TouchingCar(const CollectableType& p) const {
        const glm::vec3 min = p.GetBoxMin(), max = p.GetBoxMax();
        const glm::vec3 carMin = car->GetBoxMin(), carMax = car->GetBoxMax();
        return glm::all(glm::lessThanEqual(min, carMax)) && glm::all(glm::lessThanEqual(carMin, max));
    }
    static int CoinFactor() { return Run().coinMultiplyValue * (Run().coinsx2 ? 2 : 1); }

    // One frame, and what the car took in it.
    void Step() {
        const float distanceBefore = Race().distance;
        const std::size_t takenBefore = taken.size();
        StepFrames(1);
        frames.push_back({Race().distance - distanceBefore, takenBefore, 0, {}});
        for (auto& [pickup, watch] : watched) {
            if (watch.onRoad && Parked(*pickup) && watch.touchingCar) taken.push_back({pickup, laneX[pickup], CoinFactor()});
            const bool placedNow = !watch.onRoad && OnRoad(*pickup);
            watch.onRoad = OnRoad(*pickup);
            const glm::vec3 at = pickup->transform()->position();
            if (placedNow) laneX[pickup] = at.x;
            watch.touchingCar = watch.onRoad && TouchingCar(*pickup);
        }
        frames.back().takenEnd = taken.size();
        if (log) {
            const std::vector<int> all = ItemPopUps(*log);
            frames.back().popUps.assign(all.begin() + static_cast<long>(popUpsSeen), all.end());
            popUpsSeen = all.size();
        }
    }

    // Drives for `seconds`, swiping one lane over every `laneSeconds` (0: straight on).
    void Drive(double seconds, double laneSeconds) {
        const float middle = 270.0f;
        int direction = 1;
        int lane = 0;
        const int everyFrames = static_cast<int>(laneSeconds * 60.0);
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0); ++frame) {
            if (everyFrames > 0 && frame % everyFrames == 0) {
                if (lane + direction > 1 || lane + direction < -1) direction = -direction;
                lane += direction;
                input->Swipe({middle, 500}, {middle + 150.0f * static_cast<float>(direction), 500}, 3);
            }
            Step();
        }
    }
    int TakenCoins() const {
        int coins = 0;
        for (const Taken& t : taken)
            if (typeid(*t.pickup) == typeid(Coin)) coins += static_cast<const Coin*>(t.pickup)->value * t.coinFactor;
        return coins;
    }

    struct Frame {
        float distanceAdded;
        std::size_t takenBegin, takenEnd;
        std::vector<int> popUps;  // the "ITEM" bonuses shown in the frame
    };

    engine::ScriptedInputSource* input = nullptr;
    const testing_support::LogCapture* log = nullptr;
    std::size_t popUpsSeen = 0;
    std::vector<Frame> frames;
    Controller* car = nullptr;
    std::map<CollectableType*, Watch> watched;
    std::map<const CollectableType*, float> laneX;
    std::vector<Taken> taken;
};

// The "ITEM" pop-ups a pickup of the kind owes: the common effect's, and a second at the start
// of a timed power-up; coins, bills, boxes, symbols and collectables have their own effects.
int BonusesOf(Item::TypeItem kind) {
    using K = Item::TypeItem;
    switch (kind) {
        case K::ItemSprint:
        case K::ItemShield: return 1;
        case K::ItemMagnet:
        case K::ItemMultiplyX2:
        case K::ItemMultiplyX5:
        case K::ItemMultiplyX10:
        case K::ItemCoinMultiplyX2:
        case K::ItemCoinMultiplyX5:
        case K::ItemCoinMultiplyX10:
        case K::ItemBillMultiply: return 2;
        default: return 0;
    }
}

TEST_F(PickupDriveTest, EachCoinTakenCreditsItsValueTimesTheFactorAndEachPickupItsBonusWithPopUps) {
    testing_support::LogCapture capture;
    log = &capture;
    const int coinsBefore = Race().coin;

    Drive(120.0, 0.9);

    int coinsTaken = 0;
    std::map<Item::TypeItem, int> pickupsTaken;
    for (const Taken& t : taken) typeid(*t.pickup) == typeid(Coin) ? ++coinsTaken : ++pickupsTaken[t.pickup->itemType];
    EXPECT_GT(coinsTaken, 20) << "the drive goes through the road's coin rows";
    EXPECT_EQ(Race().coin - coinsBefore, TakenCoins()) << coinsTaken << " coins taken";
    int popUpFrames = 0;
    for (const Frame& f : frames) {
        int bonuses = 0;
        for (std::size_t i = f.takenBegin; i < f.takenEnd; ++i) bonuses += BonusesOf(taken[i].pickup->itemType);
        ASSERT_EQ(static_cast<int>(f.popUps.size()), bonuses);
        if (bonuses == 0) continue;
        ++popUpFrames;
        int shown = 0;
        for (int amount : f.popUps) shown += amount;
        EXPECT_NEAR(f.distanceAdded, static_cast<float>(shown), 2.0f) << "the bonuses beyond the distance";
    }
    EXPECT_GT(popUpFrames, 0);
    EXPECT_GT(pickupsTaken[Item::TypeItem::ItemMagnet], 0) << "the drive takes a magnet, from a booster box";
}

TEST_F(PickupDriveTest, AMagnetPullsTheOtherLanesCoinsAndCreditsEachOnce) {
    const int coinsBefore = Race().coin;
    car->Magnet(60.0f);

    Drive(30.0, 0.0);

    int otherLanes = 0;
    for (const Taken& t : taken)
        if (typeid(*t.pickup) == typeid(Coin) && std::abs(t.laneX - car->GetCurrentLaneX()) > 1.0f) ++otherLanes;
    EXPECT_GT(otherLanes, 5) << "coins of the side lanes fly to the car in the middle";
    EXPECT_EQ(Race().coin - coinsBefore, TakenCoins());
}

TEST_F(PickupDriveTest, ABoxPastOneAndAHalfCooldownsShowsOnePickupThatTheCarTakes) {
    engine::GameObject* root =
        engine::SceneLoader::BuildPrefab(*world().scenes().activeScene(), "prefabs/track/items/BoosterBox.json");
    Booster* box = root->GetComponent<Booster>();
    StepFrames(1);
    box->Disable();
    const auto placeAhead = [&] {
        engine::Transform* floor = Make("Floor")->transform();
        const glm::vec3 at = car->transform()->position();
        floor->SetPosition({car->GetCurrentLaneX(), 0.0f, at.z + 25.0f});
        root->transform()->SetParent(floor, false);
        root->transform()->SetLocalPosition(glm::vec3(0.0f));
        box->Enable();
    };
    testing_support::ScriptedRandom draws;
    while (Run().raceTime <= 44.0f) Step();
    placeAhead();
    EXPECT_FALSE(box->IsItemActive()) << "the box kind still cools at race time " << Run().raceTime;

    while (Run().raceTime <= 45.1f) Step();
    draws.Value(0.0f).Value(0.05f);  // the appearance draw passes; the row draw lands on the first row
    placeAhead();
    ASSERT_TRUE(box->IsItemActive());
    Item* magnet = box->boosterTypeProbabilities[0].item;
    ASSERT_TRUE(magnet->gameObject()->activeSelf());
    const float score = Race().distance;

    for (int frame = 0; frame < 300 && root->transform()->parent() != nullptr; ++frame) Step();

    EXPECT_EQ(root->transform()->position(), PatternSystem::posStart) << "taking its pickup parks the box";
    EXPECT_GT(car->magnetTime, 0.0f) << "the magnet runs";
    EXPECT_TRUE(car->magnet->activeSelf());
    EXPECT_GE(Race().distance - score, 200.0f);
}

}  // namespace
