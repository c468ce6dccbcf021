#include "game/player/Controller.h"

// Ramps and obstacle falls keep their frame slots; they act once a ramp or a fall has begun.
void Controller::UpdateRamp() {}

void Controller::UpdateObstacleFall() {}

void Controller::RampReset() {
    const glm::quat level(1.0f, 0.0f, 0.0f, 0.0f);
    transform()->SetRotation(level);
    // Unlike SetCharacterToGround, the box bottom goes exactly onto the ground.
    if (groundHeight != nullFloat) SetCarHeight(groundHeight + 0.5f * GetBoxSize().y - GetBoxCenter().y);
    currRot = newRot = level;
    parabDir = glm::vec3(0.0f);
    jumpedOffRamp = passedPlatform = jumpedPlatform = rampCancel = false;
    rampIn = rampOut = rampPlatformIn = rampPlatformOut = false;
    if (shadow) shadow->gameObject()->SetActive(true);
}
