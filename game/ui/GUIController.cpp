/*
 * Sets up the game's interface and then keeps it current frame by frame. Awake publishes the
 * singleton and hides the countdown, and Start fills in the saved totals, closes the panels and
 * opens either the home panel or the tutorial race. Update polls from there: the news timer, the
 * race display at a limited rate, and the box and mission screens. Whether a panel is open is read
 * from the scene itself, so there is no separate flag to keep in step. Methods registered by name
 * and the field table at the end tie the class to the interface data.
 */
#include "game/ui/GUIController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/GameAttribute.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/CollectMission.h"
#include "game/meta/DailyMission.h"
#include "game/meta/Missions.h"
#include "game/meta/ShopCharacter.h"
#include "game/player/Controller.h"
#include "game/core/track/PatternSystem.h"
#include "game/ui/BoosterTimerViewController.h"
#include "game/ui/Dialog.h"
#include "engine/render/BlurEffect.h"
#include "game/ui/GUICallbacks.h"
#include "game/ui/GUIWait.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITweener.h"
#include "engine/ui/UIWidget.h"

// Awake sets this and OnDestroy clears it, so code that may run earlier or later has to test
// Instance() for null.
GUIController* GUIController::instance = nullptr;

// A panel, camera or banner that has not been assigned is skipped, so callers can pass their
// fields without testing them.
void GUIController::SetActiveIfPresent(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Asks about the whole hierarchy: a panel that is switched on but sits under a switched-off parent
// counts as closed, and so does one that was never assigned.
bool GUIController::IsOpen(const engine::GameObject* panel) { return panel && panel->activeInHierarchy(); }

GUIController::GUIController() {
    // These names are looked up as text, so a renamed method keeps working only while the string
    // here stays what the callers use.
    RegisterMethod("ClosePanelNews", [this] { ClosePanelNews(); });
    RegisterMethod("ClosePanelWait", [this] { ClosePanelWait(); });
    // The two dialog answers are registered on this object but go to static functions of Dialog,
    // which is why these lambdas capture nothing.
    RegisterMethod("OnDialogDone", [] { Dialog::OnDialogDone(); });
    RegisterMethod("OnDialogCancel", [] { Dialog::OnDialogCancel(); });
    RegisterMethod("OnPlayerTapsBoxRewardPanel", [this] { OnPlayerTapsBoxRewardPanel(); });
    // DisableCountDown returns a coroutine, so it is registered as a task and the lambda hands the
    // coroutine back; a plain method registration has no result to pass on.
    RegisterTask("DisableCountDown", [this] { return DisableCountDown(); });
    // A tap on the new-record screen closes it; the score panel opens the frame after.
    RegisterMethod("ClosePanelInfoRecord", [this] { ClosePanelInfoRecord(); });
}

void GUIController::Awake() {
    // Published in Awake so that it is in place before this object's own Start, which already
    // leads to code that reads the singleton, such as the click handlers.
    instance = this;
    // The starting colour comes from the first label alone and is taken before anything here can
    // recolour it. With an empty list or a null first entry, amountCLcolor keeps the value it had.
    if (!amountCL.empty() && amountCL[0]) amountCLcolor = amountCL[0]->color();
    EnableAndroidGUI();
    DisableTweens();
    // Both animations start hidden, whatever state the scene was saved in.
    SetActiveIfPresent(countDownAnim, false);
    SetActiveIfPresent(goAnim, false);
}

void GUIController::OnDestroy() {
    // Only the object that holds the singleton clears it, so a replacement that is already awake
    // stays registered.
    if (instance == this) instance = nullptr;
}

void GUIController::Start() {
    // The three cameras start switched off whatever the scene says; one that is not assigned is
    // passed over.
    for (engine::GameObject* camera : {cameraScore, cameraShop, cameraItemBox}) SetActiveIfPresent(camera, false);
    // Taken while the camera still stands where the scene placed it; read later, the position
    // could be that of a moved camera.
    if (cameraShop) cameraShopIniPos = cameraShop->transform()->position();
    // Both blurs are looked up before DisableBlur is called, because the two fields are not filled
    // until then.
    blurGUI = engine::BlurEffect::Under(cameraGUI);
    blurGUI3D = engine::BlurEffect::Under(cameraGUI3D);
    DisableBlur();
    KeepDialogLayout();
    RecordTextAddLayout();
    // The totals and the high score come from the saved data, so the screens show the player's own
    // figures before any race has been run.
    SetTotalCoins(GameData::LoadCoin());
    SetTotalBills(GameData::LoadBill());
    FillPackLabels();
    InitTweens();
    SetHighScore(GameData::LoadHighScore());
    for (engine::GameObject* banner : banners) SetActiveIfPresent(banner, false);
    // Everything is closed before the first panel is chosen, so a panel left open in the scene
    // cannot show beside it. Moving this below the choice would close the panel that was just
    // opened.
    SetAllPanelsActiveIf(false);
    // Until the tutorial has been played the first race starts by itself, without the home panel.
    if (GameData::LoadTutorial()) {
        // A true LoadTutorial() means that the tutorial is still to be played. The race itself is
        // left to a coroutine, so the rest of Start is carried out first.
        SetSceneIni();
        StartCoroutine(waitInitForStartingTutorial());
    } else {
        OpenPanelIni();
    }
    // Raised once the opening state has been chosen, so listeners find the home panel or the
    // tutorial scene already set. The 3D interface camera is switched on only after they have run.
    OnLoadScreenDisappeared.Raise();
    SetActiveIfPresent(cameraGUI3D, true);
}

engine::Task GUIController::waitInitForStartingTutorial() {
    // Waiting for one fixed update lets Start finish, the event for the vanished load screen
    // included, before play is requested.
    co_await engine::WaitForFixedUpdate{};
    // Goes through the click handler so that the automatic start meets the same tests as a tap on
    // play: loading complete, character unlocked and no news waiting. Play() is called directly
    // only when no GUICallbacks is awake, and then those tests are skipped.
    if (GUICallbacks* callbacks = GUICallbacks::Instance())
        callbacks->OnClickPlay();
    else
        Play();
}

void GUIController::Update() {
    // The news timer advances only with a loaded track, so a long load does not use up the wait.
    if (PatternSystem* track = PatternSystem::Instance(); track && track->GetLoadingComplete()) {
        timeNews += engine::Time::deltaTime();
        // The time is added whatever panel is open, and the home panel matters only at this test.
        // With waitNews at 8, a count of exactly 8 is not enough; the first frame above it opens
        // the news if the home panel shows.
        if (timeNews > waitNews && IsPanelIni()) OpenPanelNews();
    }
    const GameController* run = GameController::Instance();
    // Limits the race display to one refresh per hundredth of a second. At 60 frames a second
    // about 0.017 s pass between frames, so each frame refreshes; at 200 frames only 0.005 s pass,
    // so it takes two or three frames. With no race playing, the whole block is skipped.
    if (run && run->IsPlaying() && engine::Time::time() - updateTime > 0.01f) {
        // Set to the present time rather than moved on by 0.01, so a long frame is not followed by
        // a row of refreshes to catch up.
        updateTime = engine::Time::time();
        // The time between two passes through this block varies with the frame rate, so whatever
        // is timed in these five calls has to use the clock or the stamp and not the number of
        // calls or the length of a single frame.
        RefreshHud();
        FlashScore();
        UpdateConsumiblesBtt();
        WaitForResume();
        WaitForTextAdd();
    }
    // These three stand outside the race test and its rate limit, so they run in the menus as well
    // and must cope with their screens being closed.
    UpdateBoxScreen();
    UpdateDailyMissionGUI();
    UpdateCollectMissionGUI();
    // The closing checks are polled only while their own screen is open. The record screen can
    // also be closed through the ClosePanelInfoRecord name registered in the constructor, so the
    // check must not count on being the only way out.
    if (IsPanelInfoMission()) CheckCloseInfoMissionScreen();
    if (IsPanelInfoRecord()) CheckCloseInfoRecordScreen();
}

// Each query reads the scene at the moment of the call, so a panel switched on or off directly is
// reported correctly at once. Other code builds on this: GUICallbacks accepts a save-me payment
// only while IsPanelSaveMe() is true.
bool GUIController::IsPanelIni() const { return IsOpen(panelIni); }
bool GUIController::IsPanelPlay() const { return IsOpen(panelPlay); }
bool GUIController::IsPanelSaveMe() const { return IsOpen(panelSaveMe); }
bool GUIController::IsPanelReward() const { return IsOpen(panelReward); }
bool GUIController::IsPanelScore() const { return IsOpen(panelScore); }
bool GUIController::IsPanelInfoRecord() const { return IsOpen(panelInfoRecord); }

// A member is listed under its own name, so renaming one also changes the name by which data has
// to refer to it. Values worked out at run time, such as timeNews, updateTime, amountCLcolor and
// cameraShopIniPos, are left out. The order inside some lists carries meaning: GUICallbacks turns
// a button's position in buyMissionButtons, buyCoinsButtons, buyBillsButtons or bannersBtt into
// the mission, pack or offer to buy. Moving an entry in the data therefore changes what that
// button sells.
BV_REFLECT(GUIController, engine::Behaviour, BV_FIELD(GUIController, panelIni), BV_FIELD(GUIController, panelPlay),
           BV_FIELD(GUIController, panelSaveMe), BV_FIELD(GUIController, panelReward),
           BV_FIELD(GUIController, boxInfoButton), BV_FIELD(GUIController, boxParticles), BV_FIELD(GUIController, boxInParticles), BV_FIELD(GUIController, boxItemBack), BV_FIELD(GUIController, boxItemBack2), BV_FIELD(GUIController, boxImpulse), BV_FIELD(GUIController, boxShield), BV_FIELD(GUIController, boxFullMultiply), BV_FIELD(GUIController, boxCoin), BV_FIELD(GUIController, boxBill), BV_FIELD(GUIController, boxPackCoin), BV_FIELD(GUIController, boxPackBill), BV_FIELD(GUIController, vehicleTransformInPanelReward), BV_FIELD(GUIController, characterTransformInPanelReward), BV_FIELD(GUIController, textBoxOpen), BV_FIELD(GUIController, textBoxClose), BV_FIELD(GUIController, textBoxItem), BV_FIELD(GUIController, textRewardClItem), BV_FIELD(GUIController, textRewardClDesc), BV_FIELD(GUIController, textRewardClNum), BV_FIELD(GUIController, boxOpenWaitItem), BV_FIELD(GUIController, boxOpenWaitSound), BV_FIELD(GUIController, boxOpenWaitSoundItem), BV_FIELD(GUIController, boxEndWait),
           BV_FIELD(GUIController, panelScore),
           BV_FIELD(GUIController, panelInfoRecord), BV_FIELD(GUIController, goAnim),
           BV_FIELD(GUIController, pauseBtt), BV_FIELD(GUIController, showConsumibles), BV_FIELD(GUIController, tutorial),
           BV_FIELD(GUIController, tutorialBack), BV_FIELD(GUIController, tutorialText),
           BV_FIELD(GUIController, showConsumiblesDuration), BV_FIELD(GUIController, cameraScore), BV_FIELD(GUIController, cameraShop), BV_FIELD(GUIController, cameraItemBox), BV_FIELD(GUIController, cameraGUI), BV_FIELD(GUIController, cameraGUI3D), BV_FIELD(GUIController, panelPlayer), BV_FIELD(GUIController, panelCar), BV_FIELD(GUIController, panelSkin), BV_FIELD(GUIController, panelUpgrades), BV_FIELD(GUIController, panelMission), BV_FIELD(GUIController, panelMissionGP), BV_FIELD(GUIController, panelMissionDaily), BV_FIELD(GUIController, panelMissionCollect), BV_FIELD(GUIController, panelShop), BV_FIELD(GUIController, panelCoins), BV_FIELD(GUIController, panelBills), BV_FIELD(GUIController, panelBuyConsum), BV_FIELD(GUIController, panelBuyBox), BV_FIELD(GUIController, panelBuyBoxInfo), BV_FIELD(GUIController, panelOptions), BV_FIELD(GUIController, panelNews), BV_FIELD(GUIController, panelPause), BV_FIELD(GUIController, panelConsumibles), BV_FIELD(GUIController, panelInfoMission), BV_FIELD(GUIController, panelRateMe), BV_FIELD(GUIController, panelDialog), BV_FIELD(GUIController, dialogTitle), BV_FIELD(GUIController, dialogMessage), BV_FIELD(GUIController, dialogYes), BV_FIELD(GUIController, dialogNo), BV_FIELD(GUIController, totalCoins), BV_FIELD(GUIController, totalBills), BV_FIELD(GUIController, consTotalCoins), BV_FIELD(GUIController, freeBoxButton), BV_FIELD(GUIController, freeBoxFirstText), BV_FIELD(GUIController, freeBoxText), BV_FIELD(GUIController, mailButton), BV_FIELD(GUIController, playLabel), BV_FIELD(GUIController, highscore3D), BV_FIELD(GUIController, highscore3D_back), BV_FIELD(GUIController, facebookButton), BV_FIELD(GUIController, twitterButton), BV_FIELD(GUIController, googlePlusButton), BV_FIELD(GUIController, facebookRw), BV_FIELD(GUIController, twitterRw), BV_FIELD(GUIController, googlePlusRw), BV_FIELD(GUIController, carSpark), BV_FIELD(GUIController, skinSpark), BV_FIELD(GUIController, upgradeSpark), BV_FIELD(GUIController, buySkinBtt), BV_FIELD(GUIController, buyCarBtt), BV_FIELD(GUIController, buyUpgradeBtt), BV_FIELD(GUIController, buyMissionGpBtt), BV_FIELD(GUIController, buyMissionDailyBtt), BV_FIELD(GUIController, buyMissionCollectBtt), BV_FIELD(GUIController, buyCoinsBtt), BV_FIELD(GUIController, buyBillsBtt), BV_FIELD(GUIController, buyConsumBtt), BV_FIELD(GUIController, buyBoxBtt), BV_FIELD(GUIController, gpSpark), BV_FIELD(GUIController, dailySpark), BV_FIELD(GUIController, weeklySpark), BV_FIELD(GUIController, consumSpark), BV_FIELD(GUIController, boxSpark), BV_FIELD(GUIController, coinSpark), BV_FIELD(GUIController, billSpark), BV_FIELD(GUIController, impulseSpark), BV_FIELD(GUIController, shieldSpark), BV_FIELD(GUIController, fullmultSpark), BV_FIELD(GUIController, dailyHubSpark), BV_FIELD(GUIController, rewardHubSpark), BV_FIELD(GUIController, billIconSpark), BV_FIELD(GUIController, collectIconSpark), BV_FIELD(GUIController, soundBttMM), BV_FIELD(GUIController, soundBttGP), BV_FIELD(GUIController, restoreButton), BV_FIELD(GUIController, restoreLabel), BV_FIELD(GUIController, leaderboardText), BV_FIELD(GUIController, soundOptions), BV_FIELD(GUIController, rankingOptions), BV_FIELD(GUIController, rateUsOptions), BV_FIELD(GUIController, restoreOptions), BV_FIELD(GUIController, waitNews), BV_FIELD(GUIController, guiWait), BV_FIELD(GUIController, countDownAnim), BV_FIELD(GUIController, banners), BV_FIELD(GUIController, buyCoinsAmount), BV_FIELD(GUIController, buyBillsAmount), BV_FIELD(GUIController, buyCoinsPrice), BV_FIELD(GUIController, buyBillsPrice), BV_FIELD(GUIController, score), BV_FIELD(GUIController, coins), BV_FIELD(GUIController, bills), BV_FIELD(GUIController, collects),
           BV_FIELD(GUIController, missionLabelsGP), BV_FIELD(GUIController, completeMissionsGP), BV_FIELD(GUIController, uncompleteMissionsGP), BV_FIELD(GUIController, rewardMissionsGP), BV_FIELD(GUIController, symbolDM2Label1), BV_FIELD(GUIController, symbolDM2Label2), BV_FIELD(GUIController, symbolDM2Label3), BV_FIELD(GUIController, symbolDM2Label4), BV_FIELD(GUIController, symbolDM2Complete1), BV_FIELD(GUIController, symbolDM2Complete2), BV_FIELD(GUIController, symbolDM2Complete3), BV_FIELD(GUIController, symbolDM2Complete4), BV_FIELD(GUIController, amountDMpause), BV_FIELD(GUIController, reward3D), BV_FIELD(GUIController, reward23D), BV_FIELD(GUIController, infoMissionLabels), BV_FIELD(GUIController, completeInfoMissions), BV_FIELD(GUIController, rewardInfoMissions),
            BV_FIELD(GUIController, missionTitleMM), BV_FIELD(GUIController, missionTitleTextMM), BV_FIELD(GUIController, missionTitleText2MM), BV_FIELD(GUIController, missionStarsMM), BV_FIELD(GUIController, backMissionMM), BV_FIELD(GUIController, buyMissionLabelsMM), BV_FIELD(GUIController, buyMissionPrices), BV_FIELD(GUIController, arrowMissionsMM), BV_FIELD(GUIController, numberArrowMissionsMM), BV_FIELD(GUIController, completeMissionsMM), BV_FIELD(GUIController, rewardMissionsMM), BV_FIELD(GUIController, progressBarMissionsMM), BV_FIELD(GUIController, arrowMissionsGP), BV_FIELD(GUIController, numberArrowMissionsGP), BV_FIELD(GUIController, arrowCompleteSprite), BV_FIELD(GUIController, arrowIncompleteSprite), BV_FIELD(GUIController, symbolDMLabel1), BV_FIELD(GUIController, symbolDMLabel2), BV_FIELD(GUIController, symbolDMLabel3), BV_FIELD(GUIController, symbolDMLabel4), BV_FIELD(GUIController, symbolDMComplete1), BV_FIELD(GUIController, symbolDMComplete2), BV_FIELD(GUIController, symbolDMComplete3), BV_FIELD(GUIController, symbolDMComplete4), BV_FIELD(GUIController, titleDMText), BV_FIELD(GUIController, timeDM), BV_FIELD(GUIController, dayDM), BV_FIELD(GUIController, rewardDM), BV_FIELD(GUIController, iconDM), BV_FIELD(GUIController, completeDM), BV_FIELD(GUIController, doneDM), BV_FIELD(GUIController, currentDM), BV_FIELD(GUIController, rewardDM1), BV_FIELD(GUIController, rewardDM2), BV_FIELD(GUIController, rewardDM1_Back), BV_FIELD(GUIController, rewardDM2_Back), BV_FIELD(GUIController, spriteRewardName1), BV_FIELD(GUIController, spriteRewardName2), BV_FIELD(GUIController, timeCL), BV_FIELD(GUIController, titleIconCL), BV_FIELD(GUIController, titleTextCL), BV_FIELD(GUIController, titleText2CL), BV_FIELD(GUIController, titleDescCL), BV_FIELD(GUIController, titleIconCL_3D), BV_FIELD(GUIController, titleIconCL_Back), BV_FIELD(GUIController, indCL), BV_FIELD(GUIController, arrowCL), BV_FIELD(GUIController, arrowCLgreen), BV_FIELD(GUIController, arrowCLgray), BV_FIELD(GUIController, doneCL), BV_FIELD(GUIController, amountCL), BV_FIELD(GUIController, iconCL), BV_FIELD(GUIController, rewardCL), BV_FIELD(GUIController, amountRewardCL), BV_FIELD(GUIController, rayosCL), BV_FIELD(GUIController, completeCL), BV_FIELD(GUIController, incompleteCL), BV_FIELD(GUIController, rewardCL_3D), BV_FIELD(GUIController, rewardCL_Back), BV_FIELD(GUIController, backInfoMission), BV_FIELD(GUIController, arrowInfoMissions), BV_FIELD(GUIController, numberArrowInfoMissions), BV_FIELD(GUIController, uncompleteInfoMissions), BV_FIELD(GUIController, progressBarInfoMissions), BV_FIELD(GUIController, infoMissionTitleText), BV_FIELD(GUIController, infoMissionTitleText2),
           BV_FIELD(GUIController, x2score), BV_FIELD(GUIController, coinIcon), BV_FIELD(GUIController, billIcon), BV_FIELD(GUIController, collectIcon), BV_FIELD(GUIController, missionRewardHub), BV_FIELD(GUIController, missionRewardDM), BV_FIELD(GUIController, missionRewardM), BV_FIELD(GUIController, missionRewardCL), BV_FIELD(GUIController, dailyMissionHub), BV_FIELD(GUIController, dailyMissionHubText1), BV_FIELD(GUIController, dailyMissionHubText2), BV_FIELD(GUIController, dailyMissionHubText3), BV_FIELD(GUIController, dailyMissionHubText4), BV_FIELD(GUIController, dailyMissionHubDone1), BV_FIELD(GUIController, dailyMissionHubDone2), BV_FIELD(GUIController, dailyMissionHubDone3), BV_FIELD(GUIController, dailyMissionHubDone4), BV_FIELD(GUIController, showConsumiblesBtt), BV_FIELD(GUIController, showConsumiblesLabel), BV_FIELD(GUIController, textAdd), BV_FIELD(GUIController, scoreAddColor), BV_FIELD(GUIController, coinsAddColor), BV_FIELD(GUIController, saveMeCountDown), BV_FIELD(GUIController, saveMeTotalBills), BV_FIELD(GUIController, saveMeCostBills), BV_FIELD(GUIController, saveMeVideoCostBills), BV_FIELD(GUIController, saveMeVideo), BV_FIELD(GUIController, saveMeBucksButtons), BV_FIELD(GUIController, saveMeHighscore), BV_FIELD(GUIController, missionTitleTextGP), BV_FIELD(GUIController, missionTitleText2GP), BV_FIELD(GUIController, progressBarMissionsGP), BV_FIELD(GUIController, backMissionGP), BV_FIELD(GUIController, titleDM2Text), BV_FIELD(GUIController, timeDM2), BV_FIELD(GUIController, rewardDMpause), BV_FIELD(GUIController, recordLb), BV_FIELD(GUIController, finalScore), BV_FIELD(GUIController, finalCoins), BV_FIELD(GUIController, finalBills), BV_FIELD(GUIController, skinScore3D), BV_FIELD(GUIController, bannerPrice), BV_FIELD(GUIController, starterPackAmounts), BV_FIELD(GUIController, banner1Amounts), BV_FIELD(GUIController, skinRecord3D), BV_FIELD(GUIController, skinRecordBack), BV_FIELD(GUIController, buyMissionButtons), BV_FIELD(GUIController, buyCoinsButtons), BV_FIELD(GUIController, buyBillsButtons), BV_FIELD(GUIController, bannersBtt), BV_FIELD(GUIController, coinsShopTitle), BV_FIELD(GUIController, coinsShopTitleText), BV_FIELD(GUIController, bucksShopTitle), BV_FIELD(GUIController, bucksShopTitleText), BV_FIELD(GUIController, impulsePrice), BV_FIELD(GUIController, shieldPrice), BV_FIELD(GUIController, fullMultiplyPrice), BV_FIELD(GUIController, boxPrice), BV_FIELD(GUIController, impulseCoinPrice), BV_FIELD(GUIController, impulseBillPrice), BV_FIELD(GUIController, shieldCoinPrice), BV_FIELD(GUIController, shieldBillPrice), BV_FIELD(GUIController, fullMultiplyCoinPrice), BV_FIELD(GUIController, fullMultiplyBillPrice), BV_FIELD(GUIController, boxCoinPrice), BV_FIELD(GUIController, boxBillPrice), BV_FIELD(GUIController, impulseAmountLabel), BV_FIELD(GUIController, shieldAmountLabel), BV_FIELD(GUIController, fullMultiplyAmountLabel), BV_FIELD(GUIController, boxBack), BV_FIELD(GUIController, boxTitle), BV_FIELD(GUIController, boxTitleText), BV_FIELD(GUIController, box3D), BV_FIELD(GUIController, box), BV_FIELD(GUIController, boxInfoReward1Back), BV_FIELD(GUIController, boxInfoReward2Back), BV_FIELD(GUIController, boxInfoReward3Back), BV_FIELD(GUIController, boxInfoReward4Back), BV_FIELD(GUIController, boxInfoReward13D), BV_FIELD(GUIController, boxInfoReward13D_2), BV_FIELD(GUIController, boxInfoReward13D_3), BV_FIELD(GUIController, boxInfoReward13D_4), BV_FIELD(GUIController, boxInfoReward23D), BV_FIELD(GUIController, boxInfoReward33D), BV_FIELD(GUIController, boxInfoReward43D), BV_FIELD(GUIController, boxInfoReward43D_2))
