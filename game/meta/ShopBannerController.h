#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class TweenScale;
class UIButton;
class UILabel;
}

// A real-money offer banner: a button that opens a scaled-in panel with the store price and
// a buy button. It listens to the services hub only for the one purchase it started, from
// the buy click to the outcome.
class ShopBannerController : public engine::Behaviour {
    BV_COMPONENT(ShopBannerController)
public:
    enum class BannerType { Skins = 0, Cars = 1, Starter = 2, Boost = 3 };
    using TransactionFinished = engine::Event<bool>;

    ShopBannerController();

    engine::GameObject* panel = nullptr;
    engine::TweenScale* bannerScaleTweener = nullptr;
    engine::UILabel* priceLabel = nullptr;
    engine::UIButton* showBannerButton = nullptr;
    engine::GameObject* buttonDecoration = nullptr;
    std::string productId;
    BannerType bannerType = BannerType::Cars;
    bool isConsumiblePurchase = false;
    TransactionFinished OnTransactionFinished;
    bool forceDisable = false;
    std::map<BannerType, std::string> bannerAnalyticsScreenName;

    // No shop service: true. A starter banner while the starter pack is not owned; the others
    // while a vehicle is still locked.
    bool IsBannerAvailable() const;
    void ForceDisableIf(bool condition);
    void OnShowBannerButtonClicked();
    void OnCloseBannerButtonClicked();
    void OnBuyClicked();
    std::string BannerPrice() const;
    bool IsBannerOpen() const;
    // Whether a purchase it started is waiting for its outcome.
    bool IsPurchasePending() const { return pending_; }

    // The panel, its scale tween and the show button are set; the product is one the store sells.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool ButtonShown() const;
    void ShowButton(bool shown);
    void onTweenerFinished();
    void onTransactionFinished(bool succeded);
    void onProductBought();

    bool pending_ = false;
};
