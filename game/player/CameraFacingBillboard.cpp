/*
 * Reads the camera position anew each Update and passes +Y as up, which keeps the object upright.
 */
#include "game/player/CameraFacingBillboard.h"

#include "engine/core/Transform.h"
#include "game/player/CameraFollow.h"

void CameraFacingBillboard::Update() {
    const CameraFollow* camera = CameraFollow::Instance();
    if (!camera) return;
    transform()->LookAt(camera->transform()->position(), {0.0f, 1.0f, 0.0f});
}

BV_REFLECT(CameraFacingBillboard, engine::Behaviour)
