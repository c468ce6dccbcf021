#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"
#include "game/core/GameController.h"
#include "game/opponents/ControllerEnemyRandom.h"

namespace engine {
class Animation;
class AudioSource;
class LoadContext;
}  // namespace engine
class Controller;
class Item;

// The horn and flash of a road vehicle: a car coming up behind it in its lane gets one cue
// per approach, up to maxFlashes until the cue state is reset.
class BusHorn : public engine::Behaviour {
    BV_COMPONENT(BusHorn)
public:
    engine::Animation* lightsAnimation = nullptr;
    engine::AudioSource* claxon = nullptr;
    float distOn = 15.0f;
    int numFlashes = 0;
    int maxFlashes = 2;
    Item* item = nullptr;
    bool flashing = false;
    float shaderTime = 0.0f;

    virtual bool IsNear();
    bool SameLane(Controller* car) const;
    void Init();
    void Reset();

    // The cue reads its vehicle's box: it must sit under a track item.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Start() override;
    void Update() override;

protected:
    // The player's car, each random police car in list order, then the large one, while the
    // run has them; true at the first for which `condition` holds.
    template <class Condition> static bool AnyCar(Condition&& condition);
};

template <class Condition>
inline bool BusHorn::AnyCar(Condition&& condition) {
    const GameController* run = GameController::Instance();
    if (!run) return false;
    if (Controller* player = run->GetPlayerController(); player && condition(*player)) return true;
    for (ControllerEnemyRandom* police : run->GetEnemyRandomController())
        if (police && condition(*police)) return true;
    ControllerEnemyRandom* large = run->GetEnemyRandomControllerXL();
    return large && condition(*large);
}
