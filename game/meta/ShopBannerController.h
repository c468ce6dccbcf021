#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

// A real-money offer banner. So far only what the garage reads: whether the offer is still
// worth showing, whether its panel is open, and the purchase outcome it raises.
class ShopBannerController : public engine::Behaviour {
    BV_COMPONENT(ShopBannerController)
public:
    enum class BannerType { Skins = 0, Cars = 1, Starter = 2, Boost = 3 };
    using TransactionFinished = engine::Event<bool>;

    engine::GameObject* panel = nullptr;
    std::string productId;
    BannerType bannerType = BannerType::Cars;
    TransactionFinished OnTransactionFinished;

    // No shop service: true. A starter banner while the starter pack is not owned; the others
    // while a vehicle is still locked.
    bool IsBannerAvailable() const;
    bool IsBannerOpen() const;
};
