#include "game/core/PullObject.h"

#include "game/core/GameController.h"
#include "game/core/services/TimerManager.h"
#include "game/player/Controller.h"

void PullObject::RaiseBecameInvisibleEvent() { OnObjectBecameInvisible.Raise(this); }

void PullObject::FixedUpdate() {
    const GameController* run = GameController::Instance();
    const Controller* car = run ? run->GetPlayerController() : nullptr;
    if (car && car->transform()->position().z > transform()->position().z + kPassedDistance) RaiseBecameInvisibleEvent();
}

void PullObject::OnBecameInvisible() {
    // A recycled copy also leaves the screen: only a copy in use starts the count.
    if (!isActiveAndEnabled()) return;
    if (auto* timers = Orvane::Timer::TimerManager::Instance())
        timers->AddTimer(kOutOfSightSeconds, [this] { RaiseBecameInvisibleEvent(); }, this, false);
}

void PullObject::OnDisable() {
    // A copy handed out again must not be switched off by the count of its previous use.
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->RemoveAllTimersFrom(this);
}

BV_REFLECT(PullObject, engine::Behaviour)
