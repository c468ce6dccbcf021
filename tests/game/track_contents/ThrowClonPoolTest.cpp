/*
 * Checks the pool that lends out copies of an item's model for throwing. Prepare makes parked
 * copies, Take hands one out as a lease placed at its model, and GiveBack ends the lease after a
 * delay, once frames have run. Copies are shared between items with the same non-zero itemID but
 * kept apart by model, one for a scripted throw and one for a physics throw. Most tests watch
 * CopyCount to tell reuse from new copies, and the last one checks that loading the road does the
 * preparing.
 */
#include "game/track_contents/ThrowClonPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Item.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/track/RoadLane.h"
#include "tests/support/ShippedDataFixture.h"
#include "tests/support/TrackFixture.h"

namespace {

// Obstacle-like items with the shipped tags and layers: a "Crate" with a "ThrowModel" part, a
// rigid body and a trigger box.
class ThrowClonPoolTest : public testing_support::ShippedDataFixture {
protected:
    // The physics subsystem is added to the world that the base fixture has set up, before a test
    // makes bodies in it.
    void SetUp() override {
        ShippedDataFixture::SetUp();
        world().AddSubsystem(std::make_unique<engine::PhysicsSystem>());
    }

    // Two crates with the same non-zero itemID count as one kind, while 0 makes each crate its
    // own. The tagged lid is the model for a scripted throw, and the rigid body on the root gives
    // the crate a physics model as well. The lid sits at (1.8, 0.5, 30) in the world.
    Item* MakeCrate(int itemID) {
        engine::GameObject* root = Make("Crate");
        root->transform()->SetPosition({1.8f, 0.0f, 30.0f});
        auto* item = root->AddComponent<Item>();
        item->itemID = itemID;
        root->AddComponent<engine::BoxCollider>()->isTrigger = true;
        root->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* model = Make("Lid", root->transform());
        model->tag = "ThrowModel";
        model->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        return item;
    }
    static ThrowClonPool& Pool() { return *ThrowClonPool::Instance(); }
};

TEST_F(ThrowClonPoolTest, PreparingAKindParksCopiesOfBothItsModels) {
    Item* crate = MakeCrate(3);
    Pool().Prepare(*crate);
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind) << "the lid for a scripted throw, the crate for a physics one";
    EXPECT_EQ(engine::GameObject::Find("Lid (Clone)"), nullptr) << "parked copies are switched off";
    EXPECT_EQ(engine::GameObject::Find("Crate (Clone)"), nullptr);
    for (const bool physics : {false, true}) {
        SCOPED_TRACE(physics ? "physics" : "scripted");
        // A physics throw uses the whole crate as its model and a scripted one only the lid, so
        // the two passes draw on separate sets of copies.
        engine::GameObject& model = physics ? *crate->gameObject() : ThrowClonPool::ScriptedModelOf(*crate);
        std::vector<engine::GameObject*> handedOut;
        // Nothing is given back here, so each pass empties the prepared set for its model, and the
        // copies must all be different objects.
        for (int i = 0; i < ThrowClonPool::kCopiesPerKind; ++i) {
            engine::GameObject* copy = Pool().Take(*crate, model, physics).copy;
            EXPECT_EQ(copy->name, model.name + " (Clone)");
            EXPECT_EQ(std::count(handedOut.begin(), handedOut.end(), copy), 0);
            handedOut.push_back(copy);
        }
    }
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind) << "the prepared copies were enough";
}

TEST_F(ThrowClonPoolTest, ACopyIsHandedOutAtItsModelAndComesBackAfterItsTime) {
    Item* crate = MakeCrate(3);
    Pool().Prepare(*crate);
    engine::GameObject& lid = ThrowClonPool::ScriptedModelOf(*crate);
    const ThrowClonPool::Lease lease = Pool().Take(*crate, lid, false);
    ASSERT_TRUE(lease.copy);
    EXPECT_TRUE(lease.copy->activeSelf());
    EXPECT_EQ(lease.copy->name, "Lid (Clone)");
    EXPECT_EQ(lease.copy->transform()->position(), lid.transform()->position());

    // With a delay of 2 seconds the copy is still out at 1.9 and has come back by 2.05.
    Pool().GiveBack(lease, 2.0f);
    StepSeconds(1.9);
    EXPECT_TRUE(Pool().IsOut(lease));
    StepSeconds(0.15);
    EXPECT_FALSE(Pool().IsOut(lease));
    EXPECT_FALSE(lease.copy->activeSelf());
    // A returned copy is not destroyed: it is switched off and moved to the track's parking
    // position.
    EXPECT_EQ(lease.copy->transform()->position(), PatternSystem::posStart);
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind) << "nothing was made";
}

TEST_F(ThrowClonPoolTest, ItemsOfOneTemplateShareCopiesAndAnEndedLeaseStaysEnded) {
    Item* first = MakeCrate(3);
    Item* second = MakeCrate(3);
    // Only the first crate is prepared, yet all copies are taken through the second, which works
    // because both have itemID 3.
    Pool().Prepare(*first);
    std::vector<ThrowClonPool::Lease> leases;
    for (int i = 0; i < ThrowClonPool::kCopiesPerKind; ++i) {
        leases.push_back(Pool().Take(*second, ThrowClonPool::ScriptedModelOf(*second), false));
        Pool().GiveBack(leases.back(), 0.0f);
    }
    // Returns with no delay are given a frame to take effect before the next Take.
    StepFrames(1);
    const ThrowClonPool::Lease again = Pool().Take(*second, ThrowClonPool::ScriptedModelOf(*second), false);
    EXPECT_EQ(again.copy, leases.front().copy) << "the first copy back is the first handed out again";
    EXPECT_TRUE(Pool().IsOut(again));
    // A lease stands for one loan, not for the copy. Holding an old lease therefore cannot make a
    // later loan of the same object look like its own.
    EXPECT_FALSE(Pool().IsOut(leases.front())) << "the same copy, out under a newer lease";
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind);
}

TEST_F(ThrowClonPoolTest, AKindWithEveryCopyOutGetsOneMoreAndKeepsIt) {
    Item* crate = MakeCrate(3);
    Pool().Prepare(*crate);
    engine::GameObject& lid = ThrowClonPool::ScriptedModelOf(*crate);
    // Takes every prepared lid copy and has each come back only after 5 seconds, so the next Take
    // finds none free and must add one.
    for (int i = 0; i < ThrowClonPool::kCopiesPerKind; ++i) Pool().GiveBack(Pool().Take(*crate, lid, false), 5.0f);
    const ThrowClonPool::Lease extra = Pool().Take(*crate, lid, false);
    EXPECT_TRUE(extra.copy);
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind + 1);
    Pool().GiveBack(extra, 0.0f);
    // Six seconds is past every return, including the extra copy's, so the count shows that the
    // pool does not shrink back to its prepared size.
    StepSeconds(6.0);
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind + 1);
}

TEST_F(ThrowClonPoolTest, ACopyKeptForGoodStaysOutAndThePoolForgetsIt) {
    Item* crate = MakeCrate(3);
    Pool().Prepare(*crate);
    const ThrowClonPool::Lease kept = Pool().Take(*crate, ThrowClonPool::ScriptedModelOf(*crate), false);
    // kKeep ends the pool's interest in the copy instead of setting a delay: the object stays
    // active, and the count drops by one.
    Pool().GiveBack(kept, ThrowClonPool::kKeep);
    StepSeconds(60.0);
    EXPECT_TRUE(kept.copy->activeSelf());
    EXPECT_EQ(Pool().CopyCount(), 2u * ThrowClonPool::kCopiesPerKind - 1);
}

// With itemID 0 no sharing takes place: the copy returned from the first crate is not offered to
// the second, though they are built alike, and goes out again only for the first. Prepare is not
// called, so Take also has to make copies on demand.
TEST_F(ThrowClonPoolTest, AnItemOutsideTheTrackPoolsIsAKindOfItsOwn) {
    Item* one = MakeCrate(0);
    Item* other = MakeCrate(0);
    const ThrowClonPool::Lease first = Pool().Take(*one, *one->gameObject(), true);
    Pool().GiveBack(first, 0.0f);
    StepFrames(1);
    const ThrowClonPool::Lease second = Pool().Take(*other, *other->gameObject(), true);
    EXPECT_NE(second.copy, first.copy);
    EXPECT_EQ(Pool().Take(*one, *one->gameObject(), true).copy, first.copy);
}

// A thrown copy leaves its body moving, solid and unanimated; handed out again, it is a fresh copy.
TEST_F(ThrowClonPoolTest, ACopyHandedOutAgainIsAsItsModel) {
    Item* crate = MakeCrate(3);
    // Added before Prepare so that the copies are made with the animation too.
    crate->gameObject()->AddComponent<engine::Animation>();
    Pool().Prepare(*crate);
    const ThrowClonPool::Lease thrown = Pool().Take(*crate, *crate->gameObject(), true);
    // This pointer is used again after the return; it stays valid because the copy is parked and
    // reused, and the assertion on the copy below confirms it is the same object.
    auto* body = thrown.copy->GetComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = false;
    body->SetVelocity({1.0f, 2.0f, 3.0f});
    body->SetAngularVelocity({1.0f, 0.0f, 0.0f});
    thrown.copy->GetComponent<engine::BoxCollider>()->isTrigger = false;
    thrown.copy->GetComponent<engine::Animation>()->SetEnabled(false);
    thrown.copy->layer = 15;
    thrown.copy->transform()->SetPosition({9.0f, 9.0f, 9.0f});
    // Takes the remaining copies of this kind, counting from 1 because one is already out. The
    // returned copy is then the only free one, so the next Take must hand it out.
    for (int i = 1; i < ThrowClonPool::kCopiesPerKind; ++i) Pool().Take(*crate, *crate->gameObject(), true);
    Pool().GiveBack(thrown, 0.0f);
    StepFrames(1);

    // The crate is moved after its copies were made, so the position check shows that Take reads
    // where the model is now.
    crate->transform()->SetPosition({-1.8f, 0.0f, 50.0f});
    const ThrowClonPool::Lease again = Pool().Take(*crate, *crate->gameObject(), true);
    ASSERT_EQ(again.copy, thrown.copy);
    EXPECT_EQ(again.copy->transform()->position(), glm::vec3(-1.8f, 0.0f, 50.0f));
    EXPECT_EQ(again.copy->layer, crate->gameObject()->layer);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body->angularVelocity(), glm::vec3(0.0f));
    EXPECT_TRUE(again.copy->GetComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_TRUE(again.copy->GetComponent<engine::Animation>()->enabled());
}

// One arrangement of tags and switched-off parts, with the name of the object expected as the
// scripted model.
struct ModelCase {
    const char* what;
    std::vector<std::string> tagged;    // names of the parts tagged "ThrowModel"
    std::vector<std::string> inactive;  // names of the parts switched off
    std::string model;
};

// Parts: Root > (A > A1), B.
TEST_F(ThrowClonPoolTest, TheScriptedModelIsTheLastActiveThrowModelElseTheWholeItem) {
    // The order is Root, A, A1, B. With A1 and B tagged, B wins as the last one; with B switched
    // off, the choice falls back to A1. Switching off A also rules out A1 beneath it, although
    // A1's own flag is still on, and the root is used.
    const std::vector<ModelCase> cases = {
        {"no part tagged", {}, {}, "Root"},
        {"one part", {"A"}, {}, "A"},
        {"the last in hierarchy order", {"B", "A1"}, {}, "B"},
        {"a part below a switched-off one is passed over", {"A1", "B"}, {"B"}, "A1"},
        {"below a switched-off part", {"A1"}, {"A"}, "Root"},
        {"the item itself", {"Root"}, {}, "Root"},
    };
    for (const ModelCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* root = Make("Root");
        auto* item = root->AddComponent<Item>();
        engine::GameObject* a = Make("A", root->transform());
        // The root is in the list as well, since one case tags the item itself.
        engine::GameObject* parts[] = {root, a, Make("A1", a->transform()), Make("B", root->transform())};
        for (engine::GameObject* part : parts) {
            for (const std::string& name : c.tagged)
                if (part->name == name) part->tag = "ThrowModel";
            for (const std::string& name : c.inactive)
                if (part->name == name) part->SetActive(false);
        }
        EXPECT_EQ(ThrowClonPool::ScriptedModelOf(*item).name, c.model);
        // Renamed so that only the current case's item is called "Root".
        root->name = "Done";
    }
}

// The track pools' loading makes the copies of every obstacle kind they hold, once.
class ThrowClonPoolLoadingTest : public testing_support::TrackFixture {};

TEST_F(ThrowClonPoolLoadingTest, LoadingTheRoadPreparesEachObstacleKindItPools) {
    PatternSystem& road = Road();
    road.item_Pref = {Prefab("items/Coin"), Prefab("items/Obstacle")};
    road.floor_Pref = Prefab("Floor");
    road.spawnObj_Pref = Prefab("SpawnCheck");
    road.patternItem = {Items({{RoadLane::Left(), 0, 1}, {RoadLane::Middle(), 4, 2}, {RoadLane::Right(), 4, 2}})};
    road.itemPatternDifficulty = {0};
    road.patternBuilding = {Buildings({0}, {0}, 0)};
    LoadRoad();
    // Reads the stored pointer directly, so the check is on what loading itself left behind.
    ASSERT_NE(ThrowClonPool::instance, nullptr);
    EXPECT_EQ(ThrowClonPool::instance->CopyCount(), static_cast<std::size_t>(ThrowClonPool::kCopiesPerKind))
        << "the obstacle's scripted model only: it has no rigid body, and a coin throws nothing";
    // Index 1 is the obstacle's place in item_Pref above.
    auto* obstacle = road.item_Type_Script[1].itemList.front();
    // Taking a full set through a pooled obstacle without raising the count shows that the
    // prepared copies belong to this kind and this model.
    for (int i = 0; i < ThrowClonPool::kCopiesPerKind; ++i)
        ThrowClonPool::instance->Take(*obstacle, ThrowClonPool::ScriptedModelOf(*obstacle), false);
    EXPECT_EQ(ThrowClonPool::instance->CopyCount(), static_cast<std::size_t>(ThrowClonPool::kCopiesPerKind));
}

}  // namespace
