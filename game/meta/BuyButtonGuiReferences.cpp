/*
 * Switches one buy button between hidden, shown but disabled with a message, and shown with a
 * price. SetPrice enables the button before it fills in the labels and icons, so it also undoes an
 * earlier HideButton or DisableButton. The widget pointers may be null, and those parts are then
 * skipped.
 */
#include "game/meta/BuyButtonGuiReferences.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// A null text changes only the visibility and leaves the label's old wording in place.
void ShowLabel(engine::UILabel* label, bool on, const std::string* text = nullptr) {
    if (!label) return;
    label->gameObject()->SetActive(on);
    if (text) label->SetText(*text);
}

}  // namespace

BV_REFLECT_STRUCT(BuyButtonGuiReferences, BV_FIELD(BuyButtonGuiReferences, Button),
                  BV_FIELD(BuyButtonGuiReferences, GameCurrencyPriceLabel),
                  BV_FIELD(BuyButtonGuiReferences, RealMoneyPriceLabel), BV_FIELD(BuyButtonGuiReferences, CoinIcon),
                  BV_FIELD(BuyButtonGuiReferences, BuckIcon))

void BuyButtonGuiReferences::HideButton() {
    if (Button) Button->gameObject()->SetActive(false);
}

void BuyButtonGuiReferences::enableButton() {
    if (!Button) return;
    Button->gameObject()->SetActive(true);
    Button->SetIsEnabled(true);
}

// This reads the object's own active flag, so a button that DisableButton made unclickable still
// counts as shown.
bool BuyButtonGuiReferences::IsShown() const { return Button && Button->gameObject()->activeSelf(); }

void BuyButtonGuiReferences::DisableButton(const std::string& message) {
    if (Button) {
        // The object may have been switched off by HideButton, and the message needs a visible
        // button.
        Button->gameObject()->SetActive(true);
        Button->SetIsEnabled(false);
    }
    Show(CoinIcon, false);
    Show(BuckIcon, false);
    ShowLabel(GameCurrencyPriceLabel, false);
    ShowLabel(RealMoneyPriceLabel, true, &message);
}

void BuyButtonGuiReferences::SetPrice(Purchases::CurrencyType currency, const std::string& priceText) {
    enableButton();
    // Whatever is not real money goes to the game-currency label; an icon shows only for its own
    // currency, so a store price has neither.
    const bool store = currency == Purchases::CurrencyType::RealMoney;
    ShowLabel(RealMoneyPriceLabel, store, store ? &priceText : nullptr);
    ShowLabel(GameCurrencyPriceLabel, !store, store ? nullptr : &priceText);
    Show(CoinIcon, currency == Purchases::CurrencyType::Coin);
    Show(BuckIcon, currency == Purchases::CurrencyType::Buck);
}

void BuyButtonGuiReferences::SetPrice(const ShopCharacter::ItemData& itemData) {
    SetPrice(itemData.priceType, std::to_string(itemData.price));
}

engine::UISprite* BuyButtonGuiReferences::ButtonSpriteComponent() {
    // Once found, the sprite is kept even if Button is later set to another widget; a failed
    // lookup is tried again on the next call.
    if (!buttonSprite_ && Button) buttonSprite_ = Button->GetComponent<engine::UISprite>();
    return buttonSprite_;
}
