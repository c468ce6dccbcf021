/*
 * Checks that the reward panel in the menu scene has what the opening sequence relies on:
 * references, clips, animator states, particle systems, layers and camera settings. Most tests
 * only read the loaded scene. The last one opens a box with scripted random values and follows
 * which objects are active as time passes. The helpers dereference the GUI controller, so the menu
 * has to be loaded before any of them is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/UILabel.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/ScriptedRandom.h"

namespace {

// The shipped reward panel: its chest, prizes and camera as the menu loads them.
class RewardPanelDataTest : public testing_support::GameSceneFixture {
protected:
    static GUIController& Gui() { return *GUIController::Instance(); }
    static const engine::Camera& ItemCamera() { return *Gui().cameraItemBox->GetComponent<engine::Camera>(); }
    // Pairs each prize with its member name so that a failed check can say which prize it
    // concerns. The list is built anew at each call from the controller's current pointers.
    static std::vector<std::pair<const char*, engine::GameObject*>> Prizes() {
        GUIController& gui = Gui();
        return {{"boxImpulse", gui.boxImpulse}, {"boxShield", gui.boxShield}, {"boxFullMultiply", gui.boxFullMultiply},
                {"boxCoin", gui.boxCoin},       {"boxBill", gui.boxBill},     {"boxPackCoin", gui.boxPackCoin},
                {"boxPackBill", gui.boxPackBill}};
    }
    // Every renderer under `go`, inactive ones too, is drawn by the item camera alone.
    static void ExpectSeenByTheItemCameraAlone(const engine::GameObject* go, const char* what) {
        const auto renderers = go->GetComponentsInChildren<engine::MeshRenderer>(true);
        // Without this check an object with no renderers would pass, because the loop below would
        // have nothing to test.
        EXPECT_FALSE(renderers.empty()) << what << " has no model";
        for (const engine::MeshRenderer* r : renderers) {
            const int layer = r->gameObject()->layer;
            EXPECT_TRUE(ItemCamera().SeesLayer(layer)) << what << "/" << r->gameObject()->name;
            // The main camera must skip the layer, or it would draw the model a second time, as
            // part of its own view.
            EXPECT_FALSE(engine::Camera::main()->SeesLayer(layer)) << what << "/" << r->gameObject()->name;
        }
    }
};

TEST_F(RewardPanelDataTest, EveryPartOfThePanelIsWired) {
    LoadMenu();
    GUIController& gui = Gui();
    // The parts have different types, so their pointers are stored as const void*, which is enough
    // for a null check.
    const std::vector<std::pair<const char*, const void*>> parts{
        {"cameraItemBox", gui.cameraItemBox},   {"box", gui.box},
        {"boxParticles", gui.boxParticles},     {"boxInParticles", gui.boxInParticles},
        {"boxItemBack", gui.boxItemBack},       {"boxItemBack2", gui.boxItemBack2},
        {"boxInfoButton", gui.boxInfoButton},   {"vehicleTransformInPanelReward", gui.vehicleTransformInPanelReward},
        {"characterTransformInPanelReward", gui.characterTransformInPanelReward},
        {"textBoxOpen", gui.textBoxOpen},       {"textBoxClose", gui.textBoxClose},
        {"textBoxItem", gui.textBoxItem},       {"textRewardClItem", gui.textRewardClItem},
        {"textRewardClDesc", gui.textRewardClDesc}, {"textRewardClNum", gui.textRewardClNum}};
    for (const auto& [name, part] : parts) EXPECT_NE(part, nullptr) << name;
    for (const auto& [name, prize] : Prizes()) EXPECT_NE(prize, nullptr) << name;
}

// The clips and states are looked up by name, so renaming one in the data fails here. The chest
// uses the clip-based Animation component, while the prizes use an Animator with a state on layer
// 0.
TEST_F(RewardPanelDataTest, TheChestOpensAndIdlesAndEachPrizeHasItsStartState) {
    LoadMenu();
    auto* clips = Gui().box->GetComponent<engine::Animation>();
    ASSERT_NE(clips, nullptr);
    EXPECT_NE(clips->GetState("Open"), nullptr);
    EXPECT_NE(clips->GetState("Idle"), nullptr);
    for (const auto& [name, prize] : Prizes()) {
        const auto* animator = prize->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr) << name;
        EXPECT_TRUE(animator->HasState(0, "Start")) << name;
    }
    for (engine::GameObject* particles : {Gui().boxParticles, Gui().boxInParticles})
        EXPECT_NE(particles->GetComponent<engine::ParticleSystem>(), nullptr) << particles->name;
}

// The panel's backdrop is screen UI: the chest must be drawn after it, on a layer nothing else draws
// and nothing collides with.
TEST_F(RewardPanelDataTest, TheItemCameraDrawsTheChestAndPrizesOverThePanelOnTheirOwnLayer) {
    LoadMenu();
    EXPECT_TRUE(ItemCamera().overScreenUI());
    EXPECT_FALSE(ItemCamera().orthographic());
    ExpectSeenByTheItemCameraAlone(Gui().box, "box");
    for (const auto& [name, prize] : Prizes()) ExpectSeenByTheItemCameraAlone(prize, name);
    const int layer = Gui().box->layer;
    EXPECT_EQ(engine::TagsAndLayers::LayerToName(layer), "ItemBox");
    // Goes through the 32 possible layers and skips those without a name. The chest's own layer is
    // not skipped, so its objects must not collide with each other either.
    for (int other = 0; other < 32; ++other) {
        if (engine::TagsAndLayers::LayerToName(other).empty()) continue;
        EXPECT_TRUE(engine::TagsAndLayers::GetIgnoreLayerCollision(layer, other)) << engine::TagsAndLayers::LayerToName(other);
    }
}

TEST_F(RewardPanelDataTest, AnOpeningBoxShowsTheChestWithItsPrizeThenThePrizeAlone) {
    LoadMenu();
    testing_support::ScriptedRandom random;
    // The script has to be in place before the panel opens, so that the draw for the prize takes
    // these values instead of random ones.
    random.Value(0.80f).Int(0);  // coins
    Gui().OpenPanelReward(GUIController::RewardType::Box);
    StepFrames(2);
    EXPECT_TRUE(Gui().cameraItemBox->activeInHierarchy());
    EXPECT_TRUE(Gui().box->activeInHierarchy());
    // Opening the panel shows only the closed chest. The prize stays hidden until the player taps.
    EXPECT_FALSE(Gui().boxCoin->activeSelf());
    Gui().OnPlayerTapsBoxRewardPanel();
    // At 1.2 seconds after the tap the chest and the prize are both visible. One more second, 2.2
    // in total, must be enough for the chest to disappear and the closing text to appear. Changing
    // the length of the opening can move either check past its moment.
    StepSeconds(1.2);
    EXPECT_TRUE(Gui().box->activeInHierarchy()) << "the chest is still opening";
    EXPECT_TRUE(Gui().boxCoin->activeSelf());
    // Comparing pointers makes the coin prize the only one that may be active, so a second prize
    // showing by mistake is caught.
    for (const auto& [name, prize] : Prizes()) EXPECT_EQ(prize->activeSelf(), prize == Gui().boxCoin) << name;
    StepSeconds(1.0);
    EXPECT_FALSE(Gui().box->activeInHierarchy()) << "the opened chest gives way to its prize";
    EXPECT_TRUE(Gui().boxCoin->activeSelf());
    EXPECT_TRUE(Gui().textBoxClose->gameObject()->activeSelf());
}

}  // namespace
