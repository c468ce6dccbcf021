/*
 * Plays the coin sounds and keeps the rising pitch between airborne coins. The current pitch lives
 * in the coinGetPitch sound itself: each play raises it, and FixedUpdate lowers it after a pause.
 * A sound that was not found is skipped.
 */
#include "game/track_contents/CoinSoundManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/services/Audio.h"
#include "game/core/services/SoundManager.h"

namespace {

constexpr float kPitchResetSeconds = 3.0f;

}  // namespace

CoinSoundManager* CoinSoundManager::instance = nullptr;

// Published in Awake rather than Start, so the instance is set before this object's own sounds are
// looked up.
void CoinSoundManager::Awake() { instance = this; }

void CoinSoundManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CoinSoundManager::Start() {
    SoundManager* sounds = SoundManager::Instance();
    coinGet = sounds->GetAudioWithName("GetCoin");
    coinGetPitch = sounds->GetAudioWithName("GetCoinPitch");
    if (coinGetPitch) coinGetPitch->SetPitch(iniPitchC);
}

void CoinSoundManager::FixedUpdate() {
    if (coinGetPitch && engine::Time::time() - lastCoinTime > kPitchResetSeconds) coinGetPitch->SetPitch(iniPitchC);
}

void CoinSoundManager::PlayGetCoin() {
    if (coinGet) coinGet->ForcePlay();
}

// Only computes the next pitch; playing stores it. From 1.0 in steps of 0.05, the first airborne
// coin sounds at 1.05 and the tenth reaches the cap of 1.5.
float CoinSoundManager::getIncrementedCoinsPitch() const {
    const float current = coinGetPitch ? coinGetPitch->Pitch() : iniPitchC;
    return std::min(maxPitchC, current + deltaPitchC);
}

void CoinSoundManager::playGetCoinWithPitch(float pitch) {
    if (!coinGetPitch) return;
    coinGetPitch->SetPitch(pitch);
    coinGetPitch->ForcePlay();
    lastCoinTime = engine::Time::time();
}

void CoinSoundManager::PlayGetCoinApplyingPitch() { playGetCoinWithPitch(getIncrementedCoinsPitch()); }

BV_REFLECT(CoinSoundManager, engine::Behaviour, BV_FIELD(CoinSoundManager, deltaPitchC),
           BV_FIELD(CoinSoundManager, iniPitchC), BV_FIELD(CoinSoundManager, maxPitchC))
