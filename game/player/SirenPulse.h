#pragma once

namespace engine {
class GameObject;
class LensFlare;
}  // namespace engine

// One step of a two-light siren: the pulsing light rises by `delta` while below `max`, then
// turns to falling; falls while above `min`, then hands over to the other light, rising.
// Each call makes exactly one of these steps; the comparisons are strict, so with steps that
// do not add up exactly a light may end one step below `min`.
struct SirenPulse {
    float& blue;
    float& red;
    bool& blueOn;
    bool& lightUp;

    void Step(float min, float max, float delta) const;
    // Puts the two brightnesses on the lights' flares; a missing flare is skipped.
    void Show(engine::LensFlare* blueFlare, engine::LensFlare* redFlare) const;

    // The flare on a siren light, set to the sirens' fade speed; null without light or flare.
    static engine::LensFlare* FlareOf(engine::GameObject* light);
};
