#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class LoadContext;
class Transform;
}  // namespace engine

// Every vehicle effect, made once from its template when the pool wakes and lent to the
// vehicle model whose effect controller starts a run. Whoever replaces a vehicle model
// calls ResetPool first, so no effect goes down with the old model.
class CharacterParticlesPool : public engine::Behaviour {
    BV_COMPONENT(CharacterParticlesPool)
public:
    static CharacterParticlesPool* instance;
    static CharacterParticlesPool* Instance() { return instance; }

    engine::PrefabRef startNitro_Pref, nitro_Pref, sidecrashObstacle_Pref, sidecrashCar_Pref, crashNitro_Pref,
        coin_Pref, bill_Pref, billFall_Pref, item_Pref, fallRamp_Pref, initialSkid_Pref, shield_Pref, coinBag_Pref,
        enemyHitCoins_Pref, enemyXlHitCoins_Pref, enemyCoin_Pref, brokenShield_Pref, temporaryShield_Pref,
        magnet_Pref, abracadabra_Pref;

    engine::Handle<engine::GameObject> startNitro;
    engine::Handle<engine::GameObject> nitro;
    engine::Handle<engine::GameObject> sidecrashObstacle;
    engine::Handle<engine::GameObject> sidecrashCar;
    engine::Handle<engine::GameObject> crashNitro;
    engine::Handle<engine::GameObject> coin;
    engine::Handle<engine::GameObject> bill;
    engine::Handle<engine::GameObject> billFall;
    engine::Handle<engine::GameObject> item;
    engine::Handle<engine::GameObject> fallRamp;
    engine::Handle<engine::GameObject> initialSkid;
    engine::Handle<engine::GameObject> shield;
    engine::Handle<engine::GameObject> coinBag;
    engine::Handle<engine::GameObject> enemyHitCoins;
    engine::Handle<engine::GameObject> enemyXlHitCoins;
    engine::Handle<engine::GameObject> enemyCoin;
    engine::Handle<engine::GameObject> brokenShield;
    engine::Handle<engine::GameObject> temporaryShield;
    engine::Handle<engine::GameObject> magnet;
    engine::Handle<engine::GameObject> abracadabra;
    engine::Handle<engine::GameObject> fallRampSecond;
    engine::Handle<engine::GameObject> sidecrashCarText;
    std::vector<engine::Handle<engine::GameObject>> nitroFires;

    engine::GameObject* StartNitro() const { return startNitro; }
    engine::GameObject* Nitro() const { return nitro; }
    engine::GameObject* SidecrashObstacle() const { return sidecrashObstacle; }
    engine::GameObject* SidecrashCar() const { return sidecrashCar; }
    engine::GameObject* CrashNitro() const { return crashNitro; }
    engine::GameObject* Coin() const { return coin; }
    engine::GameObject* Bill() const { return bill; }
    engine::GameObject* BillFall() const { return billFall; }
    engine::GameObject* Item() const { return item; }
    engine::GameObject* FallRamp() const { return fallRamp; }
    engine::GameObject* InitialSkid() const { return initialSkid; }
    engine::GameObject* Shield() const { return shield; }
    engine::GameObject* CoinBag() const { return coinBag; }
    engine::GameObject* EnemyHitCoins() const { return enemyHitCoins; }
    engine::GameObject* EnemyXlHitCoins() const { return enemyXlHitCoins; }
    engine::GameObject* EnemyCoin() const { return enemyCoin; }
    engine::GameObject* BrokenShield() const { return brokenShield; }
    engine::GameObject* TemporaryShield() const { return temporaryShield; }
    engine::GameObject* Magnet() const { return magnet; }
    engine::GameObject* Abracadabra() const { return abracadabra; }
    engine::GameObject* FallRampSecond() const { return fallRampSecond; }
    engine::GameObject* SidecrashCarText() const { return sidecrashCarText; }
    const std::vector<engine::Handle<engine::GameObject>>& NitroFires() const { return nitroFires; }

    // Takes every effect back under the pool object. The derived parts stay under their
    // effects: they are shown and placed as parts of them.
    void ResetPool();

    // Each template must exist with a particle system on its root, and the nitro, fall-ramp
    // and crash-with-car templates must have the children the pool takes from them.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void resetParticle(engine::GameObject* effect);
};
