/*
 * Keeps the barricade's place in the active obstacles in step with its state: it joins after being
 * enabled and leaves after being disabled.
 */
#include "game/track_contents/Barricade.h"

void Barricade::Start() {
    ObstacleType::Start();
    SetItemType();
}

void Barricade::SetItemType() { itemType = TypeItem::Obstacle_Barricade; }

void Barricade::Enable() {
    ObstacleType::Enable();
    JoinActiveObstacles();
}

void Barricade::Disable() {
    Item::Disable();
    LeaveActiveObstacles();
}

void Barricade::Update() {
    UpdateLights();
    ThrowingClon();
}

BV_REFLECT(Barricade, ObstacleType)
