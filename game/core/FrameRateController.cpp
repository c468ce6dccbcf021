/*
 * Averages the frame rate over a window of time, which keeps the reported number steadier than a
 * per-frame reading.
 */
#include "game/core/FrameRateController.h"

#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"

FrameRateController* FrameRateController::instance = nullptr;

void FrameRateController::Awake() { instance = this; }

void FrameRateController::Update() {
    if (m_timeCounter < m_refreshTime) {
        ++m_frameCounter;
        m_timeCounter += engine::Time::deltaTime();
        return;
    }
    // Three frames of 0.2 s fill the default window with 0.6 s, so the fourth reports 3 / 0.6 = 5.
    m_lastFramerate = static_cast<float>(m_frameCounter) / m_timeCounter;
    m_frameCounter = 0;
    m_timeCounter = 0.0f;
}

void FrameRateController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FrameRateController::CheckLoaded(engine::LoadContext& ctx) const {
    // A zero window would divide 0 by 0.
    if (m_refreshTime > 0.0f) return;
    ctx.field += ".m_refreshTime";
    ctx.Fail("the measuring window must be longer than 0 seconds, got " + std::to_string(m_refreshTime));
}

BV_REFLECT(FrameRateController, engine::Behaviour, BV_FIELD(FrameRateController, m_refreshTime))
