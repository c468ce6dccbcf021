/*
 * Starts a coin's absorb coroutine when an object tagged Item that carries a coin enters the
 * trigger. The tag of the parent decides which controller the coin is pulled to. The coroutine is
 * started on the coin, so the magnet keeps no record of the coins it has set moving.
 */
#include "game/player/Magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameController.h"
#include "game/core/OwnTrigger.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/track_contents/Coin.h"

void Magnet::OnTriggerEnter(engine::Collider* other) {
    if (!other->gameObject()->CompareTag("Item")) return;
    Coin* coin = other->gameObject()->GetComponent<Coin>();
    // Only the direct parent is looked at, so the magnet has to sit one level below the tagged car
    // object.
    const engine::Transform* car = transform()->parent();
    if (!coin || !car) return;
    if (car->gameObject()->CompareTag("Player")) {
        if (Controller* player = GameController::Instance()->GetPlayerController())
            coin->StartCoroutine(coin->UseAbsorb(player));
    } else if (car->gameObject()->CompareTag("Enemy") && !coin->useAbsorb) {
        if (auto* police = car->gameObject()->GetComponent<ControllerEnemyRandom>())
            coin->StartCoroutine(coin->UseAbsorb(police));
    }
}

void Magnet::CheckLoaded(engine::LoadContext& ctx) const { OwnTrigger::CheckLoaded(*this, ctx, "the magnet"); }

BV_REFLECT(Magnet, engine::Behaviour)
