#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "game/meta/CurrencyType.h"

namespace engine {
class BlurEffect;
class Transform;
class TextMesh;
class TweenPosition;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
class UITweener;
class UISprite;
class UIWidget;
}
class GUIWait;

// The one GUI object: it owns and switches every panel. A panel counts as open while its
// object is active in the hierarchy.
//
// The frame: the panel set and its openers (a top-level opener hides every panel first; a
// tab opener switches its tab, its button and its spark against its sisters; an overlay
// shows over what is open), start-up, the HUD refresh, the home, garage, options and news
// panels, the dialog panel and the shared tween, blur and label operations. The screens of
// the race (HUD pop-ups, pause, save-me, end of race) still write one debug line where a
// widget of theirs belongs.
class GUIController : public engine::Behaviour {
    BV_COMPONENT(GUIController)
public:
    enum class RewardType { Box = 0, Collect = 1, DailyMission = 2 };

    using LoadScreenDisappearedEventHandler = engine::Event<>;

    static GUIController* instance;
    static GUIController* Instance() { return instance; }
    // The render layer of the garage's vehicle model, seen only by cameraShop.
    static constexpr int playerLayer = 22;  // "GarageModel"

    GUIController();

    engine::GameObject* cameraScore = nullptr;
    engine::GameObject* cameraShop = nullptr;
    engine::GameObject* cameraItemBox = nullptr;
    engine::GameObject* cameraGUI = nullptr;
    engine::GameObject* cameraGUI3D = nullptr;
    glm::vec3 cameraShopIniPos{0.0f};
    engine::GameObject* panelPlayer = nullptr;
    engine::GameObject* panelCar = nullptr;
    engine::GameObject* panelSkin = nullptr;
    engine::GameObject* panelUpgrades = nullptr;
    engine::GameObject* panelMission = nullptr;
    engine::GameObject* panelMissionGP = nullptr;
    engine::GameObject* panelMissionDaily = nullptr;
    engine::GameObject* panelMissionCollect = nullptr;
    engine::GameObject* panelShop = nullptr;
    engine::GameObject* panelCoins = nullptr;
    engine::GameObject* panelBills = nullptr;
    engine::GameObject* panelBuyConsum = nullptr;
    engine::GameObject* panelBuyBox = nullptr;
    engine::GameObject* panelBuyBoxInfo = nullptr;
    engine::GameObject* panelOptions = nullptr;
    engine::GameObject* panelNews = nullptr;
    engine::GameObject* panelPause = nullptr;
    engine::GameObject* panelConsumibles = nullptr;
    engine::GameObject* panelInfoMission = nullptr;
    engine::GameObject* panelRateMe = nullptr;
    engine::UIButton* mailButton = nullptr;
    engine::UILabel* playLabel = nullptr;
    engine::TextMesh* highscore3D = nullptr;
    engine::TextMesh* highscore3D_back = nullptr;
    engine::GameObject* facebookButton = nullptr;
    engine::GameObject* twitterButton = nullptr;
    engine::GameObject* googlePlusButton = nullptr;
    engine::UILabel* facebookRw = nullptr;
    engine::UILabel* twitterRw = nullptr;
    engine::UILabel* googlePlusRw = nullptr;
    bool animIniDone = false;
    engine::GameObject* carSpark = nullptr;
    engine::GameObject* skinSpark = nullptr;
    engine::GameObject* upgradeSpark = nullptr;
    engine::UIButton* buySkinBtt = nullptr;
    engine::UIButton* buyCarBtt = nullptr;
    engine::UIButton* buyUpgradeBtt = nullptr;
    engine::UIButton* buyMissionGpBtt = nullptr;
    engine::UIButton* buyMissionDailyBtt = nullptr;
    engine::UIButton* buyMissionCollectBtt = nullptr;
    engine::UIButton* buyCoinsBtt = nullptr;
    engine::UIButton* buyBillsBtt = nullptr;
    engine::UIButton* buyConsumBtt = nullptr;
    engine::UIButton* buyBoxBtt = nullptr;
    engine::GameObject* gpSpark = nullptr;
    engine::GameObject* dailySpark = nullptr;
    engine::GameObject* weeklySpark = nullptr;
    engine::GameObject* consumSpark = nullptr;
    engine::GameObject* boxSpark = nullptr;
    engine::GameObject* coinSpark = nullptr;
    engine::GameObject* billSpark = nullptr;
    engine::GameObject* impulseSpark = nullptr;
    engine::GameObject* shieldSpark = nullptr;
    engine::GameObject* fullmultSpark = nullptr;
    engine::GameObject* dailyHubSpark = nullptr;
    engine::GameObject* rewardHubSpark = nullptr;
    engine::GameObject* billIconSpark = nullptr;
    engine::GameObject* collectIconSpark = nullptr;
    engine::GameObject* soundBttMM = nullptr;
    engine::GameObject* soundBttGP = nullptr;
    engine::GameObject* restoreButton = nullptr;
    engine::GameObject* restoreLabel = nullptr;
    engine::GameObject* leaderboardText = nullptr;
    engine::GameObject* soundOptions = nullptr;
    engine::GameObject* rankingOptions = nullptr;
    engine::GameObject* rateUsOptions = nullptr;
    engine::GameObject* restoreOptions = nullptr;
    float openOptionsTime = -1.0f;
    float waitNews = 3.0f;
    float timeNews = 0.0f;
    float updateTime = 0.0f;
    GUIWait* guiWait = nullptr;
    engine::BlurEffect* blurGUI = nullptr;
    engine::BlurEffect* blurGUI3D = nullptr;
    engine::GameObject* countDownAnim = nullptr;
    std::vector<engine::GameObject*> banners;
    std::vector<engine::UILabel*> buyCoinsAmount;
    std::vector<engine::UILabel*> buyBillsAmount;
    std::vector<engine::UILabel*> buyCoinsPrice;
    std::vector<engine::UILabel*> buyBillsPrice;
    // The HUD labels refreshed during a race.
    engine::UILabel* score = nullptr;
    engine::UILabel* coins = nullptr;
    engine::UILabel* bills = nullptr;
    engine::UILabel* collects = nullptr;
    LoadScreenDisappearedEventHandler OnLoadScreenDisappeared;
    std::function<void()> OnPlayerOpenedBox = [] {};

    engine::GameObject* panelIni = nullptr;
    engine::GameObject* panelPlay = nullptr;
    engine::GameObject* panelSaveMe = nullptr;
    engine::GameObject* panelReward = nullptr;
    engine::GameObject* panelScore = nullptr;
    engine::GameObject* panelInfoRecord = nullptr;  // the new-record screen
    engine::GameObject* panelDialog = nullptr;
    engine::UILabel* dialogTitle = nullptr;
    engine::UILabel* dialogMessage = nullptr;
    engine::UILabel* dialogYes = nullptr;  // its parent is the yes button's background
    engine::UILabel* dialogNo = nullptr;   // its parent is the no button
    // The yes background's left and right anchor offsets as laid out, kept at start.
    int dialogYesAnchorLeft = 0;
    int dialogYesAnchorRight = 0;
    std::vector<engine::UILabel*> totalCoins;
    std::vector<engine::UILabel*> totalBills;
    engine::UILabel* consTotalCoins = nullptr;
    engine::UIButton* freeBoxButton = nullptr;
    engine::UILabel* freeBoxFirstText = nullptr;
    engine::UILabel* freeBoxText = nullptr;
    engine::GameObject* goAnim = nullptr;           // the "Go" sign at the tutorial's end
    engine::GameObject* pauseBtt = nullptr;
    engine::GameObject* showConsumibles = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::UISprite* tutorialBack = nullptr;
    engine::UILabel* tutorialText = nullptr;
    float showConsumiblesDuration = 5.0f;
    float showConsumiblesTime = 0.0f;
    bool pauseBttEnabled = false;  // the pause button takes taps
    // What the HUD's score-factor label and consumable counters show.
    std::string scoreFactorText = "X1";
    int impulseAmount = 0;
    int shieldAmount = 0;
    int fullMultiplyAmount = 0;
    bool showRecordLabel = false;
    RewardType rewardType = RewardType::Box;  // what the reward panel pays

    bool IsPanelIni() const;
    bool IsPanelPlay() const;
    bool IsPanelSaveMe() const;
    bool IsPanelReward() const;
    bool IsPanelScore() const;
    bool IsPanelInfoRecord() const;
    bool IsPanelDialog() const;
    bool IsPanelPlayer() const;
    bool IsPanelCar() const;
    bool IsPanelSkin() const;
    bool IsPanelUpgrades() const;
    bool IsPanelMission() const;
    bool IsPanelMissionGP() const;
    bool IsPanelMissionDaily() const;
    bool IsPanelMissionCollect() const;
    bool IsPanelShop() const;
    bool IsPanelCoins() const;
    bool IsPanelBills() const;
    bool IsPanelBuyConsum() const;
    bool IsPanelBuyBox() const;
    bool IsPanelBuyBoxInfo() const;
    bool IsPanelOptions() const;
    bool IsPanelNews() const;
    bool IsPanelPause() const;
    bool IsPanelConsumibles() const;
    bool IsPanelInfoMission() const;
    bool IsPanelRateMe() const;
    bool IsPanelWait() const;
    // The reward or the shop panel is open.
    bool PlayerIsOnPremiunScreen() const;
    // The report name of the first open panel in a fixed order ("News" before "Pause" ...),
    // "Unknown" when none is open.
    std::string GetActivePanelName() const;

    // Every panel of the set on or off; the skins tab keeps its state. Hiding also hides the
    // wait panel, the shop camera and the 3D high score, and turns the blur off.
    void SetAllPanelsActiveIf(bool show);
    void HideAll() { SetAllPanelsActiveIf(false); }
    void ShowAll() { SetAllPanelsActiveIf(true); }

    // Garage, options, news.
    void OpenPanelPlayer();
    void OpenPanelCar();
    void OpenPanelSkin();
    void OpenPanelOffers();
    void OpenPanelOptions();
    // Once per new version, blurred; a first install stores the version silently.
    void OpenPanelNews();
    void ClosePanelNews();
    // Shop and mission pages at frame level: the store and mission contents fill them.
    // The shop ends a live race first.
    void OpenPanelShop();
    void OpenPanelCoins();
    void OpenPanelBills();
    void OpenPanelBuyConsum();
    void OpenPanelBuyBox();
    void OpenPanelMission();
    void OpenPanelMissionGP(bool logScreen = true);
    void OpenPanelMissionDaily();
    void OpenPanelMissionCollect();
    void OpenPanelWait();
    void ClosePanelWait();

    // Home.
    // Stages the selected vehicle when owned, else buys (selects) vehicle 0.
    void SetSceneIni();
    void SetHighScore(int n);
    void UpdateSoundBtt();
    void EnableMailBtt();
    void DisableMailBtt();
    void FreeBox() {}
    void EnableAndroidGUI();
    void EnableiOSGUI();
    std::map<std::string, engine::GameObject*> GetSocialButtons() const;
    std::map<std::string, engine::UILabel*> GetSocialRewardLabels() const;

    void EnableBlur();
    void DisableBlur();
    bool IsBlurEnabled() const;

    // Rewound and played forward; nothing for none.
    static void PlayTween(engine::UITweener* tweener);
    static void DisableTween(engine::TweenPosition* positionTween);
    void DisableTweens();
    void InitTweens();
    // Re-based on the laid-out position c: from c to e + (c - f) ...
    static void InitTweenFrom(engine::TweenPosition* positionTween);
    // ... or from f + (c - e) to c.
    static void InitTweenTo(engine::TweenPosition* positionTween);
    static void setDownBarButtonSelected(engine::UIButton* button);
    static void setDownBarButtonUnselected(engine::UIButton* button);
    // Puts a 3D object where GUI position p shows on screen, 2 units past cameraGUI3D's near plane;
    // a GUI widget stays where it is laid out.
    void Set3D(const glm::vec3& guiPosition, engine::GameObject* object3D) const;
    void EnableCameraGUI3D();
    bool ShowRecordLabel() const { return showRecordLabel; }
    void SetShowRecordLabel(bool value) { showRecordLabel = value; }

    // The dialog panel: one centred yes button when `no` is empty. Blurs what lies behind.
    void OpenPanelDialog(const std::string& title, const std::string& message, const std::string& yes,
                         const std::string& no);
    void ClosePanelDialog();

    // Every label of the saved totals.
    void SetTotalCoins(int n);
    void SetTotalBills(int n);
    void EnableFreeBoxBtt();
    void DisableFreeBoxBtt();
    // The mission panels' rows.
    void UpdateMissions();

    // From the menu into the run intro.
    void Play();
    void OpenPanelIni();
    void OpenPanelPlay();
    void OpenPanelScore();
    void OpenPanelInfoRecord();
    void OpenPanelReward(RewardType type);
    // The HUD for a new race, as the intro begins.
    void StartPlaying();
    // The race is closed.
    void StopPlaying();
    // The end-of-race screens, each held while it is open, then the score panel. A run
    // whose whole distance equals the stored best counts one more record ("Records").
    engine::Task EndRace();
    // The score panel's labels count up from 0 and the totals from before the race, in
    // about 100 frames; closing the run stops it with the exact values written.
    engine::Task CountUpScore();
    // The banner due (the stored "Pack", or the next valid one) and stores the one after it.
    void ShowBanner();
    void SetBannerPrices();
    bool isValidBanner(int bannerIndex) const;
    int selectNextBanner(int bannerIndex) const;
    void ClosePanelInfoRecord();
    void UpdateInfoRecordScreen();

    void EnablePauseBtt();
    void DisablePauseBtt();
    void ShowConsumiblesBtt();
    bool IsShowingConsumiblesBtt() const;
    void HideConsumiblesBtt();

    void SaveMeOn(float time);
    void SaveMeUpdate(float time);
    void SaveMeOff();

    void TextAdd(const std::string& text, bool addCoins);
    void HighlightCoinIcon();
    void HighlightBillIcon();
    void HighlightCollectIcon();
    // "X1" at mission level 1 without the full multiplier; otherwise the level, doubled
    // while the score multiplier runs, plus the full multiplier's value while it runs.
    void ShowScoreReward();
    // The level plus the full multiplier's value, times the score multiplier's value.
    void StartScoreX2();
    void EndScoreX2();
    void SetImpulseAmount(int amount);
    void SetShieldAmount(int amount);
    void SetFullMultiplyAmount(int amount);
    void UpdateInfoMissions(bool missionGroupDone);
    // Starts the closing 4.5 s after the screen's group change began, whatever the player does.
    void CheckCloseInfoMissionScreen();
    void ShowRewardHud(bool isDailyMission, bool isGPMission, bool isCollectMission);
    void ShowSymbolsHud();

    void EnableTutorial();
    void DisableTutorial();
    void EnableTutorialBack();
    void DisableTutorialBack();
    void EnableTutorialText(const std::string& text);
    void DisableTutorialText();
    void OnTutorialFinished();
    // The "Go" sign, hidden again 2 s later.
    void EnableGo();
    engine::Task DisableGo();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // The references the frame cannot run without: the tab buttons' "Active" child and
    // position tween, the sound toggles' "ON" and "OFF".
    void CheckLoaded(engine::LoadContext& ctx) const;

    // ---- Play HUD ----
    engine::UILabel* x2score = nullptr;  // shows scoreFactorText
    engine::UISprite* coinIcon = nullptr;
    engine::UISprite* billIcon = nullptr;
    engine::UISprite* collectIcon = nullptr;
    engine::UISprite* missionRewardHub = nullptr;
    engine::GameObject* missionRewardDM = nullptr;
    engine::GameObject* missionRewardM = nullptr;
    engine::GameObject* missionRewardCL = nullptr;
    engine::UISprite* dailyMissionHub = nullptr;
    engine::UILabel* dailyMissionHubText1 = nullptr;
    engine::UILabel* dailyMissionHubText2 = nullptr;
    engine::UILabel* dailyMissionHubText3 = nullptr;
    engine::UILabel* dailyMissionHubText4 = nullptr;
    engine::GameObject* dailyMissionHubDone1 = nullptr;
    engine::GameObject* dailyMissionHubDone2 = nullptr;
    engine::GameObject* dailyMissionHubDone3 = nullptr;
    engine::GameObject* dailyMissionHubDone4 = nullptr;
    engine::UISprite* showingHud = nullptr;  // the hub shown last
    engine::UIButton* showConsumiblesBtt = nullptr;
    engine::UILabel* showConsumiblesLabel = nullptr;
    // The one pop-up label and the one pop-up queued behind it.
    engine::UILabel* textAdd = nullptr;
    bool textAdding = false;
    float textAddTime = 0.0f;
    float scCountDown = 0.0f;
    float incAlpha = 0.0f;
    int textAddIniTop = 0;
    int textAddIniBottom = 0;
    float textAddAlpha = 1.0f;
    std::string nextTextAdd;
    bool nextTextAddCoins = false;
    glm::vec4 scoreAddColor{1.0f};
    glm::vec4 coinsAddColor{1.0f, 0.85f, 0.2f, 1.0f};
    float x2ColorTime = 0.0f;

    // Back to the menu from a run, closing it; the run's bucks are not saved on this path.
    void Home();
    // Rewinds both mission hubs' position tweens.
    void HideHud();
    engine::Task ResetTextAdd();
    // An impulse, a shield and a full multiplier are being spent at once.
    bool allConsumiblesUsed() const;

    // ---- Pause, count-down, consumables panel and save-me ----
    bool resuming = false;
    float resumeTime = 0.0f;
    float countDown = 0.0f;
    engine::UISprite* saveMeCountDown = nullptr;  // the ring
    engine::UILabel* saveMeTotalBills = nullptr;
    engine::UILabel* saveMeCostBills = nullptr;
    engine::UILabel* saveMeVideoCostBills = nullptr;
    engine::GameObject* saveMeVideo = nullptr;
    engine::UIWidget* saveMeBucksButtons = nullptr;
    engine::UILabel* saveMeHighscore = nullptr;
    // The pause panel's elements that pop in, each by its scale tween.
    engine::UILabel* missionTitleTextGP = nullptr;
    engine::UILabel* missionTitleText2GP = nullptr;
    engine::UIProgressBar* progressBarMissionsGP = nullptr;  // its children carry the tweens
    std::vector<engine::UISprite*> backMissionGP;            // the three mission cards
    engine::UILabel* titleDM2Text = nullptr;
    engine::UILabel* timeDM2 = nullptr;
    engine::UISprite* rewardDMpause = nullptr;  // where the daily reward's models are placed
    engine::UILabel* recordLb = nullptr;  // the new-record screen's score

    // ---- End of race and score panel ----
    engine::UILabel* finalScore = nullptr;
    engine::UILabel* finalCoins = nullptr;
    engine::UILabel* finalBills = nullptr;
    engine::GameObject* skinScore3D = nullptr;      // holder of the score panel's vehicle model
    std::vector<engine::UILabel*> bannerPrice;
    std::vector<engine::UILabel*> starterPackAmounts;  // banner 0: impulses, shields, full multipliers, bucks, coins
    std::vector<engine::UILabel*> banner1Amounts;      // banner 2: impulses, full multipliers, shields, bucks, coins
    engine::GameObject* skinRecord3D = nullptr;     // holder of the new-record screen's vehicle model
    engine::UISprite* skinRecordBack = nullptr;     // the widget that holder is placed over
    bool labelsUpdated = false;                     // the score panel shows its final values

    void Pause();
    // The pause panel's titles, progress bar, cards and daily block grow from nothing, in that order.
    void PopInPausePanel();
    // Shows the HUD and counts down `count` s; the race resumes 0.8 s after.
    void Resume(float count);
    void EnableCountDown();
    engine::Task DisableCountDown();
    bool IsCountDownEnabled() const;
    void AbortCountDown();
    bool IsResuming() const { return resuming; }
    void ResetResume();
    void OpenPanelConsumibles();
    // Resumes at once, without a count-down.
    void ClosePanelConsumibles();

    // ---- Store rows and box information (their contents belong to the store panels) ----
    std::vector<engine::UIButton*> buyMissionButtons;
    std::vector<engine::UIButton*> buyCoinsButtons;
    std::vector<engine::UIButton*> buyBillsButtons;
    std::vector<engine::UIButton*> bannersBtt;
    engine::UITweener* coinsShopTitle = nullptr;
    engine::UITweener* coinsShopTitleText = nullptr;
    engine::UITweener* bucksShopTitle = nullptr;
    engine::UITweener* bucksShopTitleText = nullptr;
    // Each price label's parent carries its buy button.
    engine::UILabel* impulsePrice = nullptr;
    engine::UILabel* shieldPrice = nullptr;
    engine::UILabel* fullMultiplyPrice = nullptr;
    engine::UILabel* boxPrice = nullptr;
    engine::UISprite* impulseCoinPrice = nullptr;
    engine::UISprite* impulseBillPrice = nullptr;
    engine::UISprite* shieldCoinPrice = nullptr;
    engine::UISprite* shieldBillPrice = nullptr;
    engine::UISprite* fullMultiplyCoinPrice = nullptr;
    engine::UISprite* fullMultiplyBillPrice = nullptr;
    engine::UISprite* boxCoinPrice = nullptr;
    engine::UISprite* boxBillPrice = nullptr;
    // The owned-count labels of the consumables page (the ints above keep the counts).
    engine::UILabel* impulseAmountLabel = nullptr;
    engine::UILabel* shieldAmountLabel = nullptr;
    engine::UILabel* fullMultiplyAmountLabel = nullptr;
    engine::UIWidget* boxBack = nullptr;
    engine::UITweener* boxTitle = nullptr;
    engine::UITweener* boxTitleText = nullptr;
    engine::GameObject* box3D = nullptr;
    engine::GameObject* box = nullptr;  // the reward panel's box, with the clips "Open" and "Idle"
    engine::UIWidget* boxInfoReward1Back = nullptr;
    engine::UIWidget* boxInfoReward2Back = nullptr;
    engine::UIWidget* boxInfoReward3Back = nullptr;
    engine::UIWidget* boxInfoReward4Back = nullptr;
    engine::GameObject* boxInfoReward13D = nullptr;
    engine::GameObject* boxInfoReward13D_2 = nullptr;
    engine::GameObject* boxInfoReward13D_3 = nullptr;
    engine::GameObject* boxInfoReward13D_4 = nullptr;
    engine::GameObject* boxInfoReward23D = nullptr;
    engine::GameObject* boxInfoReward33D = nullptr;
    engine::GameObject* boxInfoReward43D = nullptr;
    engine::GameObject* boxInfoReward43D_2 = nullptr;
    // Store prices of the pack pages; "BUY" stays until the store has loaded.
    void SetCoinsAndBills();
    void InitSingleUseItemsCost();
    void SetImpulseCost(int amount, Purchases::CurrencyType priceType);
    void SetShieldCost(int amount, Purchases::CurrencyType priceType);
    void SetFullMultiplyCost(int amount, Purchases::CurrencyType priceType);
    void SetBoxCost(int amount, Purchases::CurrencyType priceType);
    // The term's text on first read, kept for this GUI object's life.
    const std::string& OwnText();
    void OpenPanelBuyBoxInfo();
    void ClosePanelBuyBoxInfo();
    void ImpulseSpark();
    void ShieldSpark();
    void FullMultSpark();

    // ---- Reward overlay, mission panels and info-mission screen ----
    // The pause panel's copy of the current mission group: texts, done and not-done marks.
    std::vector<engine::UILabel*> missionLabelsGP;
    std::vector<engine::GameObject*> completeMissionsGP;
    std::vector<engine::GameObject*> uncompleteMissionsGP;
    engine::UILabel* rewardMissionsGP = nullptr;
    // The pause panel's copy of the daily symbols and its next-reward models.
    engine::UILabel* symbolDM2Label1 = nullptr;
    engine::UILabel* symbolDM2Label2 = nullptr;
    engine::UILabel* symbolDM2Label3 = nullptr;
    engine::UILabel* symbolDM2Label4 = nullptr;
    engine::GameObject* symbolDM2Complete1 = nullptr;
    engine::GameObject* symbolDM2Complete2 = nullptr;
    engine::GameObject* symbolDM2Complete3 = nullptr;
    engine::GameObject* symbolDM2Complete4 = nullptr;
    engine::UILabel* amountDMpause = nullptr;
    engine::GameObject* reward3D = nullptr;
    engine::GameObject* reward23D = nullptr;
    // The info-mission screen's rows.
    std::vector<engine::UILabel*> infoMissionLabels;
    std::vector<engine::GameObject*> completeInfoMissions;
    engine::UILabel* rewardInfoMissions = nullptr;

    // The reward overlay: a box to open (`box`, above), or a mission's prize, drawn by cameraItemBox.
    engine::GameObject* boxInfoButton = nullptr;
    engine::GameObject* boxParticles = nullptr;
    engine::GameObject* boxInParticles = nullptr;
    engine::GameObject* boxItemBack = nullptr;
    engine::GameObject* boxItemBack2 = nullptr;
    // Prize models, each with an animator state "Start".
    engine::GameObject* boxImpulse = nullptr;
    engine::GameObject* boxShield = nullptr;
    engine::GameObject* boxFullMultiply = nullptr;
    engine::GameObject* boxCoin = nullptr;
    engine::GameObject* boxBill = nullptr;
    engine::GameObject* boxPackCoin = nullptr;
    engine::GameObject* boxPackBill = nullptr;
    engine::Transform* vehicleTransformInPanelReward = nullptr;
    engine::Transform* characterTransformInPanelReward = nullptr;
    engine::UILabel* textBoxOpen = nullptr;
    engine::UILabel* textBoxClose = nullptr;
    engine::UILabel* textBoxItem = nullptr;
    engine::UILabel* textRewardClItem = nullptr;
    engine::UILabel* textRewardClDesc = nullptr;
    engine::UILabel* textRewardClNum = nullptr;
    float boxOpenTime = 0.0f;
    float boxOpenWaitItem = 1.0f;
    float boxOpenWaitSound = 0.0f;
    float boxOpenWaitSoundItem = 1.15f;
    float boxEndWait = 12.0f;
    bool boxOpened = false;
    bool boxEnded = false;
    bool boxItemsGiven = false;
    bool boxOpenSoundDone = false;
    bool boxOpenSoundItemDone = false;
    void OpenPanelRewardBox();
    void OpenPanelRewardCL();
    void OpenPanelRewardDM();
    // Opens the closed box of a box still owed (charged or granted, its prize not drawn).
    void ReopenOwedBox();
    // Opens the closed box, or closes the panel once the prize is given.
    void OnPlayerTapsBoxRewardPanel();
    void CheckOpenBoxAnim();
    void CheckBoxAnimationEnded();
    void CheckGiveItems();
    void CheckCloseBoxScreen();
    // Closing tells OnPlayerOpenedBox; a box still owed opens again.
    void ClosePanelRewardBox();
    void UpdateDailyMission();
    engine::Task EnableDM2Rewards();
    engine::Task ChangeMissionGroup();
    void OpenPanelInfoMission();
    engine::Task ChangeInfoMissionGroup();
    engine::Task ClosePanelInfoMission();

    // The missions panel's score-multiplier page: one entry per mission of the group.
    engine::UISprite* missionTitleMM = nullptr;
    engine::UILabel* missionTitleTextMM = nullptr;
    engine::UILabel* missionTitleText2MM = nullptr;
    std::vector<engine::UISprite*> missionStarsMM;
    std::vector<engine::UISprite*> backMissionMM;
    std::vector<engine::UILabel*> buyMissionLabelsMM;
    std::vector<engine::UILabel*> buyMissionPrices;
    std::vector<engine::UISprite*> arrowMissionsMM;
    std::vector<engine::UILabel*> numberArrowMissionsMM;
    std::vector<engine::GameObject*> completeMissionsMM;
    engine::UILabel* rewardMissionsMM = nullptr;
    engine::UIProgressBar* progressBarMissionsMM = nullptr;
    std::vector<engine::UISprite*> arrowMissionsGP;
    std::vector<engine::UILabel*> numberArrowMissionsGP;
    std::string arrowCompleteSprite;
    std::string arrowIncompleteSprite;
    // The daily page: four symbols, the time left and the reward ladder (one entry per step).
    engine::UILabel* symbolDMLabel1 = nullptr;
    engine::UILabel* symbolDMLabel2 = nullptr;
    engine::UILabel* symbolDMLabel3 = nullptr;
    engine::UILabel* symbolDMLabel4 = nullptr;
    engine::GameObject* symbolDMComplete1 = nullptr;
    engine::GameObject* symbolDMComplete2 = nullptr;
    engine::GameObject* symbolDMComplete3 = nullptr;
    engine::GameObject* symbolDMComplete4 = nullptr;
    engine::UILabel* titleDMText = nullptr;
    engine::UILabel* timeDM = nullptr;
    std::vector<engine::UILabel*> dayDM;
    std::vector<engine::UILabel*> rewardDM;
    std::vector<engine::UISprite*> iconDM;
    std::vector<engine::GameObject*> completeDM;
    std::vector<engine::GameObject*> doneDM;
    std::vector<engine::GameObject*> currentDM;
    engine::GameObject* rewardDM1 = nullptr;
    engine::GameObject* rewardDM2 = nullptr;
    engine::UISprite* rewardDM1_Back = nullptr;
    engine::UISprite* rewardDM2_Back = nullptr;
    std::string spriteRewardName1;
    std::string spriteRewardName2;
    // The weekly page: one entry per collect mission.
    engine::UILabel* timeCL = nullptr;
    engine::UISprite* titleIconCL = nullptr;
    engine::UILabel* titleTextCL = nullptr;
    engine::UILabel* titleText2CL = nullptr;
    engine::UILabel* titleDescCL = nullptr;
    engine::GameObject* titleIconCL_3D = nullptr;
    engine::UISprite* titleIconCL_Back = nullptr;
    std::vector<engine::UILabel*> indCL;
    std::vector<engine::UISprite*> arrowCL;
    std::string arrowCLgreen;
    std::string arrowCLgray;
    std::vector<engine::GameObject*> doneCL;
    std::vector<engine::UILabel*> amountCL;
    glm::vec4 amountCLcolor{1.0f};  // the first amountCL label's colour at creation
    std::vector<engine::UISprite*> iconCL;
    std::vector<engine::UISprite*> rewardCL;
    std::vector<engine::UILabel*> amountRewardCL;
    std::vector<engine::GameObject*> rayosCL;
    std::vector<engine::GameObject*> completeCL;
    std::vector<engine::GameObject*> incompleteCL;
    std::vector<engine::GameObject*> rewardCL_3D;
    std::vector<engine::UISprite*> rewardCL_Back;
    // The info-mission screen.
    std::vector<engine::UISprite*> backInfoMission;
    std::vector<engine::UISprite*> arrowInfoMissions;
    std::vector<engine::UILabel*> numberArrowInfoMissions;
    std::vector<engine::GameObject*> uncompleteInfoMissions;
    engine::UIProgressBar* progressBarInfoMissions = nullptr;
    engine::UILabel* infoMissionTitleText = nullptr;
    engine::UILabel* infoMissionTitleText2 = nullptr;
    float changeInfoMissionGroupTime = 0.0f;
    bool closingPanelInfoMission = false;

    void UpdateDailyMissionRewardMM();
    void UpdateDailyMissionRewardPause();
    void UpdateDailyMissionReward();
    void UpdateCollectMission();
    // The open page's time label and 3D rewards, every frame.
    void UpdateDailyMissionGUI();
    void UpdateCollectMissionGUI();
    // Each hides its rewards for half a second.
    engine::Task EnableDMRewards();
    engine::Task EnableCollectAmounts();
    void UpdateInfoMissionScreen();

private:
    // A tab with its page, its down-bar button and its spark.
    struct Tab {
        engine::GameObject* page;
        engine::UIButton* button;
        engine::GameObject* spark;
    };
    static void SetActiveIfPresent(engine::GameObject* go, bool active);
    static bool IsOpen(const engine::GameObject* panel);
    std::vector<engine::GameObject*> TabButtonObjects() const;
    // The mail, social and option buttons: they slide into where they are laid out.
    std::vector<engine::GameObject*> SlideInObjects() const;
    std::vector<Tab> GarageTabs() const;
    std::vector<Tab> ShopTabs() const;
    std::vector<Tab> MissionTabs() const;
    // Each mission label array has one entry per thing it shows: three per group, one per daily
    // step, one per weekly mission; the skip prices one per mission.
    void CheckMissionArrays(engine::LoadContext& ctx) const;
    // Opens tab `open` of the set: its page on, its button's and spark's tweens restarted, the
    // button marked selected; the sisters off, rewound, stopped and unselected.
    void SwitchTab(const std::vector<Tab>& tabs, std::size_t open, const char* screenName);
    void RefreshHud();
    void FillPackLabels();
    void KeepDialogLayout();
    // The race screens' frame steps (HUD, pause, box opening, missions) plug in here.
    void UpdateBoxScreen();
    std::vector<engine::GameObject*> PrizeModels() const;
    void ShowPrizeModels(bool shown);
    // Every progress flag of the box at once: all set for a prize already paid.
    void SetBoxProgress(bool done);
    void ShowPaidPrize();
    bool IsItemCameraOn() const;
    bool ClosePromptEnabled() const;
    void CheckCloseInfoRecordScreen();
    std::string ScoreRewardText(bool multiplyActive) const;
    void SetScoreFactor(std::string text);
    void FlashScore();
    void UpdateConsumiblesBtt();
    void WaitForResume();
    void WaitForTextAdd();
    void StartTextAdd(const std::string& text, bool addCoins);
    void PlaceTextAdd(int top, int bottom);
    void RecordTextAddLayout();
    // One consumable or box price: its button on, the number, the icon of its currency.
    static void SetCost(engine::UILabel* label, engine::UISprite* coinIcon, engine::UISprite* billIcon, int amount,
                        Purchases::CurrencyType priceType);
    void SetOwnedCount(engine::UILabel* label, int amount);
    // The box page's 3D box over its spot, sized by the layout profile.
    void PlaceBox3D() const;
    void PlaceBoxInfoModels() const;
    static void SetChaseCameraEnabled(bool enabled);
    std::optional<std::string> ownText;
    float consumiblesCountedTo = 0.0f;  // the game time the consumables button's time counts to
    engine::Task waitInitForStartingTutorial();
};
