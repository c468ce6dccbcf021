#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/PrefabRef.h"
#include "engine/data/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

class BossBehaviour;
class GameController;

// The boss scheduler on the "GameController" object. Once enough running time has passed it
// draws, frame by frame, whether a boss shows up; the appearance waits for the road to finish
// a tunnel or a multi-floor pattern, switches the road's items off and activates a boss copy
// picked at random, with the appearance's number as its difficulty. The count is the run's
// level. Boss copies are made once and parked below the road when not in use.
class BossManager : public engine::Behaviour {
    BV_COMPONENT(BossManager)
public:
    static BossManager* instance;
    static BossManager* Instance() { return instance; }
    static constexpr float kSaveMeBossDelay = 3.0f;
    static constexpr float kMusicFade = 1.0f;
    static const glm::vec3 parkedPosition;

    float minimunTimeUntilFirstTimeBossAppears = 0.0f;
    float minimunTimeBetweenBossAppearances = 0.0f;
    float bossAppearanceProbability = 0.0f;
    std::vector<engine::PrefabRef> bossPrefabs;
    bool hasFirstBossAppeared = false;
    bool showingBoss = false;
    float timeSinceLastBossAppearance = 0.0f;
    engine::Handle<BossBehaviour> selectedBoss;
    std::vector<engine::Handle<BossBehaviour>> bossInstances;
    int bossAppearances = 0;
    std::string levelReachedLastGame;
    engine::Handle<GameController> gameController;

    void SetBossAppearanceProbability(float percent) { bossAppearanceProbability = percent; }
    bool BossIsOnScene() const { return selectedBoss != nullptr || showingBoss; }
    bool BossHasAppeared() const { return selectedBoss != nullptr; }
    BossBehaviour* SelectedBoss() const { return selectedBoss; }
    int GameLevel() const { return bossAppearances + (BossIsOnScene() ? 0 : 1); }
    std::string gameLavelAsString() const;
    const std::string& LevelReachedLastGame() const { return levelReachedLastGame; }

    bool hasPassedEnoughTimeToBossAppearance() const;
    bool bossShouldAppear() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void CheckLoaded(engine::LoadContext& ctx) const;

private:
    void showRandomBossWhenPatternSystemIsReady();
    engine::Task ShowRandomBossWhenReady();
    void showRandomBoss();
    void onBossDefeated();
    void OnPlayerUsedSaveMe();
    void OnGameFinished();
    void OnPlay();
    void resetSelectedBoss();
    void disableBoss(BossBehaviour* boss);
    void ResetAll();
    void MakeBossCopies();
    static void SendLevelEvent(int level, const char* label);

    engine::TaskHandle appearanceTask_;
};
