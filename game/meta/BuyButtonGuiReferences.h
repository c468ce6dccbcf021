#pragma once

#include <string>

#include "engine/data/Reflect.h"
#include "game/meta/CurrencyType.h"
#include "game/meta/ShopCharacter.h"

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
}

// The widgets of one buy button: a price in a game currency beside its coin or buck icon, or
// a store price alone.
struct BuyButtonGuiReferences {
    BV_STRUCT(BuyButtonGuiReferences)
    engine::UIButton* Button = nullptr;
    engine::UILabel* GameCurrencyPriceLabel = nullptr;
    engine::UILabel* RealMoneyPriceLabel = nullptr;
    engine::GameObject* CoinIcon = nullptr;
    engine::GameObject* BuckIcon = nullptr;

    void HideButton();
    void enableButton();
    // Shown but not clickable, the message in the store-price label.
    void DisableButton(const std::string& message);
    void SetPrice(Purchases::CurrencyType currency, const std::string& priceText);
    void SetPrice(const ShopCharacter::ItemData& itemData);
    // The button's sprite, looked up on first use.
    engine::UISprite* ButtonSpriteComponent();
    bool IsShown() const;

private:
    engine::UISprite* buttonSprite_ = nullptr;
};
