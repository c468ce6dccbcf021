#pragma once

namespace engine {

// A platform piece plugged into the frame (input, physics, render, audio, ...).
// Each hook runs at its stage of the frame, in the order the subsystems were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}          // poll input and platform events
    virtual void FixedStep(double) {}     // after every FixedUpdate: physics and its contacts
    virtual void Render() {}              // drawing, or the headless visibility pass
    virtual void EndFrame() {}
};

}  // namespace engine
