#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"
#include "tests/support/GameSceneFixture.h"

namespace {

// Records the race events and, for each, what the run looked like while it was raised.
class RaceEventsTest : public testing_support::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        LoadMenu();
        GameController& run = Run();
        run.OnGameFinished.Add([this] { Note("finished"); });
        run.OnPlay.Add([this] { Note("play"); });
        run.OnPlayerUsedSaveMe.Add([this] { Note("saveMe"); });
    }

    void Note(const std::string& event) {
        events.push_back(event);
        stillPlaying.push_back(Run().IsPlaying());
        initialized.push_back(Run().IsInitialized());
    }

    std::vector<std::string> events;
    std::vector<bool> stillPlaying;
    std::vector<bool> initialized;
};

TEST_F(RaceEventsTest, PlayingAgainClosesTheRaceTwiceAndStartsItOnce) {
    ASSERT_TRUE(PlayRace());
    KillPlayer();
    events.clear();

    Run().ResetGame();
    ASSERT_TRUE(PlayRace());

    // ResetGame closes the race; the play handler's EndPlaying closes it once more.
    EXPECT_EQ(events, (std::vector<std::string>{"finished", "finished", "play"}));
}

TEST_F(RaceEventsTest, EventsComeInTheRaceEventOrder) {
    ASSERT_TRUE(PlayRace());
    KillPlayer();
    Run().SaveMe();
    KillPlayer();
    Run().ResetGame();
    ASSERT_TRUE(PlayRace());

    EXPECT_EQ(events, (std::vector<std::string>{"finished", "play", "saveMe", "finished", "finished", "play"}));
    // EndPlaying and ResetGame raise first, while the race is still on the books...
    EXPECT_FALSE(stillPlaying[0]);  // the first EndPlaying closes no race
    EXPECT_TRUE(stillPlaying[3]);
    EXPECT_TRUE(stillPlaying[4]);
    EXPECT_TRUE(initialized[4]);
    // ...and InitGame raises OnPlay last, with the race set up.
    EXPECT_TRUE(initialized[1]);
    EXPECT_TRUE(initialized[5]);
}

TEST_F(RaceEventsTest, SaveMeRaisesItsEventLastButOne) {
    ASSERT_TRUE(PlayRace());
    KillPlayer();
    GUIController::Instance()->HideConsumiblesBtt();
    bool carDrivesAgain = false;
    bool consumablesOffered = true;
    Run().OnPlayerUsedSaveMe.Add([&] {
        carDrivesAgain = Race().life > 0.0f && Run().GetPlayerController()->updateAction;
        consumablesOffered = GUIController::Instance()->IsShowingConsumiblesBtt();
    });

    Run().SaveMe();

    EXPECT_TRUE(carDrivesAgain);
    EXPECT_FALSE(consumablesOffered);
    EXPECT_TRUE(GUIController::Instance()->IsShowingConsumiblesBtt());
}

}  // namespace
