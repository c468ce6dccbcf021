#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace Audio {
class Audio;
}

// The coin sounds: "GetCoin" at its own pitch for coins on the ground, and "GetCoinPitch"
// rising by `deltaPitchC` for each coin taken in the air, up to `maxPitchC`, back to
// `iniPitchC` three seconds after the last of them.
class CoinSoundManager : public engine::Behaviour {
    BV_COMPONENT(CoinSoundManager)
public:
    float deltaPitchC = 0.05f;
    float iniPitchC = 1.0f;
    float maxPitchC = 1.5f;
    float lastCoinTime = 0.0f;
    Audio::Audio* coinGet = nullptr;
    Audio::Audio* coinGetPitch = nullptr;

    static CoinSoundManager* instance;
    static CoinSoundManager* Instance() { return instance; }

    void PlayGetCoin();
    float getIncrementedCoinsPitch() const;
    void playGetCoinWithPitch(float pitch);
    void PlayGetCoinApplyingPitch();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};
