#pragma once

#include <memory>
#include <string>

#include "engine/data/Reflect.h"
#include "game/meta/PurchaseInfo.h"

namespace engine {
class Texture;
}

namespace Purchases {

// A skin of the catalogue: a texture of data/textures/ (named by skinResourcesPath) that the
// shop puts on the skin material; owned through "Skin_" + i or an unlock-all skins key.
class CharacterData : public PurchaseInfo {
    BV_STRUCT(CharacterData)
    std::string skinResourcesPath;
    std::shared_ptr<engine::Texture> skin;

    // Loaded on first use and kept.
    std::shared_ptr<engine::Texture> Skin();

    void Init(int index) override;
    void unlock(int index, bool saveGameData, bool logAnalytics) override;
    void refund(int index) override;

    static const OwnershipKeys kOwnership;
};

}  // namespace Purchases
