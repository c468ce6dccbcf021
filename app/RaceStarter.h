#pragma once

namespace app {

// `--race`: presses play for the player once the game scene is up, as the home panel's play
// button does, so scripted drives and screenshots need no menu. While the tutorial is
// pending the first race starts by itself, and nothing is pressed.
class RaceStarter {
public:
    // Called after every frame until it has done its part.
    void AfterFrame();
    bool done() const { return done_; }

private:
    bool done_ = false;
};

}  // namespace app
