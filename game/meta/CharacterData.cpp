/*
 * Ties skins to the ownership handling of PurchaseInfo. Init, unlock and refund hand over the same
 * set of save functions and keys, so all three work on the same saved state, while the texture is
 * fetched separately when first asked for.
 */
#include "game/meta/CharacterData.h"

#include "engine/render/TextureLibrary.h"
#include "game/core/services/GameData.h"

namespace Purchases {

BV_REFLECT_STRUCT(CharacterData, BV_PURCHASE_INFO_FIELDS(CharacterData), BV_FIELD(CharacterData, skinResourcesPath))

const PurchaseInfo::OwnershipKeys CharacterData::kOwnership{&GameData::SaveUnlockSkin, &GameData::LoadUnlockSkin,
                                                            "AllSkins", "AllSkinsShop", "_Skin_"};

std::shared_ptr<engine::Texture> CharacterData::Skin() {
    // Only a non-null texture counts as loaded, so an empty result is looked up again next time.
    if (!skin) skin = engine::TextureLibrary::Find(skinResourcesPath);
    return skin;
}

void CharacterData::Init(int index) { InitOwnership(index, kOwnership); }

void CharacterData::unlock(int index, bool saveGameData, bool logAnalytics) {
    UnlockOwnership(index, saveGameData, logAnalytics, kOwnership);
}

void CharacterData::refund(int index) { RefundOwnership(index, kOwnership); }

}  // namespace Purchases
