#pragma once

#include "tests/support/WorldFixture.h"

class GameController;
class GameAttribute;

namespace testing_support {

// The game scene "GamePlay" from the shipped data in a headless world with the null audio
// back end and the game's clips, over a fresh in-memory preferences store, with the
// process-wide counters of the services back at their start values.
class GameSceneFixture : public WorldFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the loading scene until it has opened the game scene, then the game scene's first
    // frame, so every object has started. With the
    // tutorial pending the first race then starts by itself; SkipTutorial() before
    // loading opens the home panel instead.
    void LoadGame();
    static void SkipTutorial();
    // SkipTutorial, then LoadGame: the home panel is open.
    void LoadMenu();
    // From the loaded game into a race, as a player would get there: through the home panel
    // and the intro when the tutorial is done, else the tutorial's race that starts by itself.
    // The car is then ageless, so a long run never ends on the road's obstacles.
    void StartRace();

    // From the menu through the intro until the race is initialised; false when the
    // intro did not end within `seconds`.
    bool PlayRace(double seconds = 20.0);
    // Steps until the race is initialised; false when it is not within `seconds`.
    bool WaitForRace(double seconds = 20.0);
    // The car has no life left.
    static void KillPlayer();
    // After a race's end: a run that tied or beat the best shows the new-record screen first;
    // a tap closes it and the end of the race goes on to the score panel.
    void TapThroughNewRecord();

    static GameController& Run();
    static GameAttribute& Race();
};

}  // namespace testing_support
