#pragma once

// Play-test tuning for the game scene: a boss whenever one may come, and scenery themes
// lasting 45 to 75 s. Nothing in the game calls it.
class GameSettingsValidator {
public:
    GameSettingsValidator() = delete;

    // An object missing from the scene is left out.
    static void SetGameSettings();
};
