#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/data/Reflect.h"

class BossBehaviour;

// The boss scheduler on the "GameController" object. It answers whether a boss is on
// the road (the race clock stands still from the moment one is selected) and which
// level the run has reached. Bosses themselves are not scheduled yet: with no boss
// templates the scheduler only tracks the level across races.
class BossManager : public engine::Behaviour {
    BV_COMPONENT(BossManager)
public:
    static BossManager* instance;
    static BossManager* Instance() { return instance; }

    float bossAppearanceProbability = 0.0f;
    bool showingBoss = false;
    engine::Handle<BossBehaviour> selectedBoss;
    int bossAppearances = 0;
    float timeSinceLastBossAppearance = 0.0f;
    std::string levelReachedLastGame;

    void SetBossAppearanceProbability(float percent) { bossAppearanceProbability = percent; }
    bool BossIsOnScene() const { return selectedBoss != nullptr || showingBoss; }
    bool BossHasAppeared() const { return selectedBoss != nullptr; }
    BossBehaviour* SelectedBoss() const { return selectedBoss; }
    int GameLevel() const { return bossAppearances + (BossIsOnScene() ? 0 : 1); }
    std::string gameLavelAsString() const;
    const std::string& LevelReachedLastGame() const { return levelReachedLastGame; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameFinished();
    void OnPlay();
    void ResetAll();
    void resetSelectedBoss();
};
