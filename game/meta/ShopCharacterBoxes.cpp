/*
 * Sells prize boxes, opens them, hands out free ones and offers a rewarded video for a free box or
 * a save-me. BuyBox only takes the payment; boxes still to be opened are a count in the player
 * prefs that OweBox raises and UseBox lowers before it rolls a prize. Free boxes are limited by a
 * saved count and by two saved times, one for the wait between boxes and one for the reset of the
 * count. Outside iOS and Android the free offers skip the video.
 */
#include <algorithm>
#include <array>

#include "engine/core/Random.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsFlushScope.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIController.h"

namespace {

// The tier a (0..100) picks: 36, 23, 18, 15 and 9 chances in 101.
int BoxTier(int a) {
    // The bounds are inclusive and tested in rising order: 35 gives tier 0, 36 gives tier 1, and
    // 92 to 100 give tier 4.
    if (a <= 35) return 0;
    if (a <= 58) return 1;
    if (a <= 76) return 2;
    if (a <= 91) return 3;
    return 4;
}

constexpr std::array<int, 5> kConsumableAmounts{1, 2, 3, 4, 5};
constexpr std::array<int, 5> kCoinAmounts{200, 500, 1000, 2500, 5000};
constexpr std::array<int, 5> kBillAmounts{1, 3, 5, 7, 10};
constexpr int kSuperpackCoins = 50000;
constexpr int kSuperpackBills = 100;
constexpr const char* kBoxesOwedKey = "BoxesOwed";

void NoVideoDialog() {
    TranslationsManager* texts = TranslationsManager::Instance();
    Dialog::Create(texts->GetTranslationWithFullId("TEXTOS/TEXTO_27"), texts->GetTranslationWithFullId("TEXTOS/TEXTO_28"));
}

}  // namespace

bool ShopCharacter::BuyBox() {
    if (!TryToBuyWithGameCurrency(box.priceType, box.price, "Safe", "BuyBox")) return false;
    Orvane::Bridge::logEventGoogleAnalytics("pur_MisterySafe", std::to_string(box.price),
                                            Purchases::CurrencyName(box.priceType));
    return true;
}

// A negative saved count reads as zero, so OweBox then starts again from one.
int ShopCharacter::BoxesOwed() { return std::max(0, engine::PlayerPrefs::GetInt(kBoxesOwedKey, 0)); }

void ShopCharacter::OweBox() {
    engine::PlayerPrefs::SetInt(kBoxesOwedKey, BoxesOwed() + 1);
    GameData::SaveToDisk();
}

ShopCharacter::BoxItemInfo ShopCharacter::UseBox() {
    const engine::PrefsFlushScope flush;
    // The debt drops before the prize is granted, and only if there is one, so opening a box with
    // nothing owed leaves the count at zero.
    if (const int owed = BoxesOwed(); owed > 0) engine::PlayerPrefs::SetInt(kBoxesOwedKey, owed - 1);
    if (Missions* missions = Missions::Instance(); missions && missions->IsMissionKeyActive("USE_MAGIC_BOX")) {
        missions->OnPlayerGetsMagicBox();
        GameData::SaveTotalMagicBoxes(missions->TotalMagicBoxesObtained());
        GameData::SaveToDisk();
    }
    // Two separate rolls: r picks the kind of prize and a picks its size. The integer range leaves
    // out its upper end, hence 101 for a top value of 100.
    const float r = engine::Random::Range(0.0f, 100.0f);
    const int a = engine::Random::Range(0, 101);
    const BoxItemInfo prize = GrantBoxPrize(r, a);
    GameData::SaveToDisk();
    return prize;
}

// Walks the bands of r from low to high. A consumable at its cap fails its test and the roll moves
// on: r = 10 with shields full becomes an impulse, and with all three full it becomes coins. With
// r = 50 and a = 80 the tier is 3, so the prize is 4 full multiplies.
ShopCharacter::BoxItemInfo ShopCharacter::GrantBoxPrize(float r, int a) {
    const int tier = BoxTier(a);
    const int cap = ConsumableCap();
    const auto consumable = [&](BoxItem item, void (ShopCharacter::*add)(int)) {
        (this->*add)(kConsumableAmounts[static_cast<std::size_t>(tier)]);
        return BoxItemInfo{item, kConsumableAmounts[static_cast<std::size_t>(tier)]};
    };
    if (r < 24.0f && shieldsOwned < cap) return consumable(BoxItem::Shield, &ShopCharacter::AddShields);
    if (r < 48.0f && impulsesOwned < cap) return consumable(BoxItem::Impulse, &ShopCharacter::AddImpulses);
    if (r < 72.0f && fullMultiplysOwned < cap) return consumable(BoxItem::FullMultiply, &ShopCharacter::AddFullMultiplys);
    if (r < 90.4f) {
        AddCoins(kCoinAmounts[static_cast<std::size_t>(tier)], "Safe");
        return {BoxItem::Coin, kCoinAmounts[static_cast<std::size_t>(tier)]};
    }
    if (r < 99.4f) {
        AddBills(kBillAmounts[static_cast<std::size_t>(tier)], "Safe");
        return {BoxItem::Bill, kBillAmounts[static_cast<std::size_t>(tier)]};
    }
    // This check must stay in front of DrawBoxCar, whose loop ends only on a locked car not sold
    // for real money. When none is left, the roll falls to the coin superpack.
    if (r < 99.6f && !AllNonRealMoneyPlayerUnlocked()) {
        const int car = DrawBoxCar();
        purchasesManager->UnlockCarBox(car);
        return {BoxItem::Car, car};
    }
    if (r < 99.8f) {
        AddCoins(kSuperpackCoins, "Safe");
        return {BoxItem::Superpack_Coins, kSuperpackCoins};
    }
    AddBills(kSuperpackBills, "Safe");
    return {BoxItem::Superpack_Bills, kSuperpackBills};
}

int ShopCharacter::DrawBoxCar() const {
    const auto& vehicles = purchasesManager->Vehicles();
    // Draws again until a car qualifies, so owned and real-money cars cost a retry, not the prize.
    for (;;) {
        const int index = engine::Random::Range(0, static_cast<int>(vehicles.size()));
        const Purchases::VehicleData& entry = vehicles[static_cast<std::size_t>(index)];
        if (!entry.IsUnlocked() && entry.Currency() != Purchases::CurrencyType::RealMoney) return index;
    }
}

// ---- The free box ----

std::int64_t ShopCharacter::GetNextFreeBoxTime() const {
    // The wait is widened before the multiplication, so the product in ticks is worked out in 64
    // bits.
    return GameData::LoadFreeBoxUsedTime() + static_cast<std::int64_t>(freeBoxWaitPeriod) * engine::Clock::TicksPerMinute;
}

bool ShopCharacter::IsFreeBoxUsableTime() const { return GetNextFreeBoxTime() < engine::Clock::UtcNowTicks(); }

bool ShopCharacter::IsFreeBoxAvailable() const { return !MaxFreeBoxes() && IsFreeBoxUsableTime(); }

bool ShopCharacter::MaxFreeBoxes() const { return GameData::LoadFreeBoxCount() >= maxFreeBoxes; }

std::int64_t ShopCharacter::GetNextFreeBoxResetTime() const {
    return GameData::LoadFreeBoxResetTime() + static_cast<std::int64_t>(freeBoxResetPeriod) * engine::Clock::TicksPerHour;
}

bool ShopCharacter::IsFreeBoxResetTime() const {
    // A saved time of zero counts as due, so the first reset needs no full period to pass. The
    // test itself changes nothing.
    return GameData::LoadFreeBoxResetTime() == 0 || GetNextFreeBoxResetTime() < engine::Clock::UtcNowTicks();
}

void ShopCharacter::ResetFreeBox() {
    GameData::SaveFreeBoxResetTime();
    GameData::SaveFreeBoxCount(0);
}

void ShopCharacter::FreeBox() {
    if (!Orvane::Bridge::isiOSOrAndroid()) {
        if (SoundManager* sound = SoundManager::Instance()) sound->Play("BuyClick");
        UseFreeBox();
        return;
    }
    // Tested before the ad notice and the timer reset, so a missing video touches neither. When a
    // video does start, this method itself spends no free box.
    if (!OrvaneMediation::isRewardedVideoReady()) {
        NoVideoDialog();
        return;
    }
    if (AppEventHandler* hub = AppEventHandler::Instance()) hub->NotifyAdShown();
    OrvaneMediation::ShowVideoRewardedWithZone("free-box");
    Orvane::Bridge::logEventGoogleAnalytics("Ads", "Show Rewarded", "free-box");
    AppEventHandler::ResetAdvertisingTimer();
}

void ShopCharacter::UseFreeBox() {
    // The allowance spent and the box owed reach the disk together.
    const engine::PrefsFlushScope flush;
    // The new count is saved, then compared: with maxFreeBoxes at 3, the third box saves 3 and
    // starts the reset period.
    const int count = GameData::LoadFreeBoxCount() + 1;
    GameData::SaveFreeBoxCount(count);
    GameData::SaveFreeBoxUsedTime();
    // The reset period runs from the box that used up the allowance.
    if (count >= maxFreeBoxes) GameData::SaveFreeBoxResetTime();
    if (GUIController* gui = GUIController::Instance()) {
        gui->OpenPanelReward(GUIController::RewardType::Box);
        gui->DisableFreeBoxBtt();
    }
}

// ---- Save-me ----

void ShopCharacter::FreeSaveMe() {
    if (!Orvane::Bridge::isiOSOrAndroid()) {
        if (GUICallbacks* callbacks = GUICallbacks::Instance()) callbacks->OnGPSaveMeVideoComplete();
        return;
    }
    if (!OrvaneMediation::isRewardedVideoReady()) {
        NoVideoDialog();
        return;
    }
    // Paused before the video starts, or the offer could run out while the player watches.
    // DoSaveMe resumes it.
    if (GameController* run = GameController::Instance()) run->PauseSaveMeCountDown();
    OrvaneMediation::ShowVideoRewardedWithZone("save-me");
    Orvane::Bridge::logEventGoogleAnalytics("Ads", "Show Rewarded", "save-me");
}

void ShopCharacter::DoSaveMe() {
    // Once the offer has closed (its count-down ran out, or the player left) the bucks stay credited.
    const GUIController* gui = GUIController::Instance();
    if (!gui || !gui->IsPanelSaveMe()) return;
    if (GameController* run = GameController::Instance()) run->ResumeSaveMeCountDown();
    if (GUICallbacks* callbacks = GUICallbacks::Instance()) callbacks->OnClickGPSaveMe();
}
