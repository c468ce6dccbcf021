/*
 * Lists the wall among the active obstacles while it is enabled and settles what a hit does: a
 * front hit outside the tunnel without shield or sprint costs life, and any other sets the car's
 * sideHit.
 */
#include "game/track_contents/TunnelWall.h"

#include "game/core/GameAttribute.h"
#include "game/player/Controller.h"

void TunnelWall::Start() {
    ObstacleType::Start();
    SetItemType();
}

void TunnelWall::SetItemType() { itemType = TypeItem::TunnelWall; }

void TunnelWall::Enable() {
    ObstacleType::Enable();
    JoinActiveObstacles();
}

void TunnelWall::Disable() {
    Item::Disable();
    LeaveActiveObstacles();
}

bool TunnelWall::HitObstaclePlayer(Controller* player) {
    GameAttribute* race = GameAttribute::Instance();
    if (!player || !race) return false;
    // The car may overlap by up to 0.5: with the wall starting at z 100, a nose at 100.3 is a
    // front hit, at 100.6 a side hit.
    const bool front = GetBoxMin().z > player->GetBoxMax().z - 0.5f;
    const bool sprint = player->IsSprintActive();
    const bool shield = player->IsShieldActive();
    const bool outside = !player->IsTunnel();
    if (front && outside && !sprint && !shield) {
        race->life -= static_cast<float>(decreaseLife);
        logDead("FrontHit");
        race->ActiveShakeCamera();
        return false;
    }
    player->sideHit = true;
    // The shield pays only when it alone prevented the death, so not during a sprint.
    if (shield && !sprint && front && outside) player->DecreaseShieldHits();
    return false;
}

BV_REFLECT(TunnelWall, ObstacleType)
