/*
 * Answers which UI panels are open and switches the tabs of the menu screens. Opening a garage
 * page ends in SwitchTab, which takes a list pairing each page with its bar button and spark,
 * closes the tabs that were not chosen and opens the chosen one. The tab number is the position in
 * that list, so the lists and their callers must agree on order. OpenPanelPlayer clears the screen
 * before opening the car page, because clearing also turns off the shop camera that the car page
 * needs.
 */
#include "engine/render/TextMesh.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIButton.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIWait.h"

namespace {

// Passes a null component through as a null object, so optional components can stand in the same
// lists as plain panels.
engine::GameObject* ObjectOf(engine::Component* component) { return component ? component->gameObject() : nullptr; }

engine::TweenPosition* PositionTweenOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::TweenPosition>() : nullptr;
}

// Rewound to its start and stopped.
void RewindAndDisable(engine::GameObject* go) {
    // The start of the tween is the resting place of an unselected tab. Disabling it after the
    // rewind keeps it from moving away again.
    if (engine::TweenPosition* tween = PositionTweenOf(go)) {
        tween->ResetToBeginning();
        tween->SetEnabled(false);
    }
}

// Seen only by the shop camera, with its shadows on, whatever was hidden below it.
void ShowInGarage(engine::GameObject& model) {
    // The layer is set on each object separately, so the call recurses through the whole tree.
    // Objects without the Shadow tag keep their active state.
    model.layer = GUIController::playerLayer;
    if (model.CompareTag("Shadow")) model.SetActive(true);
    for (int i = 0; i < model.transform()->childCount(); ++i) ShowInGarage(*model.transform()->GetChild(i)->gameObject());
}

// A null name means the screen is not logged.
void LogScreen(const char* name) {
    if (name) Orvane::Bridge::logScreenGoogleAnalytics(name);
}

}  // namespace

// These queries can be true together: OpenPanelPlayer leaves both panelPlayer and panelCar on, the
// first as the frame and the second as the tab inside it.
bool GUIController::IsPanelPlayer() const { return IsOpen(panelPlayer); }
bool GUIController::IsPanelCar() const { return IsOpen(panelCar); }
bool GUIController::IsPanelSkin() const { return IsOpen(panelSkin); }
bool GUIController::IsPanelUpgrades() const { return IsOpen(panelUpgrades); }
bool GUIController::IsPanelMission() const { return IsOpen(panelMission); }
bool GUIController::IsPanelMissionGP() const { return IsOpen(panelMissionGP); }
bool GUIController::IsPanelMissionDaily() const { return IsOpen(panelMissionDaily); }
bool GUIController::IsPanelMissionCollect() const { return IsOpen(panelMissionCollect); }
bool GUIController::IsPanelShop() const { return IsOpen(panelShop); }
bool GUIController::IsPanelCoins() const { return IsOpen(panelCoins); }
bool GUIController::IsPanelBills() const { return IsOpen(panelBills); }
bool GUIController::IsPanelBuyConsum() const { return IsOpen(panelBuyConsum); }
bool GUIController::IsPanelBuyBox() const { return IsOpen(panelBuyBox); }
bool GUIController::IsPanelBuyBoxInfo() const { return IsOpen(panelBuyBoxInfo); }
bool GUIController::IsPanelOptions() const { return IsOpen(panelOptions); }
bool GUIController::IsPanelNews() const { return IsOpen(panelNews); }
bool GUIController::IsPanelPause() const { return IsOpen(panelPause); }
bool GUIController::IsPanelConsumibles() const { return IsOpen(panelConsumibles); }
bool GUIController::IsPanelInfoMission() const { return IsOpen(panelInfoMission); }
bool GUIController::IsPanelRateMe() const { return IsOpen(panelRateMe); }
// The waiting panel belongs to guiWait, so without that object the answer is false.
bool GUIController::IsPanelWait() const { return guiWait && guiWait->IsPanelWait(); }
bool GUIController::PlayerIsOnPremiunScreen() const { return IsPanelReward() || IsPanelShop(); }

std::string GUIController::GetActivePanelName() const {
    using Query = bool (GUIController::*)() const;
    // The first open panel wins, so one that can lie over another must come before it. With
    // panelBuyBox and panelBuyBoxInfo both open the result is "BoxInfoRewards"; swapping those
    // rows would hide the info panel from callers. The frames panelPlayer, panelShop and
    // panelMission are left out, since the tab inside them gives the more exact name.
    static const std::pair<Query, const char*> kOrder[] = {
        {&GUIController::IsPanelNews, "News"},
        {&GUIController::IsPanelPause, "Pause"},
        {&GUIController::IsPanelSaveMe, "SaveMe"},
        {&GUIController::IsPanelPlay, "Gameplay"},
        {&GUIController::IsPanelDialog, "BuyDialog"},
        {&GUIController::IsPanelWait, "Waiting"},
        {&GUIController::IsPanelInfoRecord, "NewRecord"},
        {&GUIController::IsPanelReward, "Reward"},
        {&GUIController::IsPanelScore, "Score"},
        {&GUIController::IsPanelCar, "PlayerCars"},
        {&GUIController::IsPanelSkin, "PlayerSkins"},
        {&GUIController::IsPanelUpgrades, "PlayerUpgrades"},
        {&GUIController::IsPanelCoins, "ShopCoinsPacks"},
        {&GUIController::IsPanelOptions, "Options"},
        {&GUIController::IsPanelMissionGP, "ScoreMultiplierMissions"},
        {&GUIController::IsPanelMissionDaily, "DailyMission"},
        {&GUIController::IsPanelMissionCollect, "WeeklyMissions"},
        {&GUIController::IsPanelInfoMission, "MissionComplete"},
        {&GUIController::IsPanelConsumibles, "GameplayConsumables"},
        {&GUIController::IsPanelBuyConsum, "ShopConsumables"},
        {&GUIController::IsPanelBuyBoxInfo, "BoxInfoRewards"},
        {&GUIController::IsPanelBuyBox, "ShopBox"},
        {&GUIController::IsPanelBills, "ShopBillsPacks"},
        {&GUIController::IsPanelIni, "HomeScreen"},
    };
    for (const auto& [query, name] : kOrder)
        if ((this->*query)()) return name;
    // Reached when no query in the table holds, for example when just a frame is open without one
    // of its tabs.
    return "Unknown";
}

// With false this clears the screen, so a caller must turn on its own panel afterwards, as
// OpenPanelPlayer does. With true it also enables guiWait and leaves the blur untouched.
void GUIController::SetAllPanelsActiveIf(bool show) {
    for (engine::GameObject* panel :
         {panelIni,        panelPlayer,     panelMission,      panelShop,       panelPlay,        panelSaveMe,
          panelPause,      panelScore,      panelOptions,      panelReward,     panelInfoMission, panelInfoRecord,
          panelNews,       panelDialog,     panelRateMe,       panelCar,        panelUpgrades,    panelMissionGP,
          panelMissionDaily, panelMissionCollect, panelCoins,  panelBills,      panelBuyConsum,   panelBuyBox,
          panelBuyBoxInfo, panelConsumibles, cameraShop,       ObjectOf(highscore3D), ObjectOf(highscore3D_back)})
        SetActiveIfPresent(panel, show);
    if (show) {
        if (guiWait) guiWait->Enable();
        return;
    }
    if (guiWait) guiWait->Disable();
    for (engine::GameObject* extra : {cameraShop, ObjectOf(highscore3D), ObjectOf(highscore3D_back)})
        SetActiveIfPresent(extra, false);
    DisableBlur();
}

// The order is fixed by the callers: OpenPanelCar passes 0, OpenPanelSkin 1 and OpenPanelOffers 2.
// The list is rebuilt on each call, so it holds the current member pointers.
std::vector<GUIController::Tab> GUIController::GarageTabs() const {
    return {{panelCar, buyCarBtt, carSpark}, {panelSkin, buySkinBtt, skinSpark}, {panelUpgrades, buyUpgradeBtt, upgradeSpark}};
}

// Tab numbers for SwitchTab: 0 coins, 1 bills, 2 consumables, 3 boxes.
std::vector<GUIController::Tab> GUIController::ShopTabs() const {
    return {{panelCoins, buyCoinsBtt, coinSpark},
            {panelBills, buyBillsBtt, billSpark},
            {panelBuyConsum, buyConsumBtt, consumSpark},
            {panelBuyBox, buyBoxBtt, boxSpark}};
}

// Tab numbers for SwitchTab: 0 panelMissionGP, 1 panelMissionDaily, 2 panelMissionCollect.
std::vector<GUIController::Tab> GUIController::MissionTabs() const {
    return {{panelMissionGP, buyMissionGpBtt, gpSpark},
            {panelMissionDaily, buyMissionDailyBtt, dailySpark},
            {panelMissionCollect, buyMissionCollectBtt, weeklySpark}};
}

// The open argument must be below tabs.size(), as it indexes the list directly. With GarageTabs
// and open = 1, entries 0 and 2 are hidden, rewound and marked unselected, then entry 1 is shown,
// its button and spark tweens play, and the screen is logged.
void GUIController::SwitchTab(const std::vector<Tab>& tabs, std::size_t open, const char* screenName) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Tab& tab = tabs[i];
        if (i == open) continue;
        SetActiveIfPresent(tab.page, false);
        RewindAndDisable(ObjectOf(tab.button));
        RewindAndDisable(tab.spark);
        setDownBarButtonUnselected(tab.button);
    }
    const Tab& chosen = tabs[open];
    SetActiveIfPresent(chosen.page, true);
    PlayTween(PositionTweenOf(ObjectOf(chosen.button)));
    PlayTween(PositionTweenOf(chosen.spark));
    setDownBarButtonSelected(chosen.button);
    LogScreen(screenName);
}

// ---- The garage ----

void GUIController::OpenPanelPlayer() {
    // Must come first: it turns off panelPlayer and cameraShop, which the following steps turn on
    // again.
    SetAllPanelsActiveIf(false);
    SetActiveIfPresent(panelPlayer, true);
    if (MainMenuSceneController* menu = MainMenuSceneController::Instance()) menu->EnablePilot();
    OpenPanelCar();
    if (SettingMaterial* look = SettingMaterial::Instance()) look->DisableWeather();
}

void GUIController::OpenPanelCar() {
    SetActiveIfPresent(panelSkin, false);
    const ShopCharacter* shop = ShopCharacter::Instance();
    auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    // An index at or past the end of the list shows no model: with 5 vehicles, index 5 is skipped.
    // The tab still opens in that case, and also when there is no ShopCharacter.
    if (shop && shop->GetSelectedCar() < static_cast<int>(vehicles.size())) {
        if (engine::GameObject* model = vehicles[static_cast<std::size_t>(shop->GetSelectedCar())].shopInfo.Model()) {
            ShowInGarage(*model);
        }
    }
    SetActiveIfPresent(panelUpgrades, false);
    SetActiveIfPresent(cameraShop, true);
    // Puts the camera back at its initial position, undoing any move made since.
    if (cameraShop) cameraShop->transform()->SetPosition(cameraShopIniPos);
    SwitchTab(GarageTabs(), 0, "Cars");
}

void GUIController::OpenPanelSkin() {
    SetActiveIfPresent(panelCar, false);
    SetActiveIfPresent(panelUpgrades, false);
    SetActiveIfPresent(cameraShop, true);
    if (cameraShop) cameraShop->transform()->SetPosition(cameraShopIniPos);
    SwitchTab(GarageTabs(), 1, "Skins");
}

// The page behind this tab is panelUpgrades, so it is logged as "Offers" while GetActivePanelName
// calls it "PlayerUpgrades". Unlike the car and skin tabs, it leaves the shop camera as it was.
void GUIController::OpenPanelOffers() {
    SetActiveIfPresent(panelSkin, false);
    SetActiveIfPresent(panelCar, false);
    SwitchTab(GarageTabs(), 2, "Offers");
}

// Does nothing when there is no guiWait; the same holds for ClosePanelWait.
void GUIController::OpenPanelWait() {
    if (guiWait) guiWait->OpenPanelWait();
}

void GUIController::ClosePanelWait() {
    if (guiWait) guiWait->ClosePanelWait();
}
