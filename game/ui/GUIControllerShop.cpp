/*
 * Opens the shop's four tabs and fills them with store prices, item costs, owned counts and the 3D
 * box. Each tab opener starts with OpenPanelShop, which ends a run in progress and hides the other
 * panels, then fills its page and ends with SwitchTab. The 3D models are placed by code at the
 * position of a widget, with offsets and scales picked by device profile name. The chase camera is
 * shared state: the box info overlay turns it off, and both closing that overlay and opening the
 * shop turn it on.
 */
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/render/Camera.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/UIWidget.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/TranslationsManager.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/CameraFollow.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIResolution.h"

namespace {

// PlayTween has to accept null, since a missing object and a missing tween both reach it that way.
void ReplayPositionTween(engine::GameObject* go) {
    GUIController::PlayTween(go ? go->GetComponent<engine::TweenPosition>() : nullptr);
}

void ShowIcon(engine::UISprite* icon, bool shown) {
    if (icon) icon->gameObject()->SetActive(shown);
}

// The device layout profile's name; empty without a profile.
std::string DeviceName() {
    const GUIResolution* resolution = GUIResolution::Instance();
    const GUIResolution::Device* device = resolution ? resolution->GetDevice() : nullptr;
    return device ? device->name : std::string();
}

// A missing widget gives the world origin, so the model is still placed, at its offset from there.
glm::vec3 CentreOf(const engine::UIWidget* spot) { return spot ? spot->transform()->position() : glm::vec3(0.0f); }

void SetUniformScale(engine::GameObject* go, const glm::vec3& scale) {
    if (go) go->transform()->SetLocalScale(scale);
}

// Every price of the page from the store, pack by pack in catalogue order.
void FillPrices(const std::vector<engine::UILabel*>& labels, const std::vector<Purchases::Pack>& packs) {
    // Label i belongs to pack i. A null label skips its pack without shifting the others, and the
    // shorter list ends the loop, so surplus labels keep their text.
    for (std::size_t i = 0; i < packs.size() && i < labels.size(); ++i)
        if (labels[i]) labels[i]->SetText(Orvane::Bridge::getProductLocalizedPrice(packs[i].id));
}

}  // namespace

void GUIController::OpenPanelShop() {
    GameController* run = GameController::Instance();
    // EndPlaying is called just for a run in progress; opening the shop from a menu leaves the run
    // controller alone.
    if (run && run->IsPlaying()) {
        SetActiveIfPresent(cameraScore, false);
        run->EndPlaying();
    }
    // Leaving the box overlay by any opener brings the world back.
    SetChaseCameraEnabled(true);
    // Hide everything first, then show the shop; the other way round the shop would be hidden
    // again.
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelShop, true);
}

// SetCoinsAndBills fills the coin and the buck page together, so OpenPanelBills needs no separate
// price code. The index given to SwitchTab must match the order of ShopTabs: 0 coins, 1 bills, 2
// single-use items, 3 box.
void GUIController::OpenPanelCoins() {
    OpenPanelShop();
    SetCoinsAndBills();
    PlayTween(coinsShopTitle);
    PlayTween(coinsShopTitleText);
    SwitchTab(ShopTabs(), 0, "Buy Coins");
}

void GUIController::OpenPanelBills() {
    OpenPanelShop();
    SetCoinsAndBills();
    PlayTween(bucksShopTitle);
    PlayTween(bucksShopTitleText);
    SwitchTab(ShopTabs(), 1, "Buy Bills");
}

void GUIController::OpenPanelBuyConsum() {
    OpenPanelShop();
    InitSingleUseItemsCost();
    SwitchTab(ShopTabs(), 2, "Buy Consumibles");
}

void GUIController::OpenPanelBuyBox() {
    OpenPanelShop();
    // Used as a reset, even if the info overlay is not open: it turns panelBuyBox and the box on
    // and puts the box back into its idle pose.
    ClosePanelBuyBoxInfo();
    if (const ShopCharacter* shop = ShopCharacter::Instance()) SetBoxCost(shop->box.price, shop->box.priceType);
    for (engine::UITweener* title : {boxTitle, boxTitleText}) {
        if (!title) continue;
        PlayTween(title);
        // From nothing, so that it grows in.
        title->transform()->SetLocalScale(glm::vec3(0.0f));
    }
    PlaceBox3D();
    SwitchTab(ShopTabs(), 3, "Buy Box");
}

void GUIController::PlaceBox3D() const {
    if (!box3D) return;
    // Raised by 0.1 so that the box sits a little above the centre of its back panel.
    Set3D(CentreOf(boxBack) + glm::vec3(0.0f, 0.1f, 0.0f), box3D);
    const std::string device = DeviceName();
    // The scale is 300 for "iPhone4", 400 for "iPhone5" and 250 for other profiles or none.
    const float scale = device == "iPhone4" ? 300.0f : device == "iPhone5" ? 400.0f : 250.0f;
    SetUniformScale(box3D, glm::vec3(scale));
}

// The stand-in store answers as the phones' stores do, so its prices show here too.
void GUIController::SetCoinsAndBills() {
    // Starts loading and returns at once, leaving the price labels as they are. Nothing here waits
    // for the store, so the prices appear when this is called again after loading.
    if (!Orvane::Bridge::IsStoreLoaded() || !Orvane::Bridge::IsConnected()) {
        Orvane::Bridge::loadStore();
        return;
    }
    const Purchases::PurchasesManager& catalogue = *Purchases::PurchasesManager::Instance();
    FillPrices(buyCoinsPrice, catalogue.coinPacks);
    FillPrices(buyBillsPrice, catalogue.buckPacks);
}

void GUIController::InitSingleUseItemsCost() {
    if (const ShopCharacter* shop = ShopCharacter::Instance()) {
        SetImpulseCost(shop->impulse.price, shop->impulse.priceType);
        SetShieldCost(shop->shield.price, shop->shield.priceType);
        SetFullMultiplyCost(shop->fullMultiply.price, shop->fullMultiply.priceType);
    }
    // The owned counts come from the saved data and not from the shop, so they are filled in even
    // when there is no ShopCharacter.
    SetImpulseAmount(GameData::LoadImpulses());
    SetShieldAmount(GameData::LoadShields());
    SetFullMultiplyAmount(GameData::LoadFullMultiplys());
}

void GUIController::SetCost(engine::UILabel* label, engine::UISprite* coinIcon, engine::UISprite* billIcon, int amount,
                            Purchases::CurrencyType priceType) {
    if (!label) return;
    // The buy button is expected on the label's direct parent; setting a cost also makes it
    // clickable again.
    if (engine::Transform* parent = label->transform()->parent())
        if (auto* button = parent->gameObject()->GetComponent<engine::UIButton>()) button->SetEnabled(true);
    label->SetText(std::to_string(amount));
    // A real-money price leaves the icons as they are: its buy handler decides what a click does.
    if (priceType == Purchases::CurrencyType::RealMoney) return;
    // One icon is shown and the other hidden: a price of 500 in coins reads "500" beside the coin
    // icon.
    ShowIcon(coinIcon, priceType == Purchases::CurrencyType::Coin);
    ShowIcon(billIcon, priceType == Purchases::CurrencyType::Buck);
}

void GUIController::SetImpulseCost(int amount, Purchases::CurrencyType priceType) {
    SetCost(impulsePrice, impulseCoinPrice, impulseBillPrice, amount, priceType);
}

void GUIController::SetShieldCost(int amount, Purchases::CurrencyType priceType) {
    SetCost(shieldPrice, shieldCoinPrice, shieldBillPrice, amount, priceType);
}

void GUIController::SetFullMultiplyCost(int amount, Purchases::CurrencyType priceType) {
    SetCost(fullMultiplyPrice, fullMultiplyCoinPrice, fullMultiplyBillPrice, amount, priceType);
}

void GUIController::SetBoxCost(int amount, Purchases::CurrencyType priceType) {
    SetCost(boxPrice, boxCoinPrice, boxBillPrice, amount, priceType);
}

// The template is fetched on first use and kept in ownText; clearing ownText makes the next call
// fetch it again. Without translations the fallback "{0}" shows the bare number.
const std::string& GUIController::OwnText() {
    if (!ownText) {
        const TranslationsManager* translations = TranslationsManager::Instance();
        ownText = translations ? translations->GetTranslationWithFullId("TEXTOS/ITEMS_OWNED") : std::string("{0}");
    }
    return *ownText;
}

void GUIController::SetOwnedCount(engine::UILabel* label, int amount) {
    if (!label) return;
    // Works on a copy, because OwnText returns the cached template by reference and replacing in
    // place would fix the first number for all labels.
    std::string text = OwnText();
    // Replaces the first "{0}", three characters long: "Owned: {0}" with 7 becomes "Owned: 7". A
    // text without the mark is shown unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(amount));
    label->SetText(text);
}

void GUIController::SetImpulseAmount(int amount) {
    // Stored before the label is touched, so the count is right even in a scene without the label.
    impulseAmount = amount;
    SetOwnedCount(impulseAmountLabel, amount);
}

void GUIController::SetShieldAmount(int amount) {
    shieldAmount = amount;
    SetOwnedCount(shieldAmountLabel, amount);
}

void GUIController::SetFullMultiplyAmount(int amount) {
    fullMultiplyAmount = amount;
    SetOwnedCount(fullMultiplyAmountLabel, amount);
}

// Switches the Camera component and not its object, so the object carrying CameraFollow stays
// active while nothing is drawn.
void GUIController::SetChaseCameraEnabled(bool enabled) {
    if (CameraFollow* chase = CameraFollow::Instance())
        if (auto* camera = chase->gameObject()->GetComponent<engine::Camera>()) camera->SetEnabled(enabled);
}

void GUIController::OpenPanelBuyBoxInfo() {
    // The world is not drawn behind the overlay.
    SetChaseCameraEnabled(false);
    // These three switches and the camera are mirrored in ClosePanelBuyBoxInfo; a change to one
    // side needs the same change in the other.
    SetActiveIfPresent(panelBuyBox, false);
    SetActiveIfPresent(box, false);
    SetActiveIfPresent(panelBuyBoxInfo, true);
    PlaceBoxInfoModels();
    Orvane::Bridge::logScreenGoogleAnalytics("Buy Box Info");
}

void GUIController::PlaceBoxInfoModels() const {
    const std::string device = DeviceName();
    const bool iPhone4 = device == "iPhone4";
    const bool iPhone5 = device == "iPhone5";
    const bool phone = iPhone4 || iPhone5;
    // Half the distance between the two models on the fourth spot: on "iPhone4" they stand at x
    // +0.27 and -0.27, so 0.54 apart.
    const float pair = iPhone4 ? 0.27f : iPhone5 ? 0.25f : 0.3f;
    // Half the width of the block of four on the first spot, whose models sit at plus and minus
    // this in x and 0.1 up or down in y.
    const float group = phone ? 0.08f : 0.1f;
    struct Placement {
        engine::GameObject* model;
        const engine::UIWidget* spot;
        glm::vec3 offset;
        glm::vec3 scale;
    };
    // One row per model: the model, the widget it stands on, the offset from that widget's centre
    // and the scale. Several rows share a spot and are told apart by their offsets alone.
    const Placement placements[] = {
        {boxInfoReward43D, boxInfoReward4Back, {pair, 0.0f, 0.0f}, glm::vec3(200.0f)},
        {boxInfoReward43D_2, boxInfoReward4Back, {-pair, 0.0f, 0.0f}, glm::vec3(phone ? 200.0f : 190.0f)},
        {boxInfoReward33D, boxInfoReward3Back, glm::vec3(0.0f), glm::vec3(120.0f)},
        {boxInfoReward23D, boxInfoReward2Back, glm::vec3(0.0f),
         iPhone5 ? glm::vec3(200.0f) : glm::vec3(220.0f, 200.0f, 220.0f)},
        {boxInfoReward13D, boxInfoReward1Back, {group, 0.1f, 0.0f},
         glm::vec3(iPhone4 ? 220.0f : iPhone5 ? 240.0f : 190.0f)},
        {boxInfoReward13D_2, boxInfoReward1Back, {-group, 0.1f, 0.0f}, glm::vec3(phone ? 140.0f : 130.0f)},
        {boxInfoReward13D_3, boxInfoReward1Back, {group, -0.1f, 0.0f}, glm::vec3(phone ? 140.0f : 130.0f)},
        {boxInfoReward13D_4, boxInfoReward1Back, {-group, -0.1f, 0.0f}, glm::vec3(phone ? 140.0f : 130.0f)},
    };
    for (const Placement& placement : placements) {
        // A missing model is skipped, so a scene may leave some of them out.
        if (!placement.model) continue;
        Set3D(CentreOf(placement.spot) + placement.offset, placement.model);
        SetUniformScale(placement.model, placement.scale);
    }
}

void GUIController::ClosePanelBuyBoxInfo() {
    SetChaseCameraEnabled(true);
    SetActiveIfPresent(panelBuyBox, true);
    SetActiveIfPresent(box, true);
    if (engine::Animation* clips = box ? box->GetComponent<engine::Animation>() : nullptr) {
        // The state may be absent, so it is checked. Setting its time to 0 before Play and Sample
        // makes the sampled pose the first frame of "Open".
        if (engine::AnimationState* open = clips->GetState("Open")) open->SetTime(0.0f);
        clips->Play("Open");
        clips->Sample();
        clips->Stop();
        clips->Play("Idle");
    }
    SetActiveIfPresent(panelBuyBoxInfo, false);
}

// Replays the effect alone; the count and the cost are set elsewhere, so the order of the calls
// does not matter.
void GUIController::ImpulseSpark() { ReplayPositionTween(impulseSpark); }

void GUIController::ShieldSpark() { ReplayPositionTween(shieldSpark); }

void GUIController::FullMultSpark() { ReplayPositionTween(fullmultSpark); }
