#pragma once

#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {
class GameObject;
class UILabel;
}
namespace Purchases {
struct Pack;
}
class TimerOfferController;

// The shop's pair of pack panels: the starter pack until it is owned, then the boost pack.
// The starter pack sells under its offer id while the limited-time offer runs; its contents
// always come from the regular pack. A purchase is started only once the road has loaded, and
// only then does the panel listen to the hub, for that one outcome.
class ShopBoostBannerController : public engine::Behaviour {
    BV_COMPONENT(ShopBoostBannerController)
public:
    static constexpr const char* StarterPackId = "com.tq.marrowfen.starterpack";
    static constexpr const char* StarterPackOfferId = "com.tq.marrowfen.starterpackoffer";
    static constexpr const char* BoostPackId = "com.tq.marrowfen.boostpack";

    ShopBoostBannerController();

    engine::UILabel* starterPackPrice = nullptr;
    engine::UILabel* boostPackPrice = nullptr;
    engine::UILabel* starterPackImpulsesAmount = nullptr;
    engine::UILabel* starterPackShieldsAmount = nullptr;
    engine::UILabel* starterPackMultipliersAmount = nullptr;
    engine::UILabel* starterPackCoinsAmount = nullptr;
    engine::UILabel* starterPackBucksAmount = nullptr;
    engine::UILabel* boostPackImpulsesAmount = nullptr;
    engine::UILabel* boostPackShieldsAmount = nullptr;
    engine::UILabel* boostPackMultipliersAmount = nullptr;
    engine::UILabel* boostPackCoinsAmount = nullptr;
    engine::UILabel* boostPackBucksAmount = nullptr;
    engine::GameObject* starterPack = nullptr;
    engine::GameObject* boostPack = nullptr;
    TimerOfferController* starterLimitedOfferController = nullptr;

    void OnStarterPackClicked();
    void OnBoostPackClicked();
    void buyPack(const std::string& packId);
    void setPrices();
    void setStarterPackAmounts();
    void setBoostPackAmounts();
    // The id the starter panel sells under now.
    std::string StarterPackOnSale() const;
    bool IsPurchasePending() const { return pending_; }

    // Every label, both panels and the offer set; the three products on sale in the store, the
    // two packs shown in the catalogue.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void OnEnable() override;

private:
    // Impulses, shields, multipliers, bucks, coins.
    using AmountLabels = std::array<engine::UILabel*, 5>;
    static void setAmountsOn(const AmountLabels& labels, const std::string& packId);
    void onTransactionFinished(bool succeded);

    bool pending_ = false;
};
