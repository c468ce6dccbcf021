/*
 * Schedules the boss appearances of a run. Update adds up running time and draws a chance; a hit
 * starts a task that waits for the road, turns its items off and activates one of the parked
 * copies. The boss's defeat, a save-me or the end of the run then leads to resetSelectedBoss,
 * which parks the boss, restarts the wait and turns the items on again. showingBoss covers the
 * time before a boss is selected, and while it or selectedBoss is set, Update neither counts nor
 * draws.
 */
#include "game/opponents/BossManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/tasks/Waits.h"
#include "game/core/DevSettings.h"
#include "game/core/GameController.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/core/services/TimerManager.h"
#include "game/core/track/PatternSystem.h"
#include "game/opponents/BossBehaviour.h"

BossManager* BossManager::instance = nullptr;
const glm::vec3 BossManager::parkedPosition{0.0f, -10.0f, 0.0f};

namespace {

void SetItemsOn(bool on) {
    if (PatternSystem* road = PatternSystem::Instance()) road->SetShouldInstantiateItems(on);
}

void ChangeMusicToMain() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->ChangeMusicTo("MainMusic", BossManager::kMusicFade);
}

}  // namespace

void BossManager::Awake() { instance = this; }

void BossManager::OnDestroy() {
    // Another manager may have taken the slot in its Awake; its pointer must survive this one's
    // destruction.
    if (instance == this) instance = nullptr;
    if (GameController* run = gameController) {
        run->OnPlayerUsedSaveMe.Remove(this, &BossManager::OnPlayerUsedSaveMe);
        run->OnGameFinished.Remove(this, &BossManager::OnGameFinished);
        run->OnPlay.Remove(this, &BossManager::OnPlay);
    }
}

void BossManager::Start() {
    bossAppearances = 0;
    timeSinceLastBossAppearance = 0.0f;
    hasFirstBossAppeared = false;
    showingBoss = false;
    levelReachedLastGame.clear();
    if (const std::optional<float> wait = DevSettings::BossWaitTime()) {
        // One wait replaces both minimums, and with the chance at 100 percent a boss comes
        // practically as soon as it is over.
        minimunTimeUntilFirstTimeBossAppears = minimunTimeBetweenBossAppearances = *wait;
        bossAppearanceProbability = 100.0f;
    }
    gameController = GameController::Instance();
    if (GameController* run = gameController) {
        run->OnPlayerUsedSaveMe.Add(this, &BossManager::OnPlayerUsedSaveMe);
        run->OnGameFinished.Add(this, &BossManager::OnGameFinished);
        run->OnPlay.Add(this, &BossManager::OnPlay);
    }
    selectedBoss = nullptr;
    MakeBossCopies();
}

void BossManager::MakeBossCopies() {
    bossInstances.clear();
    for (const engine::PrefabRef& prefab : bossPrefabs) {
        engine::GameObject* copy = engine::Instantiate(prefab.Get());
        BossBehaviour* boss = copy->GetComponent<BossBehaviour>();
        bossInstances.emplace_back(boss);
        copy->transform()->SetPosition(parkedPosition);
        boss->OnStart();
    }
}

// --- the schedule --------------------------------------------------------------------------------

void BossManager::Update() {
    const GameController* run = gameController;
    // Tutorial time, pauses in running and the presence of a boss do not count towards the next
    // appearance.
    if (!run || !run->PlayerIsRunning() || GameData::LoadTutorial() || BossIsOnScene()) return;
    timeSinceLastBossAppearance += engine::Time::deltaTime();
    if (bossShouldAppear()) showRandomBossWhenPatternSystemIsReady();
}

bool BossManager::hasPassedEnoughTimeToBossAppearance() const {
    // The flag is cleared in Start but not in ResetAll, so once a boss has appeared, later runs
    // use the minimum between bosses from their beginning.
    const float minimum = hasFirstBossAppeared ? minimunTimeBetweenBossAppearances : minimunTimeUntilFirstTimeBossAppears;
    return timeSinceLastBossAppearance >= minimum;
}

bool BossManager::bossShouldAppear() const {
    // The draw is repeated each frame once the minimum has passed, so the percentage is a chance
    // per frame. At 1 percent and 60 frames a second, a boss comes on average about 1.7 seconds
    // after the minimum.
    return hasPassedEnoughTimeToBossAppearance() && engine::Random::Range(0.0f, 100.0f) < bossAppearanceProbability;
}

void BossManager::showRandomBossWhenPatternSystemIsReady() { appearanceTask_ = StartCoroutine(ShowRandomBossWhenReady()); }

engine::Task BossManager::ShowRandomBossWhenReady() {
    // Raised before the wait, so that Update does not start another appearance while this one is
    // pending.
    showingBoss = true;
    while (PatternSystem::Instance() && PatternSystem::Instance()->IsMakingComplexPattern()) co_await engine::NextFrame{};
    // The tutorial can have become due during the wait. The flag must drop again here, or Update
    // would stay blocked with no boss to clear it.
    if (GameData::LoadTutorial()) {
        showingBoss = false;
        co_return;
    }
    SetItemsOn(false);
    showRandomBoss();
    // Before the first boss the level is 1 and the count 0; showRandomBoss raises the count to 1,
    // so this closes level 1. The defeat later opens level 2.
    SendLevelEvent(bossAppearances, "End");
}

void BossManager::showRandomBoss() {
    if (bossInstances.empty()) return;
    // Relies on the integer Range leaving out its upper bound, which keeps the index below size().
    const int index = engine::Random::Range(0, static_cast<int>(bossInstances.size()));
    BossBehaviour* boss = bossInstances[static_cast<std::size_t>(index)];
    if (!boss) return;
    selectedBoss = boss;
    // Removed again in disableBoss, so a copy that is picked several times holds one handler.
    boss->OnBossDefeated.Add(this, &BossManager::onBossDefeated);
    ++bossAppearances;
    boss->Activate(bossAppearances);
    hasFirstBossAppeared = true;
}

void BossManager::SendLevelEvent(int level, const char* label) {
    const std::string suffix = GameData::IsFirstTimeUse() ? "_ftue" : "";
    Orvane::Bridge::logEventGoogleAnalytics("Game", "Level" + std::to_string(level), label + suffix);
}

void BossManager::onBossDefeated() {
    SendLevelEvent(bossAppearances + 1, "Start");
    resetSelectedBoss();
}

// --- the run's notifications -----------------------------------------------------------------------

void BossManager::OnPlayerUsedSaveMe() {
    if (!BossIsOnScene()) return;
    ChangeMusicToMain();
    // Still pending, the appearance task brings its one boss when the road is ready; a second
    // boss from the timer would take the first one's place while it flies on.
    if (!selectedBoss) return;
    selectedBoss->abortBehaviour();
    resetSelectedBoss();
    // Gives the number back, so that the replacement gets the same one: a boss at level 3 lowers
    // the count to 2, and the next showRandomBoss raises it to 3 again.
    --bossAppearances;
    // resetSelectedBoss has just switched the items on; they go off again for the time until the
    // replacement arrives.
    SetItemsOn(false);
    // The timer is registered under this object, which lets ResetAll cancel it when the run ends
    // during the delay.
    if (auto* timers = Orvane::Timer::TimerManager::Instance())
        timers->AddTimer(kSaveMeBossDelay, [this] { showRandomBoss(); }, this, false);
}

void BossManager::OnGameFinished() {
    // The first close after a start is the one kept: a race's end followed by the
    // return to the menu keeps the level the race ended at.
    if (levelReachedLastGame.empty()) levelReachedLastGame = gameLavelAsString();
    // Must follow the reading of the level, because it clears the count and the flags that the
    // string is built from.
    ResetAll();
}

void BossManager::OnPlay() {
    levelReachedLastGame.clear();
    ResetAll();
}

std::string BossManager::gameLavelAsString() const {
    // With two appearances counted, this gives "Boss2" while the second boss is on the scene and
    // "Level3" once it is gone.
    return (BossIsOnScene() ? "Boss" : "Level") + std::to_string(GameLevel());
}

// --- parking ----------------------------------------------------------------------------------------

void BossManager::resetSelectedBoss() {
    if (BossBehaviour* boss = selectedBoss) {
        disableBoss(boss);
        timeSinceLastBossAppearance = 0.0f;
    }
    // Done without a selected boss too, since an appearance may have switched the items off
    // without leaving one to park.
    SetItemsOn(true);
}

void BossManager::disableBoss(BossBehaviour* boss) {
    boss->transform()->SetPosition(parkedPosition);
    // The handler is removed through selectedBoss, so this has to come before the pointer is
    // cleared.
    if (BossBehaviour* selected = selectedBoss) selected->OnBossDefeated.Remove(this, &BossManager::onBossDefeated);
    showingBoss = false;
    selectedBoss = nullptr;
}

void BossManager::ResetAll() {
    if (auto* timers = Orvane::Timer::TimerManager::Instance()) timers->RemoveAllTimersFrom(this);
    // A pending appearance would otherwise show its boss in the menu and report it.
    StopCoroutine(appearanceTask_);
    showingBoss = false;
    bossAppearances = 0;
    ChangeMusicToMain();
    // The boss ends its own cycle while it is still selected; parking follows.
    if (BossBehaviour* boss = selectedBoss) boss->abortBehaviour();
    resetSelectedBoss();
    // resetSelectedBoss restarts the time only if it had a boss to park; a new run needs it at
    // zero in either case.
    timeSinceLastBossAppearance = 0.0f;
}

// --- load checks -----------------------------------------------------------------------------------

void BossManager::CheckLoaded(engine::LoadContext& ctx) const {
    if (bossPrefabs.empty()) {
        ctx.field += ".bossPrefabs";
        ctx.Fail("needs at least one boss prefab");
    }
    for (std::size_t i = 0; i < bossPrefabs.size(); ++i) {
        engine::LoadContext::SubField entry(ctx, ".bossPrefabs[" + std::to_string(i) + "]");
        const engine::PrefabRef& prefab = bossPrefabs[i];
        if (prefab.empty()) ctx.Fail("every entry must name a boss prefab");
        engine::GameObject* root = prefab.Get();
        // MakeBossCopies looks for the component on the root and uses it without a test, so a
        // prefab lacking it has to be stopped here.
        if (!root || !root->GetComponent<BossBehaviour>())
            ctx.FailIn(prefab.path(), root ? root->name : "", "the root has no BossBehaviour, which the scheduler activates");
    }
    // Written as a test for the valid range, so that a NaN, which fails both comparisons, is
    // reported as well.
    if (bossAppearanceProbability >= 0.0f && bossAppearanceProbability <= 100.0f) return;
    ctx.field += ".bossAppearanceProbability";
    ctx.Fail("a chance in percent must lie in 0..100, got " + std::to_string(bossAppearanceProbability));
}

BV_REFLECT(BossManager, engine::Behaviour, BV_FIELD(BossManager, minimunTimeUntilFirstTimeBossAppears),
           BV_FIELD(BossManager, minimunTimeBetweenBossAppearances), BV_FIELD(BossManager, bossAppearanceProbability),
           BV_FIELD(BossManager, bossPrefabs))
