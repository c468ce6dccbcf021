#pragma once

#include "engine/core/GameObject.h"
#include "game/core/GameController.h"
#include "game/player/Controller.h"
#include "game/track_contents/CoinMultiplier.h"

namespace engine {
class LoadContext;
}

// The two looks of a coin model, shared by the coin pickups and the coins the police cars
// carry: the multiplier look from a coin multiplier's pick until its end or the next
// race start, switched by the class-wide notifications rather than a per-frame test.
namespace CoinLook {

void Show(engine::GameObject* standardCoin, engine::GameObject* multiplierCoin, bool multiplierLook);
// A coin made while a multiplier runs starts with the multiplier look.
bool MultiplierRunning();
// Both looks are required by data.
void CheckLooks(const engine::GameObject* standardCoin, const engine::GameObject* multiplierCoin,
                engine::LoadContext& ctx);

template <class T> void Subscribe(T* coin) {
    CoinMultiplier::OnCoinMultiplierActive.Add(coin, &T::ChangeIconModelToMultiplier);
    Controller::OnCoinMultiplierFinish.Add(coin, &T::ChangeIconModelToStandard);
    GameController::Instance()->OnPlay.Add(coin, &T::ChangeIconModelToStandard);
}

template <class T> void Unsubscribe(T* coin) {
    CoinMultiplier::OnCoinMultiplierActive.Remove(coin, &T::ChangeIconModelToMultiplier);
    Controller::OnCoinMultiplierFinish.Remove(coin, &T::ChangeIconModelToStandard);
    if (GameController* run = GameController::Instance()) run->OnPlay.Remove(coin, &T::ChangeIconModelToStandard);
}

}  // namespace CoinLook
