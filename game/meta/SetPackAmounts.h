#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {
class UILabel;
}
namespace Purchases {
struct Pack;
}

// Shows what a store pack holds: "x" and the amount in each label that is set.
class SetPackAmounts : public engine::Behaviour {
    BV_COMPONENT(SetPackAmounts)
public:
    std::string packId;
    engine::UILabel* impulses = nullptr;
    engine::UILabel* multipliers = nullptr;
    engine::UILabel* shields = nullptr;
    engine::UILabel* bucks = nullptr;
    engine::UILabel* coins = nullptr;

    void setAmountsOf(const Purchases::Pack& pack);
    static void setAmountOn(engine::UILabel* amountLabel, int itemAmount);

    // The pack is one the offers and banners look up.
    void CheckLoaded(engine::LoadContext& ctx) const;

    void OnEnable() override;
};
