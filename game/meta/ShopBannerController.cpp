#include "game/meta/ShopBannerController.h"

#include "game/meta/ShopCharacter.h"

bool ShopBannerController::IsBannerAvailable() const {
    const ShopCharacter* shop = ShopCharacter::Instance();
    if (!shop) return true;
    if (bannerType == BannerType::Starter) return !shop->IsStarterPackUnlocked();
    return !shop->AllPlayersUnlocked();
}

bool ShopBannerController::IsBannerOpen() const { return panel && panel->activeInHierarchy(); }

BV_REFLECT(ShopBannerController, engine::Behaviour, BV_FIELD(ShopBannerController, panel),
           BV_FIELD(ShopBannerController, productId), BV_FIELD(ShopBannerController, bannerType))
