/*
 * Checks the menu scene's controller against a loaded menu: which vehicle is staged, how the
 * camera drifts, how the headlights blink, and how the intro and the ambient effects behave. The
 * tests write to the public fields of the live singletons, advance the clock by frames or seconds,
 * and read the state back. LoadMenu comes first in each of them, because the helpers dereference
 * the singletons without a null check. Timing checks sit just before and just after a threshold,
 * so changing a duration in the controller means moving these steps too.
 */
#include "game/meta/MainMenuSceneController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "game/ui/GUIResolution.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MenuSceneTest : public testing_support::GameSceneFixture {
protected:
    static MainMenuSceneController& Menu() { return *MainMenuSceneController::Instance(); }
    static std::vector<Purchases::VehicleData>& Vehicles() {
        return Purchases::PurchasesManager::Instance()->Vehicles();
    }
    // Looks the car up through the shop's selection on each call, so after SelectCar it gives the
    // newly selected car; don't hold the reference across a change of selection.
    static Controller& Selected() {
        return *Vehicles()[static_cast<std::size_t>(ShopCharacter::Instance()->GetSelectedCar())]
                    .Vehicle()
                    ->GetComponent<Controller>();
    }
    // The first light stands for the whole set. A car without headlights reads as off, so only a
    // true result proves that the lights exist.
    static bool HeadLightsOn() {
        const Controller& car = Selected();
        return !car.headLights.empty() && car.headLights.front()->activeSelf();
    }
};

TEST_F(MenuSceneTest, TheSelectedVehicleIsStagedAloneBeforeTheBankAndStandsStill) {
    LoadMenu();
    // With all the models made beforehand, the final loop proves that selecting car 4 removed the
    // others, not merely that they were never made.
    for (std::size_t i = 0; i < Vehicles().size(); ++i) Vehicles()[i].Vehicle();  // every model made
    ShopCharacter::Instance()->SelectCar(4);
    engine::GameObject* model = Vehicles()[4].Vehicle();
    EXPECT_TRUE(model->activeSelf());
    EXPECT_EQ(model->transform()->position(), glm::vec3(0.0f, 0.0f, Menu().vehicleInitialPositionZ));
    EXPECT_FALSE(model->GetComponent<Controller>()->enabled()) << "no race behaviour in the menu";
    StepFrames(1);
    for (std::size_t i = 0; i < Vehicles().size(); ++i) {
        // Reads vehicleInstance itself, since asking through Vehicle() would make the very model
        // whose absence is being checked.
        EXPECT_EQ(Vehicles()[i].vehicleInstance.get() != nullptr, i == 4) << "vehicle " << i;
    }
}

TEST_F(MenuSceneTest, AnIndexOutsideTheCatalogueStagesNothingAndSaysSo) {
    LoadMenu();
    engine::GameObject* staged = Vehicles()[0].Vehicle();
    // The nearest bad index on each side: with N vehicles the valid ones are 0 to N-1, so -1 and N
    // are tried.
    for (const int index : {-1, static_cast<int>(Vehicles().size())}) {
        testing_support::LogCapture log;
        Menu().InitVehicle(index);
        EXPECT_TRUE(log.Contains("is not in the catalogue")) << index;
        EXPECT_TRUE(staged->activeSelf());
    }
}

TEST_F(MenuSceneTest, TheCameraDriftsByAFixedStepPerFrameAndRestsAtEachEnd) {
    LoadMenu();
    MainMenuSceneController& menu = Menu();
    GUIResolution& resolution = *GUIResolution::Instance();
    // A pixel size of 1 gives the plain step of 0.0005 per frame; other sizes scale it, so the
    // test must not depend on the detected device.
    resolution.deviceList[static_cast<std::size_t>(resolution.device)].pixelSize = 1.0f;
    ASSERT_EQ(menu.cameraMinDistanceToVehicles, 4.0f);
    ASSERT_EQ(menu.cameraMaxDistanceToVehicles, 6.0f);
    // Starts midway between the ends at 4 and 6, so ten steps (0.005 in all) can't reach a resting
    // point.
    menu.cameraCurrentDistanceToVehicle = 5.0f;
    menu.cameraIsGettingCloser = false;
    StepFrames(10);
    EXPECT_NEAR(menu.cameraCurrentDistanceToVehicle, 5.0f + 10 * 0.0005f, 1e-4f);

    menu.cameraCurrentDistanceToVehicle = 6.0f;
    // Restarts the rest period at the current time. The checks at 1.9 s and 2.1 s then bracket a
    // rest of two seconds.
    menu.cameraUpdateTime = engine::Time::time();
    StepSeconds(1.9);
    EXPECT_FALSE(menu.cameraIsGettingCloser) << "resting at the far end";
    StepSeconds(0.2);
    EXPECT_TRUE(menu.cameraIsGettingCloser);
    // The camera may already have moved a few steps since it turned, so the closing drift is
    // measured from here and not from 6.
    const float before = menu.cameraCurrentDistanceToVehicle;
    StepFrames(4);
    EXPECT_NEAR(menu.cameraCurrentDistanceToVehicle, before - 4 * 0.0005f, 1e-4f);

    // The camera stands at the drifted distance from the vehicle along its own view.
    const glm::vec3 camera = CameraFollow::Instance()->transform()->position();
    const glm::vec3 forward = CameraFollow::Instance()->transform()->forward();
    const glm::vec3 vehicle = Selected().transform()->position();
    // Rebuilds the position from its parts: the vehicle's x and z at the camera's height, moved
    // back along the view by the drifted distance, then shifted in z by cameraCurrentZ.
    const glm::vec3 expected = glm::vec3(vehicle.x, menu.cameraHeight, vehicle.z) -
                               forward * menu.cameraCurrentDistanceToVehicle +
                               glm::vec3(0.0f, 0.0f, menu.cameraCurrentZ);
    EXPECT_NEAR(glm::distance(camera, expected), 0.0f, 1e-3f);
}

// The step is 0.0005 divided by the pixel size: 2 gives 0.00025. Zero and negative sizes count as
// 1, which avoids a division by zero and a drift in the wrong direction.
TEST_F(MenuSceneTest, TheDriftStepFollowsTheProfilesPixelSizeAndAnUnusableOneReadsOne) {
    struct Row {
        float pixelSize;
        float step;
    };
    LoadMenu();
    GUIResolution& resolution = *GUIResolution::Instance();
    ASSERT_NE(resolution.GetDevice(), nullptr);
    for (const Row row : {Row{2.0f, 0.00025f}, Row{0.0f, 0.0005f}, Row{-1.0f, 0.0005f}}) {
        resolution.deviceList[static_cast<std::size_t>(resolution.device)].pixelSize = row.pixelSize;
        // Direction and distance are reset for each row, so one row's step doesn't carry into the
        // next.
        Menu().cameraIsGettingCloser = false;
        Menu().cameraCurrentDistanceToVehicle = 5.0f;
        StepFrames(1);
        EXPECT_NEAR(Menu().cameraCurrentDistanceToVehicle, 5.0f + row.step, 1e-6f) << row.pixelSize;
    }
}

// With 0.5 s off and 1 s on, the lights should change at about 0.5 s and 1.5 s after the init. The
// samples fall at roughly 0, 0.45, 0.55, 1.45 and 1.6 s, giving off, off, on, on, off.
TEST_F(MenuSceneTest, HeadLightsBlinkWithTheVehiclesOwnDurationsStartingOff) {
    LoadMenu();
    Selected().headLightsOn = 1.0f;
    Selected().headLightsOff = 0.5f;
    Menu().InitMainMenuScene();
    StepFrames(1);
    EXPECT_FALSE(HeadLightsOn());
    StepSeconds(0.45);
    EXPECT_FALSE(HeadLightsOn());
    StepSeconds(0.1);
    EXPECT_TRUE(HeadLightsOn());
    StepSeconds(0.9);
    EXPECT_TRUE(HeadLightsOn());
    StepSeconds(0.15);
    EXPECT_FALSE(HeadLightsOn());
}

TEST_F(MenuSceneTest, TheIntroStopsTheMenuAndABackToTheMenuResetsIt) {
    LoadMenu();
    MainMenuSceneController& menu = Menu();
    menu.StartAnimation();
    EXPECT_TRUE(menu.IsAnimation());
    EXPECT_FALSE(menu.cameraSpring);
    EXPECT_FALSE(menu.lightsMainMenu);
    for (engine::Animation* door : menu.bankDoors) EXPECT_TRUE(door->isPlaying());
    for (engine::Animation* officer : menu.bankPolices) EXPECT_TRUE(officer->isPlaying());
    // The loops above would pass on empty lists, so the sizes are pinned to show that doors and
    // officers were really checked.
    ASSERT_EQ(menu.bankDoors.size(), 2u);
    ASSERT_EQ(menu.bankPolices.size(), 2u);
    menu.EndAnimation();
    menu.InitMainMenuScene();
    EXPECT_TRUE(menu.cameraSpring);
    EXPECT_EQ(menu.cameraCurrentDistanceToVehicle, menu.cameraInitialDistanceToVehicles);
    for (engine::Animation* door : menu.bankDoors) EXPECT_FALSE(door->isPlaying());
}

TEST_F(MenuSceneTest, TheIntroAfterAReStageThatDestroyedTheRacersCarSkipsIt) {
    LoadMenu();
    ASSERT_TRUE(PlayRace());
    Run().ResetGame();
    StepSeconds(1.0);
    ShopCharacter::Instance()->SelectCar(1);  // destroys the model the run raced with
    StepFrames(1);
    // The run's player controller reads null once its car is gone, so StartAnimation has to cope
    // with null and still enter the animation state.
    EXPECT_EQ(Run().GetPlayerController(), nullptr);
    Menu().StartAnimation();  // must not reach the destroyed car
    EXPECT_TRUE(Menu().IsAnimation());
}

TEST_F(MenuSceneTest, TheAmbientEffectsComeOnAtThreeSecondsAndFollowTheCamera) {
    LoadMenu();
    GameController& run = Run();
    ASSERT_NE(run.billParticles, nullptr);
    // Loading may already have taken the clock past three seconds, so the hidden state is checked
    // only while it can still hold. The step then goes to 3.1 s on the global clock, whatever the
    // load took.
    if (engine::Time::time() < 3.0f) {
        EXPECT_FALSE(run.billParticles->activeSelf());
        StepSeconds(3.1 - engine::Time::time());
    }
    EXPECT_TRUE(run.billParticles->activeSelf());
    EXPECT_TRUE(run.roadParticles->activeSelf());
    StepFrames(1);
    const float cameraZ = CameraFollow::Instance()->transform()->position().z;
    // The bills keep 2.5 units behind the camera's z, while the dust shares its z exactly.
    EXPECT_NEAR(run.billParticles->transform()->position().z, cameraZ - 2.5f, 1e-3f);
    EXPECT_NEAR(run.dustParticles->transform()->position().z, cameraZ, 1e-3f);
}

TEST_F(MenuSceneTest, ATaggedVehicleIdlesAndRacesWithTheMenusClipsAnUntaggedOneStopsAndPlaysItsDefault) {
    struct Row {
        int vehicle;
        const char* menuClip;  // playing after the staging; empty: nothing
        const char* raceClip;  // playing after AnimationRace (the untagged one's default clip)
    };
    LoadMenu();
    for (const Row row : {Row{0, "IdleIni", "RaceIni"}, Row{5, "", "Flash"}}) {
        SCOPED_TRACE(row.vehicle);
        Menu().InitVehicle(row.vehicle);
        engine::Animation* clips =
            Vehicles()[static_cast<std::size_t>(row.vehicle)].Vehicle()->GetComponentInChildren<engine::Animation>(true);
        ASSERT_NE(clips, nullptr);
        // An empty menuClip marks the untagged row, so one comparison checks both that vehicle 0
        // carries the idle tag and that vehicle 5 doesn't.
        EXPECT_EQ(clips->gameObject()->CompareTag(MainMenuSceneController::kIdleAnimTag), row.menuClip[0] != '\0');
        if (row.menuClip[0] != '\0') {
            EXPECT_TRUE(clips->IsPlaying(row.menuClip));
        } else {
            EXPECT_FALSE(clips->isPlaying());
        }
        Menu().AnimationRace(row.vehicle);
        EXPECT_TRUE(clips->IsPlaying(row.raceClip));
    }
}

}  // namespace
