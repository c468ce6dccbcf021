#pragma once

#include "engine/core/Behaviour.h"

// A prop that acts once the player's car is more than 5 units past it along the road, and
// at every race start, end and save-me however far away the car is.
class PassedByPlayer : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

protected:
    virtual void Passed() = 0;

private:
    void OnRaceEvent() { Passed(); }
};
