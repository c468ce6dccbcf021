/*
 * Settles a contact between the player's car and a police car. HitObstaclePlayer turns away
 * contacts that must not count, then a sprint smashes the car while any other touch is sorted into
 * a landing on top, a front crash into a wreck or a sideways bounce. The sound comes last, because
 * it depends on whether the player survived.
 */
#include "game/opponents/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/TagsAndLayers.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"

bool Enemy::HitObstaclePlayer(Controller* player) {
    GameAttribute* race = GameAttribute::Instance();
    if (!player || !race || !GameController::Instance() || race->ageless || !(race->life > 0.0f)) return false;
    bool unshielded = false;
    if (player->IsSprintActive())
        SmashedBySprint(*player);
    else
        unshielded = Touched(*player);
    if (SoundManager* sounds = SoundManager::Instance()) {
        // Life was above zero on entry, so zero here means this contact was deadly.
        if (race->life <= 0.0f)
            sounds->Play("HitDead");
        else
            sounds->ForcePlay("Hit");
    }
    return unshielded;
}

void Enemy::SmashedBySprint(Controller& player) {
    // The flag decides whether the car is thrown or the player bounced; the reward is paid either
    // way.
    if (hitObstacleHide) {
        if (player.particles) player.particles->EnableCrash(transform()->position(), false, false, true);
        ThrowTowardsCamera();
    } else {
        player.sideHit = true;
    }
    GameAttribute::Instance()->ActiveShakeCamera();
    const GameController* run = GameController::Instance();
    player.AddEnemyScoreAndCoins(run->scoreAddEnemy, run->coinsAddEnemy, nullptr);
}

bool Enemy::IsWreck() const {
    const auto* car = GetComponent<ControllerEnemyRandom>();
    return car && !car->IsRunning() && !car->stopByPlayer;
}

bool Enemy::Touched(Controller& player) {
    GameAttribute& race = *GameAttribute::Instance();
    const GameController* run = GameController::Instance();
    // Read before the contact is handled, so the result reports the shield as it was at the touch.
    const bool shielded = player.IsShieldActive();
    const bool wreck = IsWreck();
    // Must be set before the front test below, which uses it.
    player.hitDir = GetHitDir(&player);
    const glm::vec3 at = transform()->position();
    // Tested first, so landing on a wreck pays the reward instead of counting as a front crash.
    if (AboveHit(&player)) {
        player.AddEnemyScoreAndCoins(run->scoreAddEnemy, run->coinsAddEnemy, GetComponent<ControllerEnemyRandom>());
    } else if (wreck && FrontHit(&player, glm::dot(player.transform()->forward(), player.hitDir)) &&
               enemyIsNotFlyingOverPlayer(&player)) {
        // The death is handed over as a callback, leaving the shield check to decide whether it
        // happens.
        checkIfPlayerCollisionIsSavedByShield(&player, [this] { playerDeathByFrontHit(); });
        race.ActiveShakeCamera();
        if (player.particles) player.particles->EnableCrash(at, true, false, false);
    } else {
        player.sideHit = true;
        race.ActiveShakeCamera();
        if (player.particles) {
            const bool policeLayer = gameObject()->layer == engine::TagsAndLayers::NameToLayer("Player");
            player.particles->EnableCrash(at, false, policeLayer, false);
        }
    }
    // A player who dies on top of the car is thrown as a hit from above throws it.
    const float playerY = player.transform()->position().y + player.GetBoxCenter().y;
    // For a box 3 high with its centre at 1.5, the player's centre must be above 2.5.
    const float topThird = at.y + GetBoxCenter().y + GetBoxSize().y / 3.0f;
    if (race.life <= 0.0f && playerY > topThird) player.SetForceMag(player.GetForceMagAir());
    return !shielded;
}

BV_REFLECT(Enemy, Obstacle)
