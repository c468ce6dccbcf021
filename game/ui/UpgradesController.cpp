/*
 * Builds rows of level marks for a vehicle's nitro, shield and score multiplier, colours them for
 * the selected vehicle and handles the purchase of the next level. A table of member pointers
 * describes each row, so building, colouring, pricing and buying share the same code. The rows
 * must exist before a selection is shown, so both Start and OnEnable go through BuildRows. After
 * that, selection and unlock events refresh the marks and buttons, while a purchase recolours just
 * the mark it bought and then updates the prices.
 */
#include "game/ui/UpgradesController.h"

#include <memory>

#include "engine/data/Instantiate.h"
#include "engine/data/LoadContext.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIAnchorPoint.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleData.h"
#include "game/meta/VehicleSelectorOnCircularScroll.h"

namespace UI {

// One ladder: its row and button here, the vehicle's level and highest level, the shop's
// mark count, price table and purchase.
struct UpgradesController::Ladder {
    // The entries are pointers to members, not to objects: they are applied to this controller,
    // the selected vehicle or the shop at the time of use, so one constant table serves whichever
    // vehicle is selected.
    engine::UIWidget* UpgradesController::*container;
    std::vector<engine::UISprite*> UpgradesController::*marks;
    BuyButtonGuiReferences UpgradesController::*button;
    int Purchases::VehicleData::*level;
    int Purchases::VehicleData::*maxLevel;
    int ShopCharacter::*markCount;
    std::vector<ShopCharacter::ItemData> ShopCharacter::*prices;
    bool (ShopCharacter::*upgrade)(int);
};

// The order is fixed by the Buy methods, which pick nitro, shield and multiplier as entries 0, 1
// and 2.
const UpgradesController::Ladder UpgradesController::kLadders[3] = {
    {&UpgradesController::nitroLevelsContainer, &UpgradesController::nitroLevels,
     &UpgradesController::buyNitroUpgradeReferences, &Purchases::VehicleData::nitroLevel,
     &Purchases::VehicleData::nitroMaxLevel, &ShopCharacter::NitroMaxLevel, &ShopCharacter::nitroLevels,
     &ShopCharacter::UpgradeNitro},
    {&UpgradesController::shieldLevelsContainer, &UpgradesController::shieldLevels,
     &UpgradesController::buyShieldUpgradeReferences, &Purchases::VehicleData::shieldLevel,
     &Purchases::VehicleData::shieldMaxLevel, &ShopCharacter::ShieldMaxLevel, &ShopCharacter::shieldLevels,
     &ShopCharacter::UpgradeShield},
    {&UpgradesController::multiplierLevelsContainer, &UpgradesController::multiplierLevels,
     &UpgradesController::buyMultiplierUpgradeReferences, &Purchases::VehicleData::scoreMultiplierLevel,
     &Purchases::VehicleData::scoreMultiplierMaxLevel, &ShopCharacter::MultiplierMaxLevel,
     &ShopCharacter::multScoreLevels, &ShopCharacter::UpgradeMultScore},
};

namespace {

// Each call makes a new point, so no two edges or marks share one and changing one leaves the
// others alone.
std::shared_ptr<engine::UIAnchorPoint> Point(engine::UIWidget* target, float relative, float absolute) {
    auto point = std::make_shared<engine::UIAnchorPoint>();
    point->target = target;
    point->Set(relative, absolute);
    return point;
}

}  // namespace

UpgradesController::UpgradesController() {
    RegisterMethod("BuyNitroUpgrade", [this] { BuyNitroUpgrade(); });
    RegisterMethod("BuyShieldUpgrade", [this] { BuyShieldUpgrade(); });
    RegisterMethod("BuyMultiplierUpgrade", [this] { BuyMultiplierUpgrade(); });
}

// Returns the left and right edges of mark i as fractions of the row's width. A mark is spriteSize
// gaps wide, and there is a gap before, between and after the marks. For n = 3 and spriteSize = 4
// the row is 16 gaps, so b is 1/16 and the marks span 1/16 to 5/16, 6/16 to 10/16 and 11/16 to
// 15/16. It needs n above zero, which initLevels ensures.
std::pair<float, float> UpgradesController::MarkSpan(int i, int n, float spriteSize) {
    const float b = 1.0f / (spriteSize * static_cast<float>(n) + static_cast<float>(n) + 1.0f);
    const float fi = static_cast<float>(i);
    return {b * (fi + 1.0f) + b * spriteSize * fi, b * (fi + 1.0f) + b * spriteSize * (fi + 1.0f)};
}

void UpgradesController::initLevels(int maxLevel, std::vector<engine::UISprite*>& levels,
                                    engine::UIWidget* levelsContainer, const engine::PrefabRef& prefab,
                                    float spriteSize) {
    // This empties the list but does not destroy sprites made earlier; BuildRows keeps the rows
    // from being made twice.
    levels.clear();
    if (maxLevel <= 0 || !levelsContainer || prefab.empty()) return;
    for (int i = 0; i < maxLevel; ++i) {
        engine::GameObject* copy = engine::Instantiate(prefab.Get(), levelsContainer->transform());
        copy->SetActive(true);
        // Used below without a null check; CheckMarkTemplate is what requires the template to
        // carry a UISprite.
        auto* mark = copy->GetComponent<engine::UISprite>();
        const auto [left, right] = MarkSpan(i, maxLevel, spriteSize);
        mark->leftAnchor = Point(levelsContainer, left, 0.0f);
        mark->rightAnchor = Point(levelsContainer, right, 0.0f);
        // The vertical edges follow the container's top and bottom with fixed offsets, 6 down from
        // the top and 4 up from the bottom, so a mark's height changes with the row.
        mark->topAnchor = Point(levelsContainer, 1.0f, -6.0f);
        mark->bottomAnchor = Point(levelsContainer, 0.0f, 4.0f);
        copy->transform()->SetLocalScale(glm::vec3(1.0f));
        levels.push_back(mark);
    }
}

void UpgradesController::BuildRows() {
    // Whichever of OnEnable and Start comes first does the work. Without this guard a second pass
    // would add another set of marks and subscribe to the carousel again.
    if (built_) return;
    built_ = true;
    const ShopCharacter* shop = ShopCharacter::Instance();
    // The number of marks comes from the shop's highest level for the ladder, not the vehicle's,
    // so one row fits vehicles with different limits. Without a shop the count is 0 and the rows
    // stay empty; they are not built again later.
    for (const Ladder& ladder : kLadders)
        initLevels(shop ? shop->*ladder.markCount : 0, this->*ladder.marks, this->*ladder.container, spriteLevelPrefab,
                   spriteSize);
    // Subscribed once along with the rows and not removed in OnDisable, so selections still arrive
    // while this object is disabled.
    if (auto* carousel = GetComponent<VehicleSelectorOnCircularScroll>())
        carousel->OnVehicleSelected.Add(this, &UpgradesController::onVehicleSelected);
}

void UpgradesController::Start() { BuildRows(); }

void UpgradesController::OnEnable() {
    BuildRows();
    Purchases::PurchasesManager::Instance()->OnVehicleUnlocked.Add(this, &UpgradesController::onVehicleUnlocked);
    // Catches up with a selection made before this object was listening. The rows are already
    // built at this point, so there are marks to colour.
    if (auto* carousel = GetComponent<VehicleSelectorOnCircularScroll>(); carousel && carousel->SelectedVehicle())
        onVehicleSelected(carousel->SelectedVehicle());
}

void UpgradesController::OnDisable() {
    Purchases::PurchasesManager::Instance()->OnVehicleUnlocked.Remove(this, &UpgradesController::onVehicleUnlocked);
}

// Needs a selected vehicle; both callers check for one first.
void UpgradesController::ColourRows() {
    for (const Ladder& ladder : kLadders) {
        const std::vector<engine::UISprite*>& marks = this->*ladder.marks;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const int at = static_cast<int>(i);
            // With level 2, a vehicle limit of 4 and 5 marks, marks 0 and 1 are unlocked, 2 and 3
            // locked, and 4 is beyond this vehicle's reach.
            const glm::vec4& colour = at < selectedVehicleInfo->*ladder.level      ? unlockedLevelColor
                                      : at < selectedVehicleInfo->*ladder.maxLevel ? lockedLevelColor
                                                                                   : unreachebleLevelColor;
            marks[i]->SetColor(colour);
        }
    }
}

void UpgradesController::UpdateBuyButtons() {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop || !selectedVehicleInfo) return;
    for (const Ladder& ladder : kLadders) {
        BuyButtonGuiReferences& button = this->*ladder.button;
        const int level = selectedVehicleInfo->*ladder.level;
        // Levels count from zero in the price table, so the current level is also the index of the
        // next one's price: at level 2 the button shows entry 2. At the vehicle's own limit there
        // is nothing left to buy, and the button shows the maximum text instead.
        if (level < selectedVehicleInfo->*ladder.maxLevel)
            button.SetPrice(ShopCharacter::LevelPrice(shop->*ladder.prices, level));
        else
            button.DisableButton(maxLevelPriceText);
    }
}

void UpgradesController::onVehicleSelected(Purchases::VehicleData* vehicleInfo) {
    selectedVehicleInfo = vehicleInfo;
    if (!selectedVehicleInfo) return;
    // Coloured before the unlock test, so a locked vehicle still shows its levels. Its buy buttons
    // are not refreshed until it is unlocked or another vehicle is chosen.
    ColourRows();
    if (!selectedVehicleInfo->IsUnlocked()) {
        if (upgradesTweener) upgradesTweener->PlayReverse();
        return;
    }
    if (upgradesTweener) upgradesTweener->PlayForward();
    UpdateBuyButtons();
}

// The event carries no vehicle, so the current selection is the one redrawn.
void UpgradesController::onVehicleUnlocked() {
    if (!selectedVehicleInfo) return;
    if (upgradesTweener) upgradesTweener->PlayForward();
    ColourRows();
    UpdateBuyButtons();
}

void UpgradesController::Buy(const Ladder& ladder) {
    ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop || !selectedVehicleInfo) return;
    const int index = Purchases::PurchasesManager::Instance()->GetVehicleIndex(selectedVehicleInfo->Id());
    // The shop is given the vehicle's index and decides whether the purchase goes through. On
    // false, neither the marks nor the buttons change.
    if (!(shop->*ladder.upgrade)(index)) return;
    // The level is read after the upgrade, so a vehicle now at level 3 has just filled mark 2,
    // counting from zero.
    const int bought = selectedVehicleInfo->*ladder.level - 1;
    const std::vector<engine::UISprite*>& marks = this->*ladder.marks;
    // A mark past the row's end is not written.
    if (bought >= 0 && bought < static_cast<int>(marks.size())) marks[static_cast<std::size_t>(bought)]->SetColor(unlockedLevelColor);
    // Refreshes all the buttons: the bought ladder moves to its next price or to the maximum text.
    UpdateBuyButtons();
}

void UpgradesController::BuyNitroUpgrade() { Buy(kLadders[0]); }
void UpgradesController::BuyShieldUpgrade() { Buy(kLadders[1]); }
void UpgradesController::BuyMultiplierUpgrade() { Buy(kLadders[2]); }

void UpgradesController::CheckLoaded(engine::LoadContext& ctx) const { CheckMarkTemplate(spriteLevelPrefab, ctx); }

// Fails the load when the template is empty or has no UISprite, since initLevels relies on that
// component for every copy. The emptiness test comes first so that Get is not called on an empty
// reference.
void UpgradesController::CheckMarkTemplate(const engine::PrefabRef& prefab, engine::LoadContext& ctx) {
    if (prefab.empty() || !prefab.Get()->GetComponent<engine::UISprite>()) {
        ctx.field += ".spriteLevelPrefab";
        ctx.Fail("needs a mark template with a UISprite");
    }
}

BV_REFLECT(UpgradesController, engine::Behaviour, BV_FIELD(UpgradesController, unreachebleLevelColor),
           BV_FIELD(UpgradesController, lockedLevelColor), BV_FIELD(UpgradesController, unlockedLevelColor),
           BV_FIELD(UpgradesController, spriteLevelPrefab), BV_FIELD(UpgradesController, spriteSize),
           BV_FIELD(UpgradesController, nitroLevelsContainer), BV_FIELD(UpgradesController, shieldLevelsContainer),
           BV_FIELD(UpgradesController, multiplierLevelsContainer),
           BV_FIELD(UpgradesController, buyNitroUpgradeReferences),
           BV_FIELD(UpgradesController, buyShieldUpgradeReferences),
           BV_FIELD(UpgradesController, buyMultiplierUpgradeReferences),
           BV_FIELD(UpgradesController, maxLevelPriceText), BV_FIELD(UpgradesController, upgradesTweener))

}  // namespace UI
