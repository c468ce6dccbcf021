/*
 * Checks which parts of a buy button are visible in each of its states: priced in either game
 * currency, priced in real money, disabled with a message, or hidden. The tests build a button
 * with its labels and icons by hand and hand the pointers to the reference holder, whose calls
 * switch the child objects on and off. The store label doubles as the place for the disabled
 * message, so the tests move between states to prove that nothing of the previous one remains.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/meta/BuyButtonGuiReferences.h"
#include "tests/support/WorldFixture.h"

namespace {

class BuyButtonGuiReferencesTest : public testing_support::WorldFixture {
protected:
    BuyButtonGuiReferences MakeButton() {
        engine::GameObject* button = Make("Buy");
        // The sprite sits on the same object as the button, which is where ButtonSpriteComponent
        // is expected to find it.
        button->AddComponent<engine::UISprite>();
        BuyButtonGuiReferences refs;
        refs.Button = button->AddComponent<engine::UIButton>();
        refs.GameCurrencyPriceLabel = Make("Price", button->transform())->AddComponent<engine::UILabel>();
        refs.RealMoneyPriceLabel = Make("Store", button->transform())->AddComponent<engine::UILabel>();
        refs.CoinIcon = Make("Coin", button->transform());
        refs.BuckIcon = Make("Buck", button->transform());
        // Returned by value: the holder carries only pointers, and the objects stay in the test's
        // world.
        return refs;
    }
    // Looks at the label object's own active flag, because the labels are hidden as whole objects.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
};

TEST_F(BuyButtonGuiReferencesTest, APriceShowsItsCurrencysIconAndLabel) {
    struct Case {
        Purchases::CurrencyType currency;
        bool coin, buck, gameLabel, storeLabel;
    };
    // Coin and buck prices share one label and differ by icon; a store price uses the other label
    // and no icon.
    const std::vector<Case> cases = {{Purchases::CurrencyType::Coin, true, false, true, false},
                                     {Purchases::CurrencyType::Buck, false, true, true, false},
                                     {Purchases::CurrencyType::RealMoney, false, false, false, true}};
    for (const Case& c : cases) {
        BuyButtonGuiReferences refs = MakeButton();
        // This hides both icons and puts "MAX" in the store label, so SetPrice has to undo all of
        // it and enable the button again.
        refs.DisableButton("MAX");  // every state from a disabled button
        refs.SetPrice(c.currency, "1,99 $");
        const int kind = static_cast<int>(c.currency);
        EXPECT_TRUE(refs.IsShown()) << kind;
        EXPECT_TRUE(refs.Button->isEnabled()) << kind;
        EXPECT_EQ(refs.CoinIcon->activeSelf(), c.coin) << kind;
        EXPECT_EQ(refs.BuckIcon->activeSelf(), c.buck) << kind;
        EXPECT_EQ(Shown(refs.GameCurrencyPriceLabel), c.gameLabel) << kind;
        EXPECT_EQ(Shown(refs.RealMoneyPriceLabel), c.storeLabel) << kind;
        EXPECT_EQ((c.storeLabel ? refs.RealMoneyPriceLabel : refs.GameCurrencyPriceLabel)->text(), "1,99 $") << kind;
    }
}

TEST_F(BuyButtonGuiReferencesTest, DisabledShowsTheMessageAloneAndHiddenHidesTheButton) {
    BuyButtonGuiReferences refs = MakeButton();
    // This overload takes the price as a number and turns it into text itself.
    refs.SetPrice(ShopCharacter::ItemData{2500, Purchases::CurrencyType::Coin});
    EXPECT_EQ(refs.GameCurrencyPriceLabel->text(), "2500");
    refs.DisableButton("MAX");
    EXPECT_TRUE(refs.IsShown());
    EXPECT_FALSE(refs.Button->isEnabled());
    EXPECT_FALSE(refs.CoinIcon->activeSelf());
    EXPECT_FALSE(refs.BuckIcon->activeSelf());
    EXPECT_FALSE(Shown(refs.GameCurrencyPriceLabel));
    EXPECT_TRUE(Shown(refs.RealMoneyPriceLabel));
    EXPECT_EQ(refs.RealMoneyPriceLabel->text(), "MAX");
    EXPECT_EQ(refs.ButtonSpriteComponent(), refs.Button->GetComponent<engine::UISprite>());
    // Hiding differs from disabling: a disabled button still counts as shown.
    refs.HideButton();
    EXPECT_FALSE(refs.IsShown());
}

}  // namespace
