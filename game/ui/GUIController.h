#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Reflect.h"

// The one GUI object: it owns and switches every panel. A panel counts as open while its
// object is active in the hierarchy.
//
// Grown so far: the panels the run opens and closes (home, race HUD, save-me, reward,
// score), the pause and consumables buttons, the tutorial layer and the start of a run
// from the menu. The widgets are not built yet: HUD operations that only change what a
// label or an icon shows write one debug line where that widget belongs.
class GUIController : public engine::Behaviour {
    BV_COMPONENT(GUIController)
public:
    enum class RewardType { Box = 0, Collect = 1, DailyMission = 2 };

    static GUIController* instance;
    static GUIController* Instance() { return instance; }

    engine::GameObject* panelIni = nullptr;
    engine::GameObject* panelPlay = nullptr;
    engine::GameObject* panelSaveMe = nullptr;
    engine::GameObject* panelReward = nullptr;
    engine::GameObject* panelScore = nullptr;
    engine::GameObject* panelInfoRecord = nullptr;  // the new-record screen
    engine::GameObject* goAnim = nullptr;           // the "Go" sign at the tutorial's end
    engine::GameObject* pauseBtt = nullptr;
    engine::GameObject* showConsumibles = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* tutorialBack = nullptr;
    engine::GameObject* tutorialText = nullptr;
    float showConsumiblesDuration = 5.0f;
    float showConsumiblesTime = 0.0f;
    bool pauseBttEnabled = false;  // the pause button takes taps
    std::string tutorialHint;  // what the tutorial label shows
    // What the HUD's score-factor label and consumable counters show.
    std::string scoreFactorText = "X1";
    float scoreX2Time = 0.0f;  // when the score multiplier began: its label's colour animation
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
    void SetImpulseAmount(int amount) { impulseAmount = amount; }
    void SetShieldAmount(int amount) { shieldAmount = amount; }
    void SetFullMultiplyAmount(int amount) { fullMultiplyAmount = amount; }
    void UpdateInfoMissions(bool missionGroupDone);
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
    void OnDestroy() override;

private:
    void SetAllPanelsActiveIf(bool show);
    std::string ScoreRewardText(bool multiplyActive) const;
    engine::Task waitInitForStartingTutorial();
};
