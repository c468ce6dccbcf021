/*
 * Draws three rows of level marks and keeps a used count for each. The marks are built once, by
 * whichever of Start, OnEnable or SetUpgradeLevels comes first. SetUpgradeLevels then sets the
 * counts and colours whole rows, and each later use recolours one mark and moves its count on. The
 * kRows table ties a row's members together, so the same loops and helper serve all three.
 */
#include "game/ui/UpgradesPowerUpController.h"

#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameController.h"
#include "game/meta/ShopCharacter.h"
#include "game/meta/VehicleData.h"
#include "game/ui/UpgradesController.h"

// One row: its container and marks here, its used count, the vehicle's level and the shop's mark count.
struct UpgradesPowerUpController::Row {
    engine::UIWidget* UpgradesPowerUpController::*container;
    std::vector<engine::UISprite*> UpgradesPowerUpController::*marks;
    // Doubles as the position of the next mark to turn used, since marks count from 0.
    int UpgradesPowerUpController::*index;
    int (Purchases::VehicleData::*level)() const;
    int ShopCharacter::*markCount;
};

// The order is fixed: the three Update methods pick their row by number, 0 for nitro, 1 for
// shield, 2 for the multiplier.
const UpgradesPowerUpController::Row UpgradesPowerUpController::kRows[3] = {
    {&UpgradesPowerUpController::nitroLevelsContainer, &UpgradesPowerUpController::nitroLevels,
     &UpgradesPowerUpController::nitroIndex, &Purchases::VehicleData::NitroLevel, &ShopCharacter::NitroMaxLevel},
    {&UpgradesPowerUpController::shieldLevelsContainer, &UpgradesPowerUpController::shieldLevels,
     &UpgradesPowerUpController::shieldIndex, &Purchases::VehicleData::ShieldLevel, &ShopCharacter::ShieldMaxLevel},
    {&UpgradesPowerUpController::multiplierLevelsContainer, &UpgradesPowerUpController::multiplierLevels,
     &UpgradesPowerUpController::multiplierIndex, &Purchases::VehicleData::ScoreMultiplierLevel,
     &ShopCharacter::MultiplierMaxLevel},
};

void UpgradesPowerUpController::Start() { BuildRows(); }

void UpgradesPowerUpController::OnEnable() { BuildRows(); }

void UpgradesPowerUpController::BuildRows() {
    if (built_) return;
    built_ = true;
    const ShopCharacter* shop = ShopCharacter::Instance();
    // Every row draws at the nitro row's depth, so the marks sit over whichever row background.
    const int depth = nitroLevelsContainer ? nitroLevelsContainer->depth() : 0;
    for (const Row& row : kRows) {
        std::vector<engine::UISprite*>& marks = this->*row.marks;
        // Without a shop the count is 0, for which initLevels builds no marks.
        UI::UpgradesController::initLevels(shop ? shop->*row.markCount : 0, marks, this->*row.container,
                                           spriteLevelPrefab, spriteSize);
        for (engine::UISprite* mark : marks) mark->SetDepth(depth);
    }
}

// Can be called before Start, so it builds the rows itself first. A null vehicle resets the counts
// but leaves the colours as they were.
void UpgradesPowerUpController::SetUpgradeLevels(const Purchases::VehicleData* vehicleInfo) {
    BuildRows();
    const GameController* run = GameController::Instance();
    nitroIndex = run ? run->raceTapTurbo : 0;
    shieldIndex = 0;
    multiplierIndex = 0;
    if (!vehicleInfo) return;
    for (const Row& row : kRows) {
        const std::vector<engine::UISprite*>& marks = this->*row.marks;
        const int used = this->*row.index;
        const int usable = (vehicleInfo->*row.level)();
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const int at = static_cast<int>(i);
            // Used wins over usable. With 5 marks, a count of 2 and a level of 3, marks 0 and 1
            // show used, mark 2 usable, marks 3 and 4 unreachable.
            marks[i]->SetColor(at < used ? usedLevelColor : at < usable ? usableLevelColor : unreachebleLevelColor);
        }
    }
}

void UpgradesPowerUpController::MarkUsed(const Row& row) {
    int& index = this->*row.index;
    const std::vector<engine::UISprite*>& marks = this->*row.marks;
    // A mark past the row's end is not written.
    if (index >= 0 && index < static_cast<int>(marks.size())) marks[static_cast<std::size_t>(index)]->SetColor(usedLevelColor);
    // The count moves on even when no mark was coloured: in a row of 5, a use at 5 colours nothing
    // and leaves 6.
    ++index;
}

void UpgradesPowerUpController::UpdateNitroLevel() { MarkUsed(kRows[0]); }
void UpgradesPowerUpController::UpdateShieldLevel() { MarkUsed(kRows[1]); }
void UpgradesPowerUpController::UpdateMultiplierLevel() { MarkUsed(kRows[2]); }

void UpgradesPowerUpController::CheckLoaded(engine::LoadContext& ctx) const {
    // The marks come from UpgradesController's initLevels, so its template check applies here too.
    UI::UpgradesController::CheckMarkTemplate(spriteLevelPrefab, ctx);
}

BV_REFLECT(UpgradesPowerUpController, engine::Behaviour, BV_FIELD(UpgradesPowerUpController, unreachebleLevelColor),
           BV_FIELD(UpgradesPowerUpController, usableLevelColor), BV_FIELD(UpgradesPowerUpController, usedLevelColor),
           BV_FIELD(UpgradesPowerUpController, spriteLevelPrefab), BV_FIELD(UpgradesPowerUpController, spriteSize),
           BV_FIELD(UpgradesPowerUpController, nitroLevelsContainer),
           BV_FIELD(UpgradesPowerUpController, shieldLevelsContainer),
           BV_FIELD(UpgradesPowerUpController, multiplierLevelsContainer))
