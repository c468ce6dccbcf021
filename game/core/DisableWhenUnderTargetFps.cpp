/*
 * Takes one verdict from the meter per enabling and applies it to the whole list; a rate equal to
 * targetFps is not slow, and empty handles are skipped.
 */
#include "game/core/DisableWhenUnderTargetFps.h"

#include "game/core/FrameRateController.h"

void DisableWhenUnderTargetFps::OnEnable() {
    const FrameRateController* meter = FrameRateController::Instance();
    const bool slow = meter && meter->m_lastFramerate < targetFps;
    for (const engine::Handle<engine::GameObject>& object : objects)
        if (object) object->SetActive(!slow);
}

BV_REFLECT(DisableWhenUnderTargetFps, engine::Behaviour, BV_FIELD(DisableWhenUnderTargetFps, targetFps),
           BV_FIELD(DisableWhenUnderTargetFps, objects))
