#include "game/ui/UsePowerUpViewController.h"

#include <string>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/ShopCharacter.h"

// One consumable: its row, the shop's stock, price, purchase and the shop's task that spends one.
struct UsePowerUpViewController::Kind {
    PowerUp UsePowerUpViewController::*row;
    int (ShopCharacter::*owned)() const;
    ShopCharacter::ItemData ShopCharacter::*item;
    bool (ShopCharacter::*buy)(int);
    engine::Task (ShopCharacter::*use)();
};

const UsePowerUpViewController::Kind UsePowerUpViewController::kNitro{
    &UsePowerUpViewController::nitro, &ShopCharacter::GetImpulsesOwned, &ShopCharacter::impulse,
    &ShopCharacter::BuyImpulse, &ShopCharacter::UseImpulse};
const UsePowerUpViewController::Kind UsePowerUpViewController::kShield{
    &UsePowerUpViewController::shield, &ShopCharacter::GetShieldsOwned, &ShopCharacter::shield,
    &ShopCharacter::BuyShield, &ShopCharacter::UseShield};
const UsePowerUpViewController::Kind UsePowerUpViewController::kFullMultiply{
    &UsePowerUpViewController::multiplier, &ShopCharacter::GetFullMultiplysOwned, &ShopCharacter::fullMultiply,
    &ShopCharacter::BuyFullMultiply, &ShopCharacter::UseFullMultiply};

UsePowerUpViewController* UsePowerUpViewController::instance = nullptr;

UsePowerUpViewController::UsePowerUpViewController() {
    RegisterMethod("UseNitro", [this] { UseNitro(); });
    RegisterMethod("UseShield", [this] { UseShield(); });
    RegisterMethod("UseFullMultiply", [this] { UseFullMultiply(); });
    RegisterMethod("BuyNitro", [this] { BuyNitro(); });
    RegisterMethod("BuyShield", [this] { BuyShield(); });
    RegisterMethod("BuyFullMultiply", [this] { BuyFullMultiply(); });
}

void UsePowerUpViewController::Awake() { instance = this; }

void UsePowerUpViewController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UsePowerUpViewController::StartPanelPowerUps() {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return;
    for (const Kind* kind : {&kNitro, &kShield, &kFullMultiply})
        if (engine::UILabel* price = (this->*kind->row).price) price->SetText(std::to_string((shop->*kind->item).price));
    UpdateAllPowerUps();
}

void UsePowerUpViewController::UseNitro() { Use(kNitro); }
void UsePowerUpViewController::UseShield() { Use(kShield); }
void UsePowerUpViewController::UseFullMultiply() { Use(kFullMultiply); }
void UsePowerUpViewController::BuyNitro() { Buy(kNitro); }
void UsePowerUpViewController::BuyShield() { Buy(kShield); }
void UsePowerUpViewController::BuyFullMultiply() { Buy(kFullMultiply); }

void UsePowerUpViewController::UpdateAllPowerUps() {
    UpdateNitro();
    UpdateShield();
    UpdateFullMultiply();
}

void UsePowerUpViewController::UpdateNitro() { UpdateRow(kNitro); }
void UsePowerUpViewController::UpdateShield() { UpdateRow(kShield); }
void UsePowerUpViewController::UpdateFullMultiply() { UpdateRow(kFullMultiply); }

void UsePowerUpViewController::Use(const Kind& kind) {
    ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop || (shop->*kind.owned)() <= 0) return;
    // The shop's task counts the item at once and saves it once the panel has closed.
    shop->StartCoroutine((shop->*kind.use)());
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("UseItem");
    UpdateRow(kind);
}

void UsePowerUpViewController::Buy(const Kind& kind) {
    ShopCharacter* shop = ShopCharacter::Instance();
    if (shop && (shop->*kind.buy)(1)) Use(kind);
}

void UsePowerUpViewController::UpdateRow(const Kind& kind) {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return;
    const int owned = (shop->*kind.owned)();
    const PowerUp& row = this->*kind.row;
    if (row.amount) {
        row.amount->SetText(std::to_string(owned));
        row.amount->gameObject()->SetActive(owned > 0);
    }
    if (row.useButton) row.useButton->gameObject()->SetActive(owned > 0);
    if (row.buyButton) row.buyButton->gameObject()->SetActive(owned == 0);
}

BV_REFLECT_STRUCT(UsePowerUpViewController::PowerUp, BV_FIELD(UsePowerUpViewController::PowerUp, useButton),
                  BV_FIELD(UsePowerUpViewController::PowerUp, buyButton), BV_FIELD(UsePowerUpViewController::PowerUp, price),
                  BV_FIELD(UsePowerUpViewController::PowerUp, amount))
BV_REFLECT(UsePowerUpViewController, engine::Behaviour, BV_FIELD(UsePowerUpViewController, nitro),
           BV_FIELD(UsePowerUpViewController, shield), BV_FIELD(UsePowerUpViewController, multiplier))
