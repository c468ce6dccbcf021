/*
 * Checks how a booster box picks the pickup it shows or stays empty, and how the load checks
 * refuse bad box and cooldown data. Placing a box first asks the shared cooldown table whether the
 * box kind is free, then draws for the box's appearance, then draws among its rows. A filled box
 * stamps its own kind and the shown kind with the race time, which feeds the next placement's
 * answer. The tests queue the draws in that order and set the race time by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/LoadContext.h"
#include "engine/data/SceneLoader.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/player/Controller.h"
#include "game/track_contents/Booster.h"
#include "game/track_contents/BoosterManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using K = Item::TypeItem;
using Row = std::pair<K, float>;

// A race of the game scene whose cooldown table holds the box kind (30 s) and the magnet, the
// score x2 and the coin x2 (20 s each), set for a run start; boxes are built in code.
class BoosterTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        StartRace();
        // This comes after StartRace so that the table and stamps made here, and not those of the
        // loaded scene, are what the tests meet.
        ResetTimes();
    }

    static BoosterManager& Manager() { return *BoosterManager::Instance(); }
    static void ResetTimes() {
        auto& tracker = Manager().boosterTimeTracker;
        tracker.clear();
        tracker.emplace(K::ItemBooster, BoosterManager::BoosterTimes(30.0f));
        for (K kind : {K::ItemMagnet, K::ItemMultiplyX2, K::ItemCoinMultiplyX2})
            tracker.emplace(kind, BoosterManager::BoosterTimes(20.0f));
        // Here the cooldowns become starting stamps: 15 for the box kind and -20 for the others. A
        // kind is free once the race time is past its stamp plus its cooldown, so the box kind
        // opens after 15 + 30 = 45 s and the magnet right after 0.
        Manager().InitBoosterTimes();
    }
    // The lookup throws for a kind without a row, so a caller has to know that the row exists.
    static float Stamp(K kind) { return Manager().boosterTimeTracker.at(kind).TimeSinceLastUsed(); }

    // A box of the given rows, each row's pickup a direct child of that kind, parked as the
    // generator leaves it before placing it.
    Booster* MakeBox(const std::vector<Row>& rows, float appearance = 100.0f) {
        engine::GameObject* root = Make("Box");
        Booster* box = root->AddComponent<Booster>();
        box->itemType = K::ItemBooster;
        box->appearanceProbability = appearance;
        for (const auto& [kind, weight] : rows) {
            auto* pickup = Make(std::string(Item::TypeItemName(kind)), root->transform())->AddComponent<CollectableType>();
            pickup->itemType = kind;
            // The order of the rows matters, because the weights stack up in it: 30 and 30 give
            // the first row the draws up to 30 and the second those from there to 60.
            box->boosterTypeProbabilities.push_back({pickup, weight});
        }
        StepFrames(1);
        box->Disable();
        return box;
    }
    // The kind of the one pickup the box shows, Null when it shows none; the box is shown
    // exactly when it shows one.
    static K Shown(const Booster& box) {
        K shown = K::Null;
        for (const Booster::TypeProbability& row : box.boosterTypeProbabilities) {
            if (!row.item->gameObject()->activeSelf()) continue;
            // At the first active pickup shown is still Null; a second one finds it already set
            // and fails here.
            EXPECT_EQ(shown, K::Null) << "a second pickup shown";
            shown = row.item->itemType;
        }
        EXPECT_EQ(box.gameObject()->activeSelf(), shown != K::Null);
        EXPECT_EQ(box.IsItemActive(), shown != K::Null);
        return shown;
    }
    // Queues a draw of Random::Range(1, 100) that answers r.
    static void Draw(testing_support::ScriptedRandom& draws, float r) { draws.Value((r - 1.0f) / 99.0f); }
};

TEST_F(BoosterTest, ABoxShowsTheRowItsDrawLandsOnOnlyPastItsCooldown) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        float raceTime;
        std::function<void()> prepare;
        float appearance;
        std::vector<float> draws;  // the appearance draw, then the row draws
        K shown;
        // Tells how far Enable got. With two draws queued, 2 left means it stopped before the
        // appearance draw, 1 that it drew for appearance but not for a row, and 0 that both were
        // used.
        std::size_t drawsLeft;
    };
    // The weights need not add up to 100. These cover draws up to 60, and a row draw above that
    // leaves the box empty.
    const std::vector<Row> thirties = {{K::ItemMagnet, 30.0f}, {K::ItemMultiplyX2, 30.0f}};
    const auto none = [] {};
    // Stamped at 90 with a cooldown of 20 s, the magnet cools until 110 and so is not free at the
    // race time of 100 used with it.
    const auto magnetCooling = [] { Manager().boosterTimeTracker.at(K::ItemMagnet).SetTimeSinceLastUsed(90.0f); };
    // In the redraw case 10 and 20 both land on the cooling magnet and 45 lands on the score x2.
    // Where the magnet weighs 100 it fills the whole range of the draw, so the row behind it can
    // never be hit; the box has to notice this before drawing, or redrawing could not end.
    const std::vector<Case> cases = {
        {"at 1.5 x the box cooldown the box still cools", thirties, 45.0f, none, 100.0f, {1.0f, 1.0f}, K::Null, 2},
        {"just past it", thirties, 45.1f, none, 100.0f, {1.0f, 1.0f}, K::ItemMagnet, 0},
        {"appearance draw above the box's chance", thirties, 100.0f, none, 40.0f, {40.5f, 1.0f}, K::Null, 1},
        {"appearance draw at the box's chance", thirties, 100.0f, none, 40.0f, {39.9f, 1.0f}, K::ItemMagnet, 0},
        {"30 and 30: a draw of 59.9 lands on the second", thirties, 100.0f, none, 100.0f, {100.0f, 59.9f},
         K::ItemMultiplyX2, 0},
        {"30 and 30: a draw of 60.1 lands beyond the rows", thirties, 100.0f, none, 100.0f, {100.0f, 60.1f}, K::Null, 0},
        {"a row of weight 0 is skipped", {{K::ItemMagnet, 30.0f}, {K::ItemCoinMultiplyX2, 0.0f}, {K::ItemMultiplyX2, 30.0f}},
         100.0f, none, 100.0f, {100.0f, 30.1f}, K::ItemMultiplyX2, 0},
        {"a draw on a cooling row is drawn again", thirties, 100.0f, magnetCooling, 100.0f, {100.0f, 10.0f, 20.0f, 45.0f},
         K::ItemMultiplyX2, 0},
        {"every reachable row cooling: empty, no row drawn",
         {{K::ItemMagnet, 100.0f}, {K::ItemMultiplyX2, 30.0f}}, 100.0f, magnetCooling, 100.0f, {100.0f, 50.0f}, K::Null, 1},
        {"a kind without a cooldown row counts as cooling for ever", {{K::ItemSprint, 100.0f}}, 100.0f, none, 100.0f,
         {100.0f, 50.0f}, K::Null, 1},
        {"without a cooldown table in the scene the box stays empty", thirties, 100.0f,
         [] { BoosterManager::instance = nullptr; }, 100.0f, {1.0f, 1.0f}, K::Null, 2},
        {"a box kind without a cooldown row stays empty", thirties, 100.0f,
         [] { Manager().boosterTimeTracker.erase(K::ItemBooster); }, 100.0f, {1.0f, 1.0f}, K::Null, 2},
    };
    // Kept aside because one case sets the instance to null, and the table has to be put back for
    // the checks and for the cases after it.
    BoosterManager* const manager = BoosterManager::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoosterManager::instance = manager;
        ResetTimes();
        Booster* box = MakeBox(c.rows, c.appearance);
        Run().raceTime = c.raceTime;
        // Read before prepare runs, because one case erases the box kind's row and the lookup
        // would then throw.
        const float boxStamp = Stamp(K::ItemBooster);
        c.prepare();
        testing_support::ScriptedRandom draws;
        // Draw turns the wanted result back into a value from 0 to 1, the inverse of 1 + 99 * v: a
        // draw of 59.9 is queued as 58.9 / 99, about 0.595.
        for (float r : c.draws) Draw(draws, r);

        box->Enable();
        // The table must be back before the checks below, which reach it through Manager and would
        // dereference null in the case that cleared it.
        BoosterManager::instance = manager;

        EXPECT_EQ(Shown(*box), c.shown);
        EXPECT_EQ(draws.pending(), c.drawsLeft);
        if (c.shown != K::Null) {
            EXPECT_FLOAT_EQ(Stamp(c.shown), c.raceTime);
            EXPECT_FLOAT_EQ(Stamp(K::ItemBooster), c.raceTime);
        } else if (Manager().boosterTimeTracker.count(K::ItemBooster)) {
            // The count above keeps the case with the erased row out of this lookup. In the other
            // empty cases the stamp must be the one read before placement, so a failed placement
            // does not lengthen the wait.
            EXPECT_FLOAT_EQ(Stamp(K::ItemBooster), boxStamp) << "an empty box stamps nothing";
        }
    }
}

TEST_F(BoosterTest, AFilledBoxCoolsItsKindAndTheShownKindAndAnotherPlacementEmptiesItFirst) {
    Booster* box = MakeBox({{K::ItemMagnet, 50.0f}, {K::ItemMultiplyX2, 50.0f}});
    Run().raceTime = 100.0f;
    testing_support::ScriptedRandom draws;
    Draw(draws, 1.0f);
    Draw(draws, 10.0f);
    box->Enable();
    ASSERT_EQ(Shown(*box), K::ItemMagnet);

    // The box was stamped at 100, so it stays closed until the race time is past 130. No draw is
    // queued for this placement, because a cooling box gives up before its appearance draw.
    Run().raceTime = 120.0f;  // the box kind cools 30 s
    box->Enable();
    EXPECT_EQ(box->boosterTypeProbabilities[0].item->gameObject()->activeSelf(), false) << "its pickups go first";
    EXPECT_EQ(draws.pending(), 0u);

    Run().raceTime = 130.1f;  // the box is free again, the magnet too
    Draw(draws, 1.0f);
    Draw(draws, 10.0f);
    box->Enable();
    EXPECT_EQ(Shown(*box), K::ItemMagnet);
}

TEST_F(BoosterTest, AtARunStartTheBoxKindWaitsHalfItsCooldownAndTheOthersNothing) {
    Run().raceTime = 0.0f;
    Manager().InitBoosterTimes();
    EXPECT_FLOAT_EQ(Stamp(K::ItemBooster), 15.0f);
    EXPECT_FLOAT_EQ(Stamp(K::ItemMagnet), -20.0f);
    Run().raceTime = 1.0f / 60.0f;  // the race's first frame
    EXPECT_TRUE(Manager().IsAvailable(K::ItemMagnet));
    EXPECT_FALSE(Manager().IsAvailable(K::ItemBooster));
}

TEST_F(BoosterTest, TouchingTheCrateDoesNothingAndTakingItsPickupParksTheBox) {
    engine::Scene& scene = *world().scenes().activeScene();
    engine::GameObject* root = engine::SceneLoader::BuildPrefab(scene, "prefabs/track/items/BoosterBox.json");
    Booster* box = root->GetComponent<Booster>();
    engine::Transform* floor = Make("Floor")->transform();
    Controller* car = Run().GetPlayerController();
    StepFrames(1);
    // The parent serves as the sign of parking: it stays the floor while the box is in place and
    // is null once the pickup has been taken.
    root->transform()->SetParent(floor);
    root->transform()->SetPosition(car->transform()->position() + glm::vec3(0.0f, 0.0f, 30.0f));
    Run().raceTime = 100.0f;
    testing_support::ScriptedRandom draws;
    Draw(draws, 1.0f);
    Draw(draws, 1.0f);
    box->Enable();
    ASSERT_EQ(Shown(*box), K::ItemMagnet);
    // No frame is stepped from here on, so a change in score comes from the two GetItem calls and
    // not from driving.
    const float score = Race().distance;

    car->GetItem(box);
    EXPECT_EQ(root->transform()->parent(), floor) << "the crate itself gives nothing";
    EXPECT_FLOAT_EQ(Race().distance, score);

    car->GetItem(box->boosterTypeProbabilities[0].item);
    EXPECT_EQ(root->transform()->parent(), nullptr);
    EXPECT_EQ(root->transform()->position(), PatternSystem::posStart);
    EXPECT_FLOAT_EQ(Race().distance - score, 200.0f) << "the magnet's bonus, and again at its start";
    EXPECT_GT(car->magnetTime, 0.0f);
}

TEST_F(BoosterTest, LoadChecksNameTheBadRowOrCooldownTable) {
    struct Case {
        const char* what;
        std::function<void(engine::LoadContext&)> check;
        const char* field;  // empty: accepted
    };
    // Starts from one valid box, with a magnet row of weight 40, and lets edit spoil it before the
    // check. edit is captured by value because the returned function is called long after the
    // argument is gone.
    const auto boxWith = [this](const std::function<void(Booster&, engine::GameObject&)>& edit) {
        return [this, edit](engine::LoadContext& ctx) {
            engine::GameObject* root = Make("BoosterBox");
            Booster* box = root->AddComponent<Booster>();
            engine::GameObject* child = Make("Magnet", root->transform());
            auto* pickup = child->AddComponent<CollectableType>();
            pickup->itemType = K::ItemMagnet;
            box->boosterTypeProbabilities = {{pickup, 40.0f}};
            edit(*box, *root);
            box->CheckLoaded(ctx);
        };
    };
    // The table check runs on a local manager that belongs to no game object. The order of the
    // kinds counts, since a repeated kind is reported at the index of its second row.
    const auto tableOf = [](std::vector<K> kinds) {
        return [kinds](engine::LoadContext& ctx) {
            BoosterManager manager;
            for (K kind : kinds) manager.boosterMinCooldown.push_back({kind, 20.0f});
            manager.CheckLoaded(ctx);
        };
    };
    const std::vector<Case> cases = {
        {"a complete box", boxWith([](Booster&, engine::GameObject&) {}), ""},
        {"a row without its pickup",
         boxWith([](Booster& box, engine::GameObject&) { box.boosterTypeProbabilities[0].item = nullptr; }),
         "Booster.boosterTypeProbabilities[0].item"},
        {"a row naming a grandchild",
         boxWith([this](Booster& box, engine::GameObject& root) {
             // Moves the pickup one level down. It is still inside the box, but a row has to name
             // a direct child.
             engine::GameObject* group = Make("Group", root.transform());
             box.boosterTypeProbabilities[0].item->transform()->SetParent(group->transform());
         }),
         "Booster.boosterTypeProbabilities[0].item"},
        {"a row naming a plain item",
         boxWith([this](Booster& box, engine::GameObject& root) {
             // The kind is right and it is a direct child, but the component is a plain Item and
             // not a CollectableType, which is enough to refuse it. Row 0 stays valid, so the
             // error has to name row 1.
             auto* plain = Make("Plain", root.transform())->AddComponent<Item>();
             plain->itemType = K::ItemMagnet;
             box.boosterTypeProbabilities.push_back({plain, 10.0f});
         }),
         "Booster.boosterTypeProbabilities[1].item"},
        {"a row whose pickup has no kind in data",
         boxWith([](Booster& box, engine::GameObject&) { box.boosterTypeProbabilities[0].item->itemType = K::Null; }),
         "Booster.boosterTypeProbabilities[0].item"},
        {"a negative weight",
         boxWith([](Booster& box, engine::GameObject&) { box.boosterTypeProbabilities[0].probability = -1.0f; }),
         "Booster.boosterTypeProbabilities[0].probability"},
        {"a cooldown table with the box kind", tableOf({K::ItemMagnet, K::ItemBooster}), ""},
        {"a cooldown table naming a kind twice", tableOf({K::ItemBooster, K::ItemMagnet, K::ItemMagnet}),
         "BoosterManager.boosterMinCooldown[2].itemType"},
        {"a cooldown table without the box kind", tableOf({K::ItemMagnet}), "BoosterManager.boosterMinCooldown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LoadContext ctx;
        ctx.file = "prefabs/track/items/BoosterBox.json";
        ctx.objectPath = "BoosterBox";
        // The expected field tells which type is under check and so which prefix its errors build
        // on. An accepted table gets the Booster prefix, which has no effect because nothing is
        // thrown.
        ctx.field = std::string(c.field).starts_with("BoosterManager") ? "BoosterManager" : "Booster";
        if (std::string(c.field).empty()) {
            EXPECT_NO_THROW(c.check(ctx));
            continue;
        }
        try {
            c.check(ctx);
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "prefabs/track/items/BoosterBox.json");
            EXPECT_EQ(e.objectPath, "BoosterBox");
            EXPECT_EQ(e.field, c.field);
        }
    }
}

}  // namespace
