/*
 * Runs three consumable rows through one set of code: a Kind table of member pointers tells Use,
 * Buy and UpdateRow which row, shop calls, race count and level to work with. StartPanelPowerUps
 * belongs at each opening; it clears the marks of the last one, then writes prices, level rows and
 * button states. A press goes through Use or Buy, which starts the shop's task, marks the row and
 * refreshes it. Stock is read from the shop and race counts from GameController at each refresh,
 * so neither is kept here.
 */
#include "game/ui/UsePowerUpViewController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleData.h"
#include "game/ui/UpgradesPowerUpController.h"

// One consumable: its row, the shop's stock, price, purchase and the shop's task that spends one,
// the race's count of it, the vehicle's level that caps that count, and the level row it marks.
struct UsePowerUpViewController::Kind {
    PowerUp UsePowerUpViewController::*row;
    int (ShopCharacter::*owned)() const;
    ShopCharacter::ItemData ShopCharacter::*item;
    bool (ShopCharacter::*buy)(int);
    engine::Task (ShopCharacter::*use)();
    int GameController::*raceCount;
    int (*level)(int vehicle);
    int levelOffset;  // the multiplier starts the race at 1, so level n allows n + 1
    void (UpgradesPowerUpController::*markUsed)();
};

const UsePowerUpViewController::Kind UsePowerUpViewController::kNitro{
    &UsePowerUpViewController::nitro, &ShopCharacter::GetImpulsesOwned, &ShopCharacter::impulse,
    &ShopCharacter::BuyImpulse, &ShopCharacter::UseImpulse, &GameController::raceTapTurbo,
    &GameData::LoadNitroLevel, 0, &UpgradesPowerUpController::UpdateNitroLevel};
const UsePowerUpViewController::Kind UsePowerUpViewController::kShield{
    &UsePowerUpViewController::shield, &ShopCharacter::GetShieldsOwned, &ShopCharacter::shield,
    &ShopCharacter::BuyShield, &ShopCharacter::UseShield, &GameController::raceShieldHits,
    &GameData::LoadShieldLevel, 0, &UpgradesPowerUpController::UpdateShieldLevel};
// With the offset of 1, a multiplier level of 2 lets the race value reach 3 before the row counts
// as full.
const UsePowerUpViewController::Kind UsePowerUpViewController::kFullMultiply{
    &UsePowerUpViewController::multiplier, &ShopCharacter::GetFullMultiplysOwned, &ShopCharacter::fullMultiply,
    &ShopCharacter::BuyFullMultiply, &ShopCharacter::UseFullMultiply, &GameController::raceMultiplyValue,
    &GameData::LoadMultScoreLevel, 1, &UpgradesPowerUpController::UpdateMultiplierLevel};

UsePowerUpViewController* UsePowerUpViewController::instance = nullptr;

namespace {

void SetLabelColor(engine::UILabel* label, const glm::vec4& color) {
    if (label) label->SetColor(color);
}

// Switches the component's whole game object, so everything on it is shown or hidden with it; an
// unset field is passed over.
void ShowIf(engine::Component* component, bool shown) {
    if (component) component->gameObject()->SetActive(shown);
}

}  // namespace

// The strings are the names these actions are registered under, so renaming a method does not
// rename its action.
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
    // A newer panel may have taken the pointer in its Awake; clearing it regardless would lose
    // that one.
    if (instance == this) instance = nullptr;
}

void UsePowerUpViewController::OnEnable() { BuildRows(); }

void UsePowerUpViewController::Start() { BuildRows(); }

// Once only: built again after an opening had tinted a full row, the enabled colour would be
// recorded as the disabled tint and every later opening would show the rows disabled.
void UsePowerUpViewController::BuildRows() {
    // The first slot doubles as the built flag, being null until the rows are set.
    if (powerUps[0]) return;
    powerUps = {&nitro, &shield, &multiplier};
    upgradesPowerUpController = GetComponent<UpgradesPowerUpController>();
    // Without that label the enabled colour keeps its default, white.
    if (nitro.useButtonText) buttonTextEnabledColor = nitro.useButtonText->color();
}

// The order matters. ResetRow restores the enabled tint, and UpdateRow can only replace it with
// the disabled one, so the refresh comes last. Without a shop the rows are reset and nothing more
// is done.
void UsePowerUpViewController::StartPanelPowerUps() {
    BuildRows();
    for (PowerUp* row : powerUps) ResetRow(*row);
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return;
    for (const Kind* kind : {&kNitro, &kShield, &kFullMultiply})
        if (engine::UILabel* price = (this->*kind->row).price) price->SetText(std::to_string((shop->*kind->item).price));
    if (upgradesPowerUpController) {
        std::vector<Purchases::VehicleData>& vehicles = Purchases::PurchasesManager::Instance()->vehicles;
        const int selected = GameData::LoadSelectPlayer();
        const bool known = selected >= 0 && selected < static_cast<int>(vehicles.size());
        // An index outside the catalogue is passed as null, which resets the level counts without
        // recolouring. The callee reads the vehicle during the call and keeps no pointer into the
        // vector.
        upgradesPowerUpController->SetUpgradeLevels(known ? &vehicles[static_cast<std::size_t>(selected)] : nullptr);
    }
    UpdateAllPowerUps();
}

void UsePowerUpViewController::ResetRow(PowerUp& row) const {
    if (row.background) row.background->SetColor(backgroundNormalColor);
    TintRow(row, buttonTextEnabledColor);
    for (engine::UISprite* ray : row.rays)
        if (ray) ray->SetEnabled(false);
}

void UsePowerUpViewController::TintRow(const PowerUp& row, const glm::vec4& color) const {
    SetLabelColor(row.useButtonText, color);
    SetLabelColor(row.buyButtonText, color);
    if (row.buyButtonIcon) row.buyButtonIcon->SetColor(color);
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

// Checks the stock only; the cap is kept by UpdateRow, which disables both buttons of a full row.
// The task starts before UpdateRow so that the refresh reads figures that already include this
// use.
void UsePowerUpViewController::Use(const Kind& kind) {
    ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop || (shop->*kind.owned)() <= 0) return;
    // The shop's task counts the item at once and saves it once the panel has closed.
    shop->StartCoroutine((shop->*kind.use)());
    if (SoundManager* sound = SoundManager::Instance()) sound->Play("UseItem");
    if (upgradesPowerUpController) (upgradesPowerUpController->*kind.markUsed)();
    PowerUp& row = this->*kind.row;
    if (row.background) row.background->SetColor(backgroundUsedColor);
    for (engine::UISprite* ray : row.rays)
        if (ray) ray->SetEnabled(true);
    UpdateRow(kind);
}

void UsePowerUpViewController::Buy(const Kind& kind) {
    ShopCharacter* shop = ShopCharacter::Instance();
    // The purchase is of 1 and its use follows at once, while a refused purchase uses nothing and
    // leaves the row as it was.
    if (shop && (shop->*kind.buy)(1)) Use(kind);
}

// Nitro at level 3 is open with a race count of 2 and full with 3. Without a shop or a race the
// row keeps its last look.
void UsePowerUpViewController::UpdateRow(const Kind& kind) {
    const ShopCharacter* shop = ShopCharacter::Instance();
    const GameController* run = GameController::Instance();
    if (!shop || !run) return;
    const int owned = (shop->*kind.owned)();
    const PowerUp& row = this->*kind.row;
    // Full at or past the cap: a count already past it (a cap lowered since) must not load more.
    const bool full = run->*kind.raceCount >= kind.level(GameData::LoadSelectPlayer()) + kind.levelOffset;
    if (row.amount) {
        std::string text = OwnText();
        // Works on a copy, so the kept text still has its placeholder next time. The placeholder
        // is 3 characters long: "Owned {0}" with 4 in stock becomes "Owned 4", and a text without
        // it is shown unchanged.
        if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(owned));
        row.amount->SetText(text);
    }
    ShowIf(row.useButton, owned > 0);
    ShowIf(row.buyButton, owned == 0);
    for (engine::UIButton* button : {row.useButton, row.buyButton})
        if (button) button->SetIsEnabled(!full);
    // Nothing here goes back to the enabled tint; the ResetRow of the next opening does.
    if (full) TintRow(row, buttonTextDisabledColor);
    ShowIf(row.amount, owned > 0);
}

const std::string& UsePowerUpViewController::OwnText() {
    // Without the translations service the bare placeholder is kept, so the label shows just the
    // number.
    if (!ownText) {
        const TranslationsManager* translations = TranslationsManager::Instance();
        ownText = translations ? translations->GetTranslationWithFullId("TEXTOS/ITEMS_OWNED") : std::string("{0}");
    }
    return *ownText;
}

// The panel's own list, after this one, leaves out powerUps, buttonTextEnabledColor, ownText and
// upgradesPowerUpController, which are filled while running.
BV_REFLECT_STRUCT(UsePowerUpViewController::PowerUp, BV_FIELD(UsePowerUpViewController::PowerUp, useButton),
                  BV_FIELD(UsePowerUpViewController::PowerUp, buyButton), BV_FIELD(UsePowerUpViewController::PowerUp, price),
                  BV_FIELD(UsePowerUpViewController::PowerUp, amount),
                  BV_FIELD(UsePowerUpViewController::PowerUp, background),
                  BV_FIELD(UsePowerUpViewController::PowerUp, useButtonText),
                  BV_FIELD(UsePowerUpViewController::PowerUp, buyButtonText),
                  BV_FIELD(UsePowerUpViewController::PowerUp, buyButtonIcon),
                  BV_FIELD(UsePowerUpViewController::PowerUp, rays))
BV_REFLECT(UsePowerUpViewController, engine::Behaviour, BV_FIELD(UsePowerUpViewController, nitro),
           BV_FIELD(UsePowerUpViewController, shield), BV_FIELD(UsePowerUpViewController, multiplier),
           BV_FIELD(UsePowerUpViewController, backgroundNormalColor),
           BV_FIELD(UsePowerUpViewController, backgroundUsedColor),
           BV_FIELD(UsePowerUpViewController, buttonTextDisabledColor))
