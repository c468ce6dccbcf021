#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/data/Reflect.h"

class CameraFollow;
class Controller;
class ControllerEnemyFollow;
class ControllerEnemyRandom;

// The run controller: one object of the game scene that drives one race after the
// other. It closes a race and lays a fresh road (EndPlaying), plays the intro from the
// menu (Play), starts the race (StartPlaying, InitGame), keeps the race clock, answers
// the running gate every timed mechanism tests (PlayerIsRunning), revives the car
// (SaveMe) and ends the race (ResetGame).
//
// Race-event order: EndPlaying raises OnGameFinished first; the intro ends in InitGame,
// which raises OnPlay last; SaveMe raises OnPlayerUsedSaveMe last but one; ResetGame
// raises OnGameFinished first and the next EndPlaying raises it again, so listeners
// must tolerate two closes in a row.
class GameController : public engine::Behaviour {
    BV_COMPONENT(GameController)
public:
    // The stop choice of a crossing block: indexes into crossBorders where crossing cars
    // heading right (stop[0]) and heading left (stop[1]) stop.
    struct CrossStop {
        std::array<int, 2> stop{0, 0};
    };

    // One step of the first-run tutorial; ids are "left", "right", "jump", "nitro",
    // "enemy" and "shield".
    struct TutorialStep {
        BV_STRUCT(TutorialStep)
        std::string id_NeverChange;
        engine::GameObject* gui = nullptr;
        std::string text;
        bool done = false;

        const std::string& GetId() const { return id_NeverChange; }
        void SetDone(bool d) { done = d; }
        bool IsDone() const { return done; }
    };

    static GameController* instace;
    static GameController* Instance() { return instace; }

    // An intro wait that has not ended after this many seconds of game time gives up and goes on.
    static constexpr float kIntroWaitLimit = 30.0f;

    // Tuning read by other parts of the game.
    CameraFollow* cameraFol = nullptr;
    float speedLessSideHit = 2.7f;
    int minfullMultiplyValue = 1;
    float saveMeTime = 3.0f;
    float resumeTime = 3.0f;
    float scoreMax = 1000000000.0f;
    int consumibleItemsMax = 9999;
    float scoreAddObs = 50.0f;
    float scoreAddEnemy = 500.0f;
    float scoreAddEnemyXL = 1000.0f;
    float scoreAddItem = 100.0f;
    float scoreAddRamp = 50.0f;
    float scoreAddRampBus = 100.0f;
    float scoreAddFall = 100.0f;
    int coinsAddEnemy = 10;
    int coinsAddEnemyXL = 100;
    glm::vec3 posStartSaveMe{0.0f, 1.1f, 14.0f};
    glm::vec3 posStartEnemies{0.0f, 100.0f, -100.0f};
    float enemyFollowDistanceDefault = 4.0f;
    float enemyFollowDistanceSmall = 3.2f;
    bool nearCrossStop = true;
    float nearCrossDistBefore = 30.0f;
    float nearCrossDistAfter = 0.0f;
    std::vector<CrossStop> crossStops;
    engine::AnimationClip itemBwClip;
    engine::AnimationClip itemFwClip;
    engine::GameObject* cloudParticles = nullptr;
    engine::GameObject* billParticles = nullptr;
    engine::GameObject* roadParticles = nullptr;
    engine::GameObject* newspaperParticles = nullptr;
    engine::GameObject* dustParticles = nullptr;
    engine::GameObject* rainParticles = nullptr;
    engine::GameObject* snowParticles = nullptr;
    engine::GameObject* lightningParticles = nullptr;

    // Speed steps of the race.
    float speedAddEveryDistance = 20.0f;
    float speedAdd = 0.1f;
    float speedMax = 20.0f;  // also the cap outside the sprint
    float distanceCheck = 0.0f;
    int countAddSpeed = 0;

    // Police cars: placed after the start delay, then started one at a time, in growing
    // numbers and then in waves, with the large car from time to time.
    float initEnemyRandomTime = 2.0f;
    float newEnemyOdds = 85.0f;  // percent
    float newEnemyTime = 0.0f;   // engine time
    int numEnemies = 0;
    // Entry i: the race-clock range at which one more car is allowed once i + 1 are.
    std::vector<float> moreEnemiesTimeMin{70.0f, 120.0f};
    std::vector<float> moreEnemiesTimeMax{90.0f, 150.0f};
    float moreEnemiesTime = 0.0f;
    bool enemyWaves = false;
    float waveEnemiesDurationMin = 45.0f;
    float waveEnemiesDurationMax = 60.0f;
    float waveEnemiesTime = 0.0f;
    float enemyXLtimeMin = 45.0f;  // engine seconds
    float enemyXLtimeMax = 60.0f;
    float enemyXLodds = 5.0f;  // percent
    float enemyXLtime = 0.0f;  // engine time
    // Until this race time (outside the tutorial) a random police car that reached the
    // player falls back after keeping pace for enemyStayDuration seconds.
    float enemyStayTime = 60.0f;
    float enemyStayDuration = 1.0f;

    // Item-kind windows: race-clock time each kind last appeared, and its minimum gap. The
    // items test them themselves when the road switches them on.
    float missionSymbolTime = 0.0f;
    float missionSymbolMinTime = 15.0f;
    float magicBoxTime = 0.0f;
    float magicBoxMinTime = 60.0f;
    float magicBoxOdds = 4.0f;
    int magicBoxCount = 0;
    float collectTime = 0.0f;
    float collectMinTime = 60.0f;
    float collectOdds = 50.0f;
    float billTime = 0.0f;
    float billMinTime = 60.0f;
    float billOdds = 50.0f;
    float verticalObstacleTime = 0.0f;
    float verticalObstacleMinTime = 15.0f;
    float verticalObstacleIniTime = 60.0f;
    float verticalObstacleMoreTime = 180.0f;
    float verticalCoinsTime = 0.0f;
    float verticalCoinsMinTime = 60.0f;
    float verticalCoinsIniTime = 70.0f;

    // Race state.
    bool gameplay = false;
    bool updateGame = false;
    bool initialized = false;
    float raceTime = 0.0f;
    engine::Handle<Controller> player;  // the vehicle's object may be replaced in the shop
    engine::Handle<ControllerEnemyFollow> enemyFollow;
    std::vector<ControllerEnemyRandom*> enemyRandom;
    engine::Handle<ControllerEnemyRandom> enemyRandomXL;
    float enemyFollowDistance = 4.0f;
    bool enemyRandInitialized = false;
    float waitTimeSM = 0.0f;
    bool pauseSaveMe = false;
    bool firstPlay = true;
    bool saveMeUsed = false;
    bool coinsx2 = false;
    bool noAds = false;
    int coinMultiplyValue = 1;
    int billMultiplyValue = 1;
    int raceMultiplyValue = 1;
    int raceTapTurbo = 0;
    int raceShieldHits = 0;
    std::array<float, 4> crossBorders{};

    // Tutorial.
    bool tutorial = true;
    std::vector<TutorialStep> tutorialSteps;
    int tutorialStep = 0;
    float tutorialStepDoneTime = 0.0f;
    engine::GameObject* tutorialColliders = nullptr;
    bool inStep1 = false;
    bool inStep2 = false;
    int tutorialGUIoffset = 350;  // HUD pixels the sliding hints travel
    float tutorialBlinkCont = 0.0f;
    bool tutorialBlink = true;  // the nitro hint is in its visible phase
    int policeHitsBeforeTutorialStart = 0;
    bool tutorialPoliceInitialized = false;

    engine::Event<> OnPlayerUsedSaveMe;
    engine::Event<> OnPlay;
    engine::Event<> OnGameFinished;
    engine::Event<> OnTutorialStart;
    engine::Event<> OnTutorialFinished;

    // The race's life cycle.
    void EndPlaying();
    engine::Task Play();
    void StartPlaying();
    void InitGame();
    void SaveMe();
    void ResetGame();
    engine::Task OnScorePanelOpened();
    void OnPause();

    bool IsPlaying() const { return gameplay; }
    bool IsInitialized() const { return initialized; }
    bool PlayerIsOnGameplay() const;
    // The running gate: life left, not paused, a race on and the road loaded.
    bool PlayerIsRunning() const;

    Controller* GetPlayerController() const;
    ControllerEnemyFollow* GetEnemyFollowController() const { return enemyFollow; }
    const std::vector<ControllerEnemyRandom*>& GetEnemyRandomController() const { return enemyRandom; }
    ControllerEnemyRandom* GetEnemyRandomControllerXL() const { return enemyRandomXL; }
    // The random police cars that are running, then the large one if it runs.
    std::vector<Controller*> GetActiveEnemies() const;
    float GetEnemyFollowDistance() const { return enemyFollowDistance; }

    float GetLeftLaneX() const { return -1.8f; }
    float GetMiddleLaneX() const { return 0.0f; }
    float GetRightLaneX() const { return 1.8f; }
    float GetSizeLaneX() const { return 1.8f; }
    const std::array<float, 4>& GetCrossBorders() const { return crossBorders; }
    float GetSpeedTotalInc() const;
    // billOdds as the scene set it, to which the end of a bill multiplier returns.
    float SceneBillOdds() const { return sceneBillOdds_; }
    void ResetFullMultiplyValue();

    // The save-me offer's count-down, in engine time.
    void SetWaitTimeSaveMe();
    float GetWaitTimeSaveMe() const { return waitTimeSM; }
    void PauseSaveMeCountDown();
    void ResumeSaveMeCountDown();
    void ResetSaveMe();
    // Bills: free until the first save-me ever, then one more than the race's count.
    int GetSaveMeCost() const;

    void GotImpulse(int num);
    void GotShield(int num);
    void GotFullMultiply(int num);

    // Tutorial.
    bool Tutorial() const { return tutorial; }
    void SetTutorial(bool value) { tutorial = value; }
    bool IsDoingTutorial() const { return tutorial; }
    void TutorialInit();
    void TutorialHide();
    // Index of the first step with this id; -1 when there is none.
    int GetTutorialStepInd(const std::string& id) const;
    // A step's event: wakes the player's input, and completes the first step not yet done
    // when it has this id (the lane steps only once their zone has been passed).
    void TutorialStepDone(const std::string& idStepDone, const std::string& label);
    // The player's car entered the tutorial zone "1", respectively "2".
    void PassFirstStep();
    void PassSecondStep();
    bool IsSecondStepPassed() const { return inStep2; }
    // The car already stands where the current lane step wants it.
    bool IsInCorrectTutorialLane() const;
    // The hints of one running frame: the current step's animates, every other one is off.
    void TutorialUpdateGUI();
    void TutorialGUIStep(TutorialStep& step);
    // Started by name when the last step is done; ends the tutorial 5 s later, never while paused.
    engine::Task EndTutorial();
    void TutorialReset();

    void InitTimes();

    GameController();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Data: the police count steps read both lists at the same index; the follow camera is given, and
    // the scene holds the ShopCharacter whose stock the race adds to.
    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    static void SetActiveIfPresent(engine::GameObject* go, bool active);
    void InitPlayer();
    void InitEnemyFollow();
    void InitCamera(engine::Transform* vehicle);
    void DisableEnemies();
    void StopRandomEnemies();
    void ResetEnemies();
    void GiveFirstPlayGift();
    void BuildCrossBorders();
    void UpdateRaceTime();
    void UpdateGame();
    bool EnemyRandomDue() const;
    void InitEnemyRandom();
    void RefillEnemyRandom();
    float ScoreDistanceFactor() const;
    void UpdateDistance();
    void UnlockDistanceAchievements(float distance) const;
    void UpdateSpeed();
    void UpdateEnemies();
    bool TutorialAllowsEnemy();
    void UpdateNumEnemies();
    bool TryRunEnemyXL(float now);
    bool TryRunEnemyRandom(float now);
    void PlaceCloudAheadOfCamera();
    void SetTutorialCollidersActive(bool active);
    bool TutorialStepsPassed() const;
    // Shows a step's hint: its sprite on, the back panel and the label with the step's text.
    void ShowTutorialHint(const TutorialStep& step);
    void HideTutorialBackAndText();
    void TutorialEnemyStep(TutorialStep& step);
    void TutorialBlinkStep(engine::GameObject* hint);
    // The data rules of the steps and of the zones.
    void CheckTutorialLoaded(engine::LoadContext& ctx) const;
    bool SelectedVehicleWantsNearerCamera() const;

    float sceneBillOdds_ = 50.0f;
};
