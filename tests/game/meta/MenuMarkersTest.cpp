/*
 * Covers the menu's small markers: the free-game button that appears after a delay, the labels
 * that show the saved best score, and the ribbon for a new record. The labels and the ribbon
 * refresh when their object is enabled, so the tests switch objects off and on to trigger them.
 * Network reachability is forced for the whole process and has to be restored after each test. The
 * last test runs in a bare world to cover a label without the game scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "engine/platform/Network.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/GameData.h"
#include "game/meta/FreeGameDisplay.h"
#include "game/meta/ShowHighestScore.h"
#include "game/meta/ShowOnNewHighScore.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Network;
using engine::NetworkReachability;

class MenuMarkersTest : public testing_support::GameSceneFixture {
protected:
    // Detects the real reachability again after the scene is gone; otherwise a forced value would
    // leak into later tests.
    void TearDown() override {
        GameSceneFixture::TearDown();
        Network::Detect();
    }
    static engine::GameObject* Object(const char* name) { return engine::GameObject::Find(name); }
    // The button starts inactive, so it is reached through its parent, which is found by name.
    static engine::GameObject* FreeGameButton() {
        return engine::GameObject::Find("FreeGame")->transform()->GetChild(0)->gameObject();
    }
    // Switching off first matters: setting an already active object active changes nothing, so
    // nothing would refresh.
    static void Reenable(engine::GameObject* object) {
        object->SetActive(false);
        object->SetActive(true);
    }
};

TEST_F(MenuMarkersTest, TheFreeGameButtonShowsThreeSecondsInWhenOnline) {
    Network::Force(NetworkReachability::ReachableViaCarrierDataNetwork);
    LoadMenu();
    EXPECT_FALSE(FreeGameButton()->activeSelf());
    StepSeconds(2.8);
    EXPECT_FALSE(FreeGameButton()->activeSelf());
    StepSeconds(0.4);
    EXPECT_TRUE(FreeGameButton()->activeSelf());
}

// Reachability counts at the three-second mark only. The network returns at 3.5 s, and ten more
// seconds still don't bring the button up.
TEST_F(MenuMarkersTest, OfflineAtThreeSecondsTheFreeGameButtonStaysHidden) {
    Network::Force(NetworkReachability::NotReachable);
    LoadMenu();
    StepSeconds(3.5);
    Network::Force(NetworkReachability::ReachableViaLocalAreaNetwork);
    StepSeconds(10.0);
    EXPECT_FALSE(FreeGameButton()->activeSelf());
}

TEST_F(MenuMarkersTest, BestLabelsShowTheSavedBestEachTimeTheyAreEnabled) {
    LoadMenu();
    GameData::SaveHighScore(4321);
    for (const char* panel : {"PanelScore", "PanelPause"}) {
        engine::GameObject* holder = Object("GUI")->transform()->Find(panel)->gameObject();
        holder->SetActive(true);
        StepFrames(1);
        const engine::UILabel* best = holder->transform()->Find("Best")->gameObject()->GetComponent<engine::UILabel>();
        EXPECT_EQ(best->text(), "4321") << panel;
        GameData::SaveHighScore(5000);
        Reenable(holder);
        EXPECT_EQ(best->text(), "5000") << panel;
        holder->SetActive(false);
        // Puts the lower score back, because the next panel's pass starts by expecting 4321.
        GameData::SaveHighScore(4321);
    }
}

TEST_F(MenuMarkersTest, ANewRecordShowsOneMarkerOnce) {
    LoadMenu();
    engine::GameObject* marker = Object("NewRecord");
    engine::GameObject* ribbon = marker->GetComponent<ShowOnNewHighScore>()->target;
    EXPECT_FALSE(ribbon->activeSelf());
    GUIController::Instance()->SetShowRecordLabel(true);
    Reenable(marker);
    EXPECT_TRUE(ribbon->activeSelf());
    EXPECT_FALSE(GUIController::Instance()->ShowRecordLabel());

    // The first marker has used up the flag by now, so a copy enabled afterwards keeps its own
    // ribbon hidden, and so does the first marker when enabled again.
    engine::GameObject* second = engine::Instantiate(marker, marker->transform()->parent());
    EXPECT_FALSE(second->GetComponent<ShowOnNewHighScore>()->target->activeSelf());
    Reenable(marker);
    EXPECT_FALSE(ribbon->activeSelf());
}

using MenuMarkersBareTest = testing_support::WorldFixture;

TEST_F(MenuMarkersBareTest, ABestLabelBeforeTheTrackHasLoadedIsLeftAlone) {
    engine::GameObject* holder = Make("Best");
    auto* label = holder->AddComponent<engine::UILabel>();
    label->SetText("-");
    // Keeps the object inactive while the component is added, so that it is first enabled with the
    // label and its text already in place.
    holder->SetActive(false);
    holder->AddComponent<ShowHighestScore>();
    holder->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(label->text(), "-");
}

}  // namespace
