#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class LoadContext;
}

// The frame-rate meter, a scene singleton. Frames and their time are counted in windows of
// `m_refreshTime`; the first frame that finds a window full sets the rate to the window's
// frames divided by the time it counted and starts an empty one (that frame counts in
// neither). The rate is 0 until the first window ends.
class FrameRateController : public engine::Behaviour {
    BV_COMPONENT(FrameRateController)
public:
    static FrameRateController* instance;
    static FrameRateController* Instance() { return instance; }

    int m_frameCounter = 0;
    float m_timeCounter = 0.0f;
    float m_lastFramerate = 0.0f;
    float m_refreshTime = 0.5f;

    float CurrentFrameRate() const { return m_lastFramerate; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Data: a window must have a length, or the meter would never report.
    void CheckLoaded(engine::LoadContext& ctx) const;
};
