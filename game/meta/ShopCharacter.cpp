#include "game/meta/ShopCharacter.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/services/GameData.h"
#include "game/meta/PurchasesManager.h"
#include "game/ui/GUIController.h"

ShopCharacter* ShopCharacter::instance = nullptr;

void ShopCharacter::Awake() {
    instance = this;
    Init();
}

void ShopCharacter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ShopCharacter::Init() {
    InitShield();
    InitFullMultiply();
    InitImpulse();
    // A saved index from an older or bigger catalogue must not pick a vehicle that is not there.
    const int vehicles = static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
    carIndex = std::clamp(GameData::LoadSelectPlayer(), 0, vehicles - 1);
    skinIndex = GameData::LoadSelectSkin();
}

engine::GameObject* ShopCharacter::GetPlayer() {
    return Purchases::PurchasesManager::Instance()->Vehicles()[static_cast<std::size_t>(carIndex)].Vehicle();
}

void ShopCharacter::InitShield() { shieldsOwned = GameData::LoadShields(); }

void ShopCharacter::InitFullMultiply() { fullMultiplysOwned = GameData::LoadFullMultiplys(); }

void ShopCharacter::InitImpulse() { impulsesOwned = GameData::LoadImpulses(); }

void ShopCharacter::SelectCar(int index) {
    const int vehicles = static_cast<int>(Purchases::PurchasesManager::Instance()->Vehicles().size());
    if (index < 0 || index >= vehicles) {
        engine::Log::Error("ShopCharacter: vehicle {} is not in the catalogue of {} vehicles; the selection stays {}",
                           index, vehicles, carIndex);
        return;
    }
    carIndex = index;
    GameData::SaveSelectPlayer(carIndex);
}

void ShopCharacter::AddImpulses(int amount) {
    impulsesOwned += amount;
    GameData::SaveImpulses(impulsesOwned);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->SetImpulseAmount(impulsesOwned);
}

void ShopCharacter::AddShields(int amount) {
    shieldsOwned += amount;
    GameData::SaveShields(shieldsOwned);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->SetShieldAmount(shieldsOwned);
}

void ShopCharacter::AddFullMultiplys(int amount) {
    fullMultiplysOwned += amount;
    GameData::SaveFullMultiplys(fullMultiplysOwned);
    GameData::SaveToDisk();
    if (GUIController* gui = GUIController::Instance()) gui->SetFullMultiplyAmount(fullMultiplysOwned);
}

BV_REFLECT(ShopCharacter, engine::Behaviour)
