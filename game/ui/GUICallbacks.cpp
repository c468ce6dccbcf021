/*
 * Turns button clicks into actions on the panels, the shop, the store bridge and the run. The
 * constructor registers the handlers by name, and they reach their targets through singletons;
 * where one handler serves several buttons, the toolkit's current button is looked up in
 * GUIController's lists. Handlers that open a menu stamp clicIniDB with the game time, and the tab
 * handlers stay idle while that stamp equals the current time. A save-me is paid in bucks at once,
 * leads to a pack offer in a dialog, or follows a video and revives at the end of the frame.
 * SaveMeOfferOpen is tested on the way to each payment.
 */
#include "game/ui/GUICallbacks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/LanguageSource.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PrefsFlushScope.h"
#include "engine/ui/UIButton.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/AppEventHandlerData.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/BossManager.h"
#include "game/ui/Dialog.h"
#include "game/ui/GUIController.h"
#include "game/ui/GUIGrid.h"
#include "game/ui/UsePowerUpViewController.h"

namespace {

// Callers need a live GUIController, since the singleton is dereferenced as it is.
GUIController& Gui() { return *GUIController::Instance(); }

// A missing PatternSystem counts as not loaded, so guarded handlers do nothing until the track
// exists.
bool LoadingComplete() {
    const PatternSystem* track = PatternSystem::Instance();
    return track && track->GetLoadingComplete();
}

// The text with its one {0} placeholder filled.
std::string Fill(std::string text, const std::string& value) {
    // Text without the mark comes back unchanged. Fill("Hi {0}!", "Bo") finds the mark at 3, swaps
    // three characters and gives "Hi Bo!".
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// Null when the toolkit has no current button, for example when a handler is called from code
// instead of by a click.
engine::GameObject* ClickedObject() {
    engine::UIButton* button = engine::UIButton::current();
    return button ? button->gameObject() : nullptr;
}

// The position of the clicked button among `buttons`, or -1.
int ClickedIndex(const std::vector<engine::UIButton*>& buttons) {
    const engine::GameObject* clicked = ClickedObject();
    if (!clicked) return -1;
    // Null entries are skipped but keep their place in the numbering: with {a, null, c} a click on
    // c gives 2.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->gameObject() == clicked) return static_cast<int>(i);
    return -1;
}

GUIGrid* GridOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<GUIGrid>() : nullptr; }

void Buy(const std::string& productId) {
    // The flag goes up before the bridge is called, so it already holds if an answer arrives
    // during the call.
    ShopCharacter::Instance()->buying = true;
    Orvane::Bridge::buyProduct(productId);
}

// The index is the position of the clicked button, so the button list and the catalogue must share
// one order. An index of -1, or one past the end of a shorter catalogue, buys nothing and leaves
// the buying flag alone.
void BuyCatalogPack(const std::vector<Purchases::Pack>& packs, int index) {
    if (index < 0 || index >= static_cast<int>(packs.size())) return;
    Buy(packs[static_cast<std::size_t>(index)].Id());
}

// Buys the element that the carousel has in focus, not one tied to the button. The grid is sought
// on the clicked button's parent and, with grandparentToo, one level higher if the parent has
// none. The member pointer picks the ShopCharacter method, so cars and skins share the search.
void BuyFocused(bool grandparentToo, void (ShopCharacter::*buy)(int), const char* what) {
    engine::GameObject* clicked = ClickedObject();
    engine::Transform* parent = clicked ? clicked->transform()->parent() : nullptr;
    GUIGrid* grid = GridOf(parent);
    if (!grid && grandparentToo && parent) grid = GridOf(parent->parent());
    // No click, no parent and no grid all end here, because GridOf turns a null transform into a
    // null grid.
    if (!grid) {
        engine::Log::Info("GUICallbacks: the {} buy button has no carousel grid; nothing is bought", what);
        return;
    }
    (ShopCharacter::Instance()->*buy)(grid->GetFocusedElement());
}

}  // namespace

// Set in Awake and cleared in OnDestroy, so Instance() can be null outside that span.
GUICallbacks* GUICallbacks::instance = nullptr;

GUICallbacks::GUICallbacks() {
    using Handler = void (GUICallbacks::*)();
    // The table is static and built once; it holds member pointers without an object, and each
    // instance binds itself to them in the loop below. Button data refers to these names, so
    // changing one cuts off the buttons that use it.
    static const std::pair<const char*, Handler> kHandlers[] = {
        {"OnClickPlay", &GUICallbacks::OnClickPlay},
        {"OnClickOpenIni", &GUICallbacks::OnClickOpenIni},
        {"OnClickOpenPlayer", &GUICallbacks::OnClickOpenPlayer},
        {"OnClickOpenPlayerCar", &GUICallbacks::OnClickOpenPlayerCar},
        {"OnClickOpenPlayerSkin", &GUICallbacks::OnClickOpenPlayerSkin},
        {"OnClickOpenPlayerUpgrades", &GUICallbacks::OnClickOpenPlayerUpgrades},
        {"OnClickOpenMission", &GUICallbacks::OnClickOpenMission},
        {"OnClickOpenMissionGP", &GUICallbacks::OnClickOpenMissionGP},
        {"OnClickOpenMissionDaily", &GUICallbacks::OnClickOpenMissionDaily},
        {"OnClickOpenMissionCollect", &GUICallbacks::OnClickOpenMissionCollect},
        {"OnClickOpenShop", &GUICallbacks::OnClickOpenShop},
        {"OnClickOpenShopIni", &GUICallbacks::OnClickOpenShopIni},
        {"OnClickOpenShopCoins", &GUICallbacks::OnClickOpenShopCoins},
        {"OnClickOpenShopBills", &GUICallbacks::OnClickOpenShopBills},
        {"OnClickOpenShopConsum", &GUICallbacks::OnClickOpenShopConsum},
        {"OnClickOpenShopBox", &GUICallbacks::OnClickOpenShopBox},
        {"OnClickOpenOptions", &GUICallbacks::OnClickOpenOptions},
        {"OnClickMMCloseNews", &GUICallbacks::OnClickMMCloseNews},
        {"OnClickMMOpenBoxInfo", &GUICallbacks::OnClickMMOpenBoxInfo},
        {"OnClickMMCloseBoxInfo", &GUICallbacks::OnClickMMCloseBoxInfo},
        {"OnClickGPBack", &GUICallbacks::OnClickGPBack},
        {"OnClickGPHome", &GUICallbacks::OnClickGPHome},
        {"OnClickMMBuyCar", &GUICallbacks::OnClickMMBuyCar},
        {"OnClickMMBuySkin", &GUICallbacks::OnClickMMBuySkin},
        {"OnClickMMBuyMission", &GUICallbacks::OnClickMMBuyMission},
        {"OnClickMMBuyBox", &GUICallbacks::OnClickMMBuyBox},
        {"OnClickMMBuyImpulse", &GUICallbacks::OnClickMMBuyImpulse},
        {"OnClickMMBuyShield", &GUICallbacks::OnClickMMBuyShield},
        {"OnClickMMBuyFullMultiply", &GUICallbacks::OnClickMMBuyFullMultiply},
        {"OnClickMMFreeBox", &GUICallbacks::OnClickMMFreeBox},
        {"OnClickMMNoAds", &GUICallbacks::OnClickMMNoAds},
        {"OnClickGPCoinsx2", &GUICallbacks::OnClickGPCoinsx2},
        {"OnClickPackCoins", &GUICallbacks::OnClickPackCoins},
        {"OnClickPackBills", &GUICallbacks::OnClickPackBills},
        {"OnClickPack", &GUICallbacks::OnClickPack},
        {"OnClickOMRestore", &GUICallbacks::OnClickOMRestore},
        {"OnClickSound", &GUICallbacks::OnClickSound},
        {"OnClickOMLeaderboard", &GUICallbacks::OnClickOMLeaderboard},
        {"OnClickMail", &GUICallbacks::OnClickMail},
        {"OnClickGPShare", &GUICallbacks::OnClickGPShare},
        {"OnClickGPPause", &GUICallbacks::OnClickGPPause},
        {"OnClickGPResume", &GUICallbacks::OnClickGPResume},
        {"OnClickGPSuspend", &GUICallbacks::OnClickGPSuspend},
        {"OnClickGPResumeSuspend", &GUICallbacks::OnClickGPResumeSuspend},
        {"OnClickGPOpenConsumibles", &GUICallbacks::OnClickGPOpenConsumibles},
        {"OnClickGPCloseConsumibles", &GUICallbacks::OnClickGPCloseConsumibles},
        {"OnClickGPUseImpulse", &GUICallbacks::OnClickGPUseImpulse},
        {"OnClickGPBuyImpulse", &GUICallbacks::OnClickGPBuyImpulse},
        {"OnClickGPUseShield", &GUICallbacks::OnClickGPUseShield},
        {"OnClickGPBuyShield", &GUICallbacks::OnClickGPBuyShield},
        {"OnClickGPUseFullMultiply", &GUICallbacks::OnClickGPUseFullMultiply},
        {"OnClickGPBuyFullMultiply", &GUICallbacks::OnClickGPBuyFullMultiply},
        {"OnClickGPSaveMe", &GUICallbacks::OnClickGPSaveMe},
        {"OnClickGPSaveMeVideo", &GUICallbacks::OnClickGPSaveMeVideo},
    };
    // The init-capture copies the member pointer into the lambda, so the callback does not refer
    // to the loop variable.
    for (const auto& [name, handler] : kHandlers) RegisterMethod(name, [this, handler = handler] { (this->*handler)(); });
}

void GUICallbacks::Awake() {
    instance = this;
    // Read once here; it later decides whether a save-me that is short of bucks leads to a pack
    // offer or is simply granted.
    isiOSorAndroid = Orvane::Bridge::isiOSOrAndroid();
}

void GUICallbacks::OnDestroy() {
    // The test keeps the end of an older object from clearing the registration of a newer one.
    if (instance == this) instance = nullptr;
}

// Plain equality of floats is enough, because the stamp is a copy of the same clock's value and
// not a computed one. A click stamped at 12.5 blocks the tabs while time() still reads 12.5 and
// lets them through once it reads 12.52.
bool GUICallbacks::IsCorrectTouch() const { return LoadingComplete() && clicIniDB != engine::Time::time(); }

// The time half of IsCorrectTouch turned round; it does not ask whether loading is complete.
bool GUICallbacks::ClicOnDownbarIni() const { return clicIniDB == engine::Time::time(); }

void GUICallbacks::StampMenuClick() { clicIniDB = engine::Time::time(); }

// ---- Navigation ----

void GUICallbacks::OnClickPlay() {
    if (!LoadingComplete()) return;
    // Only an existing shop can refuse; without one the test is skipped and play goes on.
    if (const ShopCharacter* shop = ShopCharacter::Instance(); shop && !shop->IsCurrentPlayerUnlocked()) return;
    // The news takes the place of the race: this click starts nothing more, and play has to be
    // asked for again.
    if (AppEventHandler::FirstTimeNewVersion()) {
        Gui().OpenPanelNews();
        return;
    }
    if (Gui().cameraScore) Gui().cameraScore->SetActive(false);
    Gui().Play();
}

void GUICallbacks::OnClickOpenIni() {
    if (LoadingComplete()) Gui().OpenPanelIni();
}

void GUICallbacks::OnClickOpenPlayer() {
    if (!LoadingComplete()) return;
    Gui().OpenPanelPlayer();
    // The stamp is what makes IsCorrectTouch refuse a tab handler that runs later in this frame.
    StampMenuClick();
}

void GUICallbacks::OnClickOpenPlayerCar() {
    if (IsCorrectTouch() && !Gui().IsPanelCar()) Gui().OpenPanelCar();
}

void GUICallbacks::OnClickOpenPlayerSkin() {
    if (IsCorrectTouch() && !Gui().IsPanelSkin()) Gui().OpenPanelSkin();
}

void GUICallbacks::OnClickOpenPlayerUpgrades() {
    if (IsCorrectTouch() && !Gui().IsPanelUpgrades()) Gui().OpenPanelOffers();
}

void GUICallbacks::OnClickOpenMission() {
    if (!LoadingComplete()) return;
    Gui().OpenPanelMission();
    StampMenuClick();
}

void GUICallbacks::OnClickOpenMissionGP() {
    if (IsCorrectTouch() && !Gui().IsPanelMissionGP()) Gui().OpenPanelMissionGP(true);
}

void GUICallbacks::OnClickOpenMissionDaily() {
    if (IsCorrectTouch() && !Gui().IsPanelMissionDaily()) Gui().OpenPanelMissionDaily();
}

void GUICallbacks::OnClickOpenMissionCollect() {
    if (IsCorrectTouch() && !Gui().IsPanelMissionCollect()) Gui().OpenPanelMissionCollect();
}

void GUICallbacks::OnClickOpenShop() {
    engine::Log::Debug("OnClick open shop");
    if (!LoadingComplete()) return;
    Gui().OpenPanelCoins();
    StampMenuClick();
}

// Enters the shop on the BuyConsum panel, where OnClickOpenShop enters it on the coins panel. Both
// write the stamp without testing it first.
void GUICallbacks::OnClickOpenShopIni() {
    if (!LoadingComplete()) return;
    Gui().OpenPanelBuyConsum();
    StampMenuClick();
}

void GUICallbacks::OnClickOpenShopCoins() {
    if (!IsCorrectTouch() || Gui().IsPanelCoins()) return;
    // This handler and the bills one test the stamp and also write it, so a second tab handler in
    // the same frame is refused. Writing it before the test would make the handler refuse itself.
    StampMenuClick();
    Gui().OpenPanelCoins();
}

void GUICallbacks::OnClickOpenShopBills() {
    if (!IsCorrectTouch() || Gui().IsPanelBills()) return;
    StampMenuClick();
    Gui().OpenPanelBills();
}

void GUICallbacks::OnClickOpenShopConsum() {
    if (IsCorrectTouch() && !Gui().IsPanelBuyConsum()) Gui().OpenPanelBuyConsum();
}

void GUICallbacks::OnClickOpenShopBox() {
    if (IsCorrectTouch() && !Gui().IsPanelBuyBox()) Gui().OpenPanelBuyBox();
}

void GUICallbacks::OnClickOpenOptions() {
    if (LoadingComplete()) Gui().OpenPanelOptions();
}

void GUICallbacks::OnClickMMCloseNews() {
    if (!LoadingComplete()) return;
    // The news has the blur behind it, so closing the news must also switch the blur off or the
    // home panel would open with it still on.
    Gui().DisableBlur();
    Gui().OpenPanelIni();
}

void GUICallbacks::OnClickMMOpenBoxInfo() {
    if (LoadingComplete()) Gui().OpenPanelBuyBoxInfo();
}

void GUICallbacks::OnClickMMCloseBoxInfo() {
    if (LoadingComplete()) Gui().ClosePanelBuyBoxInfo();
}

void GUICallbacks::OnClickGPBack() {
    // There is no loading guard here, so leaving a run works whatever state the track reports.
    if (Gui().cameraScore) Gui().cameraScore->SetActive(false);
    Gui().OpenPanelIni();
    GameController::Instance()->EndPlaying();
}

void GUICallbacks::OnClickGPHome() {
    if (SoundManager* sound = SoundManager::Instance()) sound->BackToHome();
    Gui().Home();
}

// ---- Shop and store ----

void GUICallbacks::OnClickMMBuyCar() {
    // Cars also search the grandparent for the carousel; the skin button below looks at the parent
    // alone.
    if (LoadingComplete()) BuyFocused(true, &ShopCharacter::BuyCar, "car");
}

void GUICallbacks::OnClickMMBuySkin() {
    if (LoadingComplete()) BuyFocused(false, &ShopCharacter::BuySkin, "skin");
}

void GUICallbacks::OnClickMMBuyMission() {
    if (!LoadingComplete()) return;
    // The position in buyMissionButtons is the mission entry to pay for. Only 0 to 2 are passed
    // on, so an unknown button (-1) or a longer list has no effect.
    const int entry = ClickedIndex(Gui().buyMissionButtons);
    if (entry >= 0 && entry < 3) ShopCharacter::Instance()->BuyMission(entry);
}

void GUICallbacks::OnClickMMBuyBox() {
    if (!LoadingComplete()) return;
    // The charge and the box owed reach the disk together.
    const engine::PrefsFlushScope flush;
    // The reward panel opens only if BuyBox reports success. The flush scope lasts until the
    // function returns, so it spans the opening of the panel too.
    if (ShopCharacter::Instance()->BuyBox()) Gui().OpenPanelReward(GUIController::RewardType::Box);
}

void GUICallbacks::OnClickMMBuyImpulse() {
    if (!LoadingComplete()) return;
    ShopCharacter::Instance()->BuyImpulse(1);
    Gui().ImpulseSpark();
}

void GUICallbacks::OnClickMMBuyShield() {
    if (!LoadingComplete()) return;
    ShopCharacter::Instance()->BuyShield(1);
    Gui().ShieldSpark();
}

void GUICallbacks::OnClickMMBuyFullMultiply() {
    if (!LoadingComplete()) return;
    ShopCharacter::Instance()->BuyFullMultiply(1);
    Gui().FullMultSpark();
}

void GUICallbacks::OnClickMMFreeBox() {
    if (!LoadingComplete()) return;
    ShopCharacter* shop = ShopCharacter::Instance();
    // Without a free box to give, the click leads to the box panel of the shop instead.
    if (shop->IsFreeBoxAvailable())
        shop->FreeBox();
    else
        Gui().OpenPanelBuyBox();
}

void GUICallbacks::OnClickMMNoAds() {
    if (LoadingComplete()) Buy("com.tq.marrowfen.noads");
}

void GUICallbacks::OnClickGPCoinsx2() {
    if (LoadingComplete()) Buy("com.tq.marrowfen.doublecoins");
}

void GUICallbacks::OnClickPackCoins() {
    // No loading guard here; the range test in BuyCatalogPack is what turns away a call without a
    // matching button.
    BuyCatalogPack(Purchases::PurchasesManager::Instance()->CoinPacks(), ClickedIndex(Gui().buyCoinsButtons));
}

void GUICallbacks::OnClickPackBills() {
    BuyCatalogPack(Purchases::PurchasesManager::Instance()->BuckPacks(), ClickedIndex(Gui().buyBillsButtons));
}

void GUICallbacks::OnClickPack() {
    if (!LoadingComplete()) return;
    // The order is that of bannersBtt: the button at position 1 buys the second product here, so
    // both lists must be changed together.
    static const char* const kOffers[] = {"com.tq.marrowfen.boostpackoffer", "com.tq.marrowfen.unlockalloffer",
                                          "com.tq.marrowfen.starterpackoffer"};
    const int entry = ClickedIndex(Gui().bannersBtt);
    // Only a matched banner starts a purchase: a stuck flag would hold the ad rules for good.
    if (entry >= 0 && entry < 3) Buy(kOffers[entry]);
}

void GUICallbacks::OnClickOMRestore() {
    if (!LoadingComplete()) return;
    // The wait panel goes up first, so an answer that arrives during the restore call finds it
    // already open.
    Gui().OpenPanelWait();
    Orvane::Bridge::restorePurchases();
}

// ---- Options and social ----

void GUICallbacks::OnClickSound() {
    if (!LoadingComplete()) return;
    // Flips the stored setting, writes it to disk and then reads it back to drive the sound
    // manager, so the sound follows what was saved. Without a SoundManager the setting still
    // changes.
    GameData::SaveSound(!GameData::LoadSound());
    GameData::SaveToDisk();
    if (SoundManager* sound = SoundManager::Instance()) {
        if (GameData::LoadSound())
            sound->UnMute();
        else
            sound->Mute();
    }
    Gui().UpdateSoundBtt();
}

void GUICallbacks::OnClickOMLeaderboard() {
    if (!LoadingComplete()) return;
    // Signed-in players go straight to the board; the others get a dialog whose answer arrives
    // later in OnDialogComplete.
    if (AppEventHandler::IsPlayerGameCenterAuthenticated()) {
        Orvane::Bridge::showLeaderboard(AppEventHandlerData::Instance()->LeaderboardId());
        return;
    }
    Dialog* dialog = Dialog::Create(Missions::TermText("TEXTOS/TEXTO_44"), Missions::TermText("TEXTOS/TEXTO_45"), Missions::TermText("TEXTOS/TEXTO_50"),
                                    Missions::TermText("TEXTOS/TEXTO_51"));
    dialog->OnComplete.Add(this, &GUICallbacks::OnDialogComplete);
}

void GUICallbacks::OnDialogComplete(bool yes) {
    if (!yes) return;
    // This handler ends by starting the sign-in and does not show the board itself; the flag saved
    // beforehand keeps the request on record.
    GameData::SaveShowingLeaderboard(true);
    Orvane::Bridge::initGameCenterManager();
}

void GUICallbacks::OnClickMail() {
    if (!LoadingComplete()) return;
    const AppEventHandlerData* settings = AppEventHandlerData::Instance();
    // If the translated line were "Help with {0}", the name "X" and the version 1.2, the subject
    // would be "Help with X (ANDROID - V1.2)".
    const std::string subject =
        Fill(Missions::TermText("TEXTOS/TEXTO_39"), settings->GameName()) + " (ANDROID - V" + settings->BundleVersion() + ")";
    Orvane::Bridge::sendMail(subject, supportAddress);
}

void GUICallbacks::OnClickGPShare() {
    if (!LoadingComplete()) return;
    std::string gameName = AppEventHandlerData::Instance()->GameName();
    // The spaces are removed from a local copy, so "Big Road" becomes "BigRoad" here while the
    // settings keep the name as it was.
    std::erase(gameName, ' ');
    // The cast drops the fraction: a distance of 1234.9 is shared as 1234.
    const std::string text = Missions::TermText("TEXTOS/TEXTO_68") +
                             std::to_string(static_cast<int>(GameAttribute::Instance()->distance)) +
                             Fill(Missions::TermText("TEXTOS/TEXTO_69"), gameName);
    Orvane::Bridge::startShareIntent(Missions::TermText("TEXTOS/TEXTO_67"), text);
}

// ---- Run ----

void GUICallbacks::OnClickGPPause() {
    // Pausing needs a living car. A save-me offer needs life at 0 or below, so a pause cannot
    // begin during one.
    if (!LoadingComplete() || !GameController::Instance()->IsPlaying() || GameAttribute::Instance()->life <= 0.0f)
        return;
    Gui().Pause();
}

void GUICallbacks::OnClickGPResume() {
    if (!LoadingComplete()) return;
    Gui().Resume(GameController::Instance()->resumeTime);
    // Puts back the volume that OnClickGPSuspend sets to 0; after an ordinary pause this changes
    // nothing unless the volume was altered elsewhere.
    engine::AudioListener::SetVolume(1.0f);
}

void GUICallbacks::OnClickGPSuspend() {
    GameAttribute* race = GameAttribute::Instance();
    // A refused suspend returns before the volume or the suspended flag is touched. The || stops
    // at the first true test, so race is read only when loading is complete.
    if (!LoadingComplete() || !race->isPlaying || race->life <= 0.0f) return;
    engine::AudioListener::SetVolume(0.0f);
    if (SoundManager* sound = SoundManager::Instance()) sound->PauseGameplaySounds();
    // Pauses the race directly, where OnClickGPPause goes through the GUI controller.
    race->Pause();
    race->suspended = true;
    Orvane::Bridge::logScreenGoogleAnalytics("Pause");
}

void GUICallbacks::OnClickGPResumeSuspend() {
    // Cleared before the resume and without a guard, while OnClickGPResume may still decline if
    // loading is not complete.
    GameAttribute::Instance()->suspended = false;
    OnClickGPResume();
}

void GUICallbacks::OnClickGPOpenConsumibles() {
    if (LoadingComplete()) Gui().OpenPanelConsumibles();
}

void GUICallbacks::OnClickGPCloseConsumibles() {
    if (LoadingComplete()) Gui().ClosePanelConsumibles();
}

void GUICallbacks::OnClickGPUseImpulse() {
    // The test covers only the use of the nitro; the tutorial step below is reported even if no
    // panel was there to take it.
    if (LoadingComplete())
        if (UsePowerUpViewController* panel = UsePowerUpViewController::Instance()) panel->UseNitro();
    GameController* run = GameController::Instance();
    if (run->IsDoingTutorial()) run->TutorialStepDone("nitro", "DoubleTap");
}

namespace {

// Shared body of the five handlers below. The action is dropped if the track is not loaded or no
// panel exists; OnClickGPUseImpulse stands apart because it also reports a tutorial step.
void OnPowerUpPanel(void (UsePowerUpViewController::*action)()) {
    if (!LoadingComplete()) return;
    if (UsePowerUpViewController* panel = UsePowerUpViewController::Instance()) (panel->*action)();
}

}  // namespace

void GUICallbacks::OnClickGPBuyImpulse() { OnPowerUpPanel(&UsePowerUpViewController::BuyNitro); }
void GUICallbacks::OnClickGPUseShield() { OnPowerUpPanel(&UsePowerUpViewController::UseShield); }
void GUICallbacks::OnClickGPBuyShield() { OnPowerUpPanel(&UsePowerUpViewController::BuyShield); }
void GUICallbacks::OnClickGPUseFullMultiply() { OnPowerUpPanel(&UsePowerUpViewController::UseFullMultiply); }
void GUICallbacks::OnClickGPBuyFullMultiply() { OnPowerUpPanel(&UsePowerUpViewController::BuyFullMultiply); }

// ---- Save-me ----

bool GUICallbacks::SaveMeOfferOpen() {
    const GUIController* gui = GUIController::Instance();
    const GameAttribute* race = GameAttribute::Instance();
    // A missing GUI or race gives false, so callers may use both singletons once this has returned
    // true.
    return gui && gui->IsPanelSaveMe() && race && race->life <= 0.0f;
}

// Builds the action label of the analytics events: "Boss3" with a boss on the scene at level 3,
// "Level3" without one, and "Level1" if there is no BossManager.
std::string GUICallbacks::SaveMeEventAction() {
    const BossManager* bosses = BossManager::Instance();
    if (!bosses) return "Level1";
    return std::string(bosses->BossIsOnScene() ? "Boss" : "Level") + std::to_string(bosses->GameLevel());
}

void GUICallbacks::OnClickGPSaveMe() {
    if (!LoadingComplete()) return;
    if (!SaveMeOfferOpen()) {
        engine::Log::Info("GUICallbacks: the save-me pay button acts only while the offer is open over a dead car");
        return;
    }
    GameController* run = GameController::Instance();
    GameAttribute* race = GameAttribute::Instance();
    const int cost = run->GetSaveMeCost();
    const int saved = GameData::LoadBill();
    // The saved bucks and those of the run count together. With 5 saved, 4 in the run and a cost
    // of 12, 9 is less than 12 and the gap passed on below is 3.
    if (saved + race->bill < cost) {
        // Away from iOS and Android no pack is offered: the car is revived with no charge and no
        // analytics event.
        if (!isiOSorAndroid) {
            Gui().SaveMeOff();
            run->SaveMe();
            return;
        }
        ShopCharacter::Instance()->currentAffiliation = "SaveMe";
        // Stopped before the offer, so the countdown does not run out behind the dialog. If no
        // pack fits, OfferBucksPack starts it again.
        run->PauseSaveMeCountDown();
        OfferBucksPack(cost - saved - race->bill);
        return;
    }
    // With 5 saved, 9 in the run and a cost of 12, the save drops to 0 and the run keeps 5 + 9 -
    // 12 = 2. With 20 saved, 8 remain and the run's bucks stay untouched. A cost of 0 takes the
    // second branch and stores the same amount again.
    if (saved < cost) {
        GameData::SaveBill(0);
        race->bill = saved + race->bill - cost;
    } else {
        GameData::SaveBill(saved - cost);
    }
    engine::Log::Debug("SaveMeCount{}", race->saveMeCount);
    // Read before the revival, so the label describes the scene in which the car died.
    const std::string action = SaveMeEventAction();
    if (cost < 1) {
        engine::Log::Debug("SaveMe_{}_Free", race->saveMeCount + 1);
        race->saveMeCount += 1;
        Orvane::Bridge::logEventGoogleAnalytics("SaveMe_1_Free", action, "Bucks_0_0_NR_0");
    } else {
        const std::string n = std::to_string(race->saveMeCount + 1);
        engine::Log::Debug("SaveMe_{}", n);
        Orvane::Bridge::logEventGoogleAnalytics("SaveMe_" + n, action, "Bucks_" + std::to_string(cost) + "_0_NR_0");
        // The balance is taken after the charge and adds up what is left in the save and in the
        // run.
        Orvane::Bridge::logEventGoogleAnalytics("BucksBalanceChange", "SaveMe-" + std::to_string(cost),
                                                std::to_string(GameData::LoadBill() + race->bill));
    }
    Gui().SaveMeOff();
    run->SaveMe();
    // Written last, so the new balance and anything the revival saved reach the disk together.
    GameData::SaveToDisk();
}

void GUICallbacks::OfferBucksPack(int gap) {
    const std::vector<Purchases::Pack>& packs = Purchases::PurchasesManager::Instance()->BuckPacks();
    // The search starts at index 1, and the min keeps that start inside an empty list. With packs
    // of 10, 50 and 120 and a gap of 5, the 10 is passed over and 50 is chosen. It takes the first
    // pack that fits, which is the smallest only while the list runs from small to large.
    const auto pack = std::find_if(packs.begin() + std::min<std::ptrdiff_t>(1, std::ssize(packs)), packs.end(),
                                   [gap](const Purchases::Pack& p) { return p.BucksAmount() >= gap; });
    if (pack == packs.end()) {
        // Nothing to offer: the offer runs on rather than standing frozen.
        engine::Log::Info("GUICallbacks: no bucks pack covers the save-me gap of {}; the offer runs on", gap);
        GameController::Instance()->ResumeSaveMeCountDown();
        return;
    }
    if (Orvane::Bridge::IsStoreLoaded() && Orvane::Bridge::IsConnected()) {
        const std::string message = Missions::TermText("TEXTOS/TEXTO_10") + std::to_string(gap) + Missions::TermText("TEXTOS/TEXTO_11") +
                                    Missions::TermText("TEXTOS/TEXTO_12") + std::to_string(pack->BucksAmount()) +
                                    Missions::TermText("TEXTOS/TEXTO_13") + Orvane::Bridge::getProductLocalizedPrice(pack->Id()) +
                                    Missions::TermText("TEXTOS/TEXTO_14");
        Dialog* dialog = Dialog::Create(Missions::TermText("TEXTOS/TEXTO_09"), message, Missions::TermText("TEXTOS/TEXTO_01"), Missions::TermText("TEXTOS/TEXTO_02"));
        // Stored because the answer comes later and carries only yes or no;
        // OnBuyMoreCoinsDialogComplete reads the id back.
        GameData::SavePackageToBuy(pack->Id());
        dialog->OnComplete.Add(this, &GUICallbacks::OnBuyMoreCoinsDialogComplete);
        return;
    }
    // With the store out of reach, loading is requested for a later try and the player gets a
    // message with the gap but no pack to buy.
    Orvane::Bridge::loadStore();
    Dialog* dialog = Dialog::Create(Missions::TermText("TEXTOS/TEXTO_19"), Missions::TermText("TEXTOS/TEXTO_20") + std::to_string(gap) +
                                                                 Missions::TermText("TEXTOS/TEXTO_21") + Missions::TermText("TEXTOS/TEXTO_22"));
    dialog->OnComplete.Add(this, &GUICallbacks::OnCompleteMessage);
}

void GUICallbacks::OnClickGPSaveMeVideo() {
    // Only asks for the video; the revival waits for OnGPSaveMeVideoComplete.
    if (LoadingComplete()) ShopCharacter::Instance()->FreeSaveMe();
}

void GUICallbacks::OnGPSaveMeVideoComplete() {
    // The offer can end while the video plays, so a late reward is logged and dropped.
    if (!SaveMeOfferOpen()) {
        engine::Log::Info("GUICallbacks: the save-me video paid with no offer open over a dead car; nothing happens");
        return;
    }
    engine::Log::Info("GUICallbacks: the save-me video paid");
    const GameAttribute* race = GameAttribute::Instance();
    const std::string n = std::to_string(race->saveMeCount + 1);
    engine::Log::Debug("SaveMeCount{}", race->saveMeCount);
    engine::Log::Debug("SaveMe_{}", n);
    Orvane::Bridge::logEventGoogleAnalytics("SaveMe_" + n, SaveMeEventAction(), "Video_0_0_NR_0");
    StartCoroutine(doSaveMe());
}

engine::Task GUICallbacks::doSaveMe() {
    co_await engine::WaitForEndOfFrame{};
    // The offer may have run out within the frame: a run already ended is not revived.
    if (!SaveMeOfferOpen()) co_return;
    Gui().SaveMeOff();
    GameController* run = GameController::Instance();
    run->SaveMe();
    run->ResetSaveMe();
}

void GUICallbacks::OnBuyMoreCoinsDialogComplete(bool yes) {
    if (!yes) {
        GameController::Instance()->ResetSaveMe();
        return;
    }
    ShopCharacter::Instance()->buying = true;
    // Marks the purchase as coming from a save-me before the store is called, so the mark is in
    // place when the answer arrives.
    GameData::SaveBuyingNutsFromSaveMe(true);
    Orvane::Bridge::buyProduct(GameData::LoadPackageToBuy());
}

// The message offers no choice, so the answer is ignored and the save-me is reset just as after a
// refused pack.
void GUICallbacks::OnCompleteMessage(bool) { GameController::Instance()->ResetSaveMe(); }

// The support address is the one field open to data; the click stamp and the platform flag are
// run-time state.
BV_REFLECT(GUICallbacks, engine::Behaviour, BV_FIELD(GUICallbacks, supportAddress))
