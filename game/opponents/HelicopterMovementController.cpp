/*
 * Reuses the base flight and slide with kBank; both overrides must use the same tilt axis.
 */
#include "game/opponents/HelicopterMovementController.h"

void HelicopterMovementController::Update() { Fly(kBank.tiltAxis); }

engine::Task HelicopterMovementController::changeLane(const LanePosition* targetLane) { return Slide(targetLane, kBank); }

BV_REFLECT(HelicopterMovementController, MovementController)
