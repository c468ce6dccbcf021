#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "game/track_contents/CollectableType.h"

namespace engine {
class LoadContext;
class Material;
}  // namespace engine

// A pickup that multiplies every coin credited by `itemEffectValue` (2, 5 or 10) and turns
// the coins to their multiplier look, tinted through the material they share.
class CoinMultiplier : public CollectableType {
    BV_COMPONENT(CoinMultiplier)
public:
    using PlayerPicksCoinBooster = std::function<void()>;

    std::shared_ptr<engine::Material> coinMaterial;
    glm::vec4 multiplierColor{1.0f};

    // Raised when the player picks a coin multiplier.
    static engine::Event<> OnCoinMultiplierActive;

    void SetItemType() override;
    void ItemGet(Controller* controller) override;

    void Start() override;
    void CheckLoaded(engine::LoadContext& ctx) const;
};
