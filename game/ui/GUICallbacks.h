#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/tasks/Task.h"
#include "engine/data/Reflect.h"

namespace engine {
class UIButton;
}

// The click handlers the interface's buttons are bound to (each registered by its name, as
// data names it), and the save-me payment, leaderboard, mail and share actions. The clicked
// button is the toolkit's current button.
//
// Guards: most handlers wait for the road to be loaded; a tab handler also refuses the touch
// that opened its panel in the same frame (IsCorrectTouch) and a tab already showing.
class GUICallbacks : public engine::Behaviour {
    BV_COMPONENT(GUICallbacks)
public:
    static GUICallbacks* instance;
    static GUICallbacks* Instance() { return instance; }

    GUICallbacks();

    bool isiOSorAndroid = false;
    float clicIniDB = 0.0f;  // game time of the frame of the last click that opened a menu panel
    std::string supportAddress;

    // Loading complete and no panel-opening click in this frame.
    bool IsCorrectTouch() const;
    bool ClicOnDownbarIni() const;

    // Navigation.
    void OnClickPlay();
    void OnClickOpenIni();
    void OnClickOpenPlayer();
    void OnClickOpenPlayerCar();
    void OnClickOpenPlayerSkin();
    void OnClickOpenPlayerUpgrades();
    void OnClickOpenMission();
    void OnClickOpenMissionGP();
    void OnClickOpenMissionDaily();
    void OnClickOpenMissionCollect();
    void OnClickOpenShop();
    void OnClickOpenShopIni();
    void OnClickOpenShopCoins();
    void OnClickOpenShopBills();
    void OnClickOpenShopConsum();
    void OnClickOpenShopBox();
    void OnClickOpenOptions();
    void OnClickMMCloseNews();
    void OnClickMMOpenBoxInfo();
    void OnClickMMCloseBoxInfo();
    void OnClickGPBack();
    void OnClickGPHome();

    // Shop and store.
    void OnClickMMBuyCar();
    void OnClickMMBuySkin();
    void OnClickMMBuyMission();
    void OnClickMMBuyBox();
    void OnClickMMBuyImpulse();
    void OnClickMMBuyShield();
    void OnClickMMBuyFullMultiply();
    void OnClickMMFreeBox();
    void OnClickMMNoAds();
    void OnClickGPCoinsx2();
    void OnClickPackCoins();
    void OnClickPackBills();
    void OnClickPack();
    void OnClickOMRestore();

    // Options and social.
    void OnClickSound();
    void OnClickOMLeaderboard();
    void OnDialogComplete(bool yes);
    void OnClickMail();
    void OnClickGPShare();

    // Run.
    void OnClickGPPause();
    void OnClickGPResume();
    void OnClickGPSuspend();
    void OnClickGPResumeSuspend();
    void OnClickGPOpenConsumibles();
    void OnClickGPCloseConsumibles();
    void OnClickGPUseImpulse();
    void OnClickGPBuyImpulse();
    void OnClickGPUseShield();
    void OnClickGPBuyShield();
    void OnClickGPUseFullMultiply();
    void OnClickGPBuyFullMultiply();
    // Pays for the save-me: free the first time ever, else from the saved bucks first, then
    // the run's; short of bucks, offers the smallest pack from index 1 that covers the gap.
    // Only while the car is dead and the offer is open, so nothing is paid twice.
    void OnClickGPSaveMe();
    void OnClickGPSaveMeVideo();
    // The rewarded video paid: the car is revived at the end of the frame, if the offer is
    // still open then.
    void OnGPSaveMeVideoComplete();
    void OnBuyMoreCoinsDialogComplete(bool yes);
    void OnCompleteMessage(bool result);
    engine::Task doSaveMe();

    void Awake() override;
    void OnDestroy() override;

private:
    void StampMenuClick();
    // The save-me offer is open over a dead car: the only moment a save-me may be paid.
    static bool SaveMeOfferOpen();
    static std::string SaveMeEventAction();
    void OfferBucksPack(int gap);
};
