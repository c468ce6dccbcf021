#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
}

// The shop service: balances, consumables, upgrades and the vehicle selection. Grown so
// far: the owned consumables and the selected vehicle the run takes; buying, upgrades,
// boxes and skins are built on these.
class ShopCharacter : public engine::Behaviour {
    BV_COMPONENT(ShopCharacter)
public:
    static ShopCharacter* instance;
    static ShopCharacter* Instance() { return instance; }

    int impulsesOwned = 0;
    int shieldsOwned = 0;
    int fullMultiplysOwned = 0;
    int carIndex = 0;
    int skinIndex = 0;

    // Reloads the owned consumables and the selection from the saved data; the saved
    // vehicle is clamped to the catalogue.
    void Init();

    int GetSelectedCar() const { return carIndex; }
    int GetSelectedSkin() const { return skinIndex; }
    // Selects and saves (no flush) a vehicle of the catalogue; the next race takes it. An
    // index outside the catalogue is refused with an error line.
    void SelectCar(int index);
    // The selected vehicle's object, made on first use.
    engine::GameObject* GetPlayer();

    int GetImpulsesOwned() const { return impulsesOwned; }
    int GetShieldsOwned() const { return shieldsOwned; }
    int GetFullMultiplysOwned() const { return fullMultiplysOwned; }
    // In memory only.
    void SetImpulsesOwned(int num) { impulsesOwned = num; }
    void SetShieldsOwned(int num) { shieldsOwned = num; }
    void SetFullMultiplysOwned(int num) { fullMultiplysOwned = num; }
    // Added, saved and flushed; the HUD counter shows the new stock when the GUI exists.
    void AddImpulses(int amount);
    void AddShields(int amount);
    void AddFullMultiplys(int amount);

    void InitShield();
    void InitFullMultiply();
    void InitImpulse();

    void Awake() override;
    void OnDestroy() override;
};
