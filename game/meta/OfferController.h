#pragma once

#include "engine/core/Behaviour.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
}
class ShopBannerController;

// An offer screen that sells through its banner: the banner's price, the owned message once
// the product is had, and a buy button that hears the banner's outcome of its own purchase.
class OfferController : public engine::Behaviour {
    BV_COMPONENT(OfferController)
public:
    OfferController();

    ShopBannerController* referencedBanner = nullptr;
    engine::GameObject* ownedMessage = nullptr;
    engine::UIButton* buyButton = nullptr;
    engine::UILabel* price = nullptr;

    void OnBuyClicked();
    void OnTransactionFinished(bool purchased);

    // Every reference set.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void OnEnable() override;

private:
    void ShowOwned(bool owned);

    bool listening_ = false;
};
