/*
 * Holds the changing values of one race and applies the operations that must keep cars, track,
 * sound and missions in step with them. A race begins with Init, continues after a death through
 * ResetAttributesSaveMe, and is closed by Reset. The side-hit recovery is a coroutine that shares
 * two countdowns and a speed debt with the methods around it, so StartSideHitCounter replaces a
 * running one instead of adding a second. Score and coins pass through the multipliers here before
 * they reach the totals, the missions and the interface.
 */
#include "game/core/GameAttribute.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/data/LoadContext.h"
#include "game/core/GameController.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/Missions.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/AnimatorController.h"
#include "game/player/CameraFollow.h"
#include "game/player/CharacterParticlesController.h"
#include "game/player/Controller.h"
#include "game/ui/GUIController.h"

namespace {

// The intro's cars advance by a step proportional to the starter speed; at 0 or below
// they would never close in, so such a scene is refused when it loads.
engine::FieldInfo PositiveSpeedField(const char* name, float GameAttribute::*member) {
    // The generated reader is wrapped rather than replaced: it parses and stores the value first,
    // and the range test then looks at the stored result.
    engine::FieldInfo field = engine::MakeField<GameAttribute>(name, member);
    field.read = [read = field.read, member](engine::Component& target, const nlohmann::json& value,
                                             engine::LoadContext& ctx) {
        read(target, value, ctx);
        // The negated comparison also refuses NaN, which a test for "at or below 0" would let
        // through.
        if (!(static_cast<GameAttribute&>(target).*member > 0.0f))
            ctx.Fail("must be above 0, got " + engine::JsonExcerpt::Of(value));
    };
    return field;
}

}  // namespace

BV_REFLECT(GameAttribute, engine::Behaviour,
           PositiveSpeedField("starterSpeed", &GameAttribute::starterSpeed),
           BV_FIELD(GameAttribute, starterLife),
           BV_FIELD(GameAttribute, starterSideHit),
           BV_FIELD(GameAttribute, sideHitMax),
           BV_FIELD(GameAttribute, starterSideHitCounterReset),
           BV_FIELD(GameAttribute, starterSideHitCounterSlow))

GameAttribute* GameAttribute::instance = nullptr;

GameAttribute* GameAttribute::Instance() {
    // The lookup serves callers that ask before Awake has registered the instance. The result is
    // still null when the scene has no such object.
    if (!instance)
        if (engine::GameObject* holder = engine::GameObject::Find("GameSingleton"))
            instance = holder->GetComponent<GameAttribute>();
    return instance;
}

void GameAttribute::Awake() { instance = this; }

void GameAttribute::CheckLoaded(engine::LoadContext& ctx) const {
    // Pausing, the nitro and the race's end play through it.
    if (!ctx.FileHolds<SoundManager>()) ctx.Fail("the scene needs a SoundManager beside it");
}

// Computed here and not in the declaration, because scene data may replace the default 20 s that
// gives the 10 s.
void GameAttribute::Start() { starterFirstSideHitCounterReset = starterSideHitCounterReset / 2.0f; }

void GameAttribute::OnDestroy() {
    // If a newer instance has registered itself meanwhile, destroying the older one must leave
    // that registration alone.
    if (instance == this) instance = nullptr;
}

// --- resets -------------------------------------------------------------------------

void GameAttribute::Init() {
    if (Missions* missions = Missions::Instance()) missions->SetMissionGroupRace(missions->GetMissionGroup());
    GUIController::Instance()->UpdateInfoMissions(false);
    PatternSystem::Instance()->ResetCounters();
    // Must come before the recovery starts: its loop runs only while life is above 0 and sideHit
    // differs from sideHitMax.
    ResetAttributes();
    StartSideHitCounter(0.0f, true);
}

void GameAttribute::ResetAttributes() {
    distance = 0.0f;
    coin = 0;
    bill = 0;
    saveMeCount = 0;
    pause = false;
    suspended = false;
    ageless = false;
    isPlaying = true;
    sideHitCounterSlow = starterSideHitCounterSlow;
    sideHitCounterReset = starterSideHitCounterReset;
    // With the defaults this is 1 against a sideHitMax of 2, so a race opens as if just hit, and
    // SideHitRestored stays false until sideHit reaches the maximum.
    sideHit = starterSideHit;
    life = starterLife;
    speed = starterSpeed;
    if (Missions* missions = Missions::Instance()) missions->ResetMissionAttributes();
}

// Distance, coins, bills and saveMeCount are left alone, so the race goes on with its score. Speed
// is not touched either; GameController::SaveMe sets it once the cars have been reset.
void GameAttribute::ResetAttributesSaveMe() {
    life = starterLife;
    sideHit = starterSideHit;
    StartSideHitCounter(0.0f, true);
    isPlaying = true;
    pause = false;
    suspended = false;
    ageless = false;
    PatternSystem::Instance()->ResetCountersSaveMe();
}

void GameAttribute::Reset() {
    PatternSystem::Instance()->ResetCounters();
    ResetSceneElements();
    if (CameraFollow* camera = CameraFollow::instace) camera->Reset();
    ResetController();
    if (Controller* player = GameController::Instance()->GetPlayerController()) player->EndFullMultiply();
    // StartSideHitCounter starts the chaser's Run on this object, so this call ends that as well
    // as the recovery.
    StopAllCoroutines();
    // A recovery cut off above never reaches its own clearing line, so the debt is cancelled here.
    sideHitSpeedOwed_ = 0.0f;
}

void GameAttribute::ResetSceneElements() { PatternSystem::Instance()->Reseted(); }

void GameAttribute::ResetController() {
    GameController* game = GameController::Instance();
    if (Controller* player = game->GetPlayerController()) {
        player->Reset();
        player->jumpTime = 0.0f;
        player->magnetTime = 0.0f;
        player->scoreMultiplyTime = 0.0f;
        player->sprintTime = 0.0f;
        player->DisablePhysics();
        if (player->particles) player->particles->DisableAll();
        if (AnimatorController* animator = player->GetAnimatorController()) animator->PlayerIdle();
    }
    if (ControllerEnemyFollow* chaser = game->GetEnemyFollowController()) {
        chaser->Reset();
        chaser->DisablePhysics();
    }
    SoundManager::Instance()->FadeOut("Nitro", 0.5f);
}

// --- side-hit recovery ---------------------------------------------------------------------

void GameAttribute::StartSideHitCounter(float restoreSpeed, bool firstTime) {
    GameController* game = GameController::Instance();
    if (ControllerEnemyFollow* chaser = game->GetEnemyFollowController()) StartCoroutine(chaser->Run());

    // In the tutorial both countdowns get the same short length, 5 s by default, so the speed
    // returns and the chaser stops at nearly the same moment.
    if (game->IsDoingTutorial()) sideHitCounterReset = starterSideHitCounterSlow;
    else sideHitCounterReset = firstTime ? starterFirstSideHitCounterReset : starterSideHitCounterReset;
    sideHitCounterSlow = starterSideHitCounterSlow;

    // Two recoveries at once would both count the countdowns down, and the later one
    // would overwrite the earlier one's claim on the speed; one recovery owes it all.
    const float owed = restoreSpeed + (IsRecoveringSideHit() ? sideHitSpeedOwed_ : 0.0f);
    // The debt had to be summed before this stop, because IsRecoveringSideHit asks the old handle.
    // If one hit took 2 and another takes 1 before repayment, the new recovery owes 3.
    StopCoroutine(sideHitRecovery_);
    sideHitRecovery_ = StartCoroutine(UpdateSideHitCounter(owed));
}

// With the defaults the speed comes back after 5 s and the chaser is stopped after 20 s, or 10 s
// the first time. Losing all life or reaching sideHitMax ends the wait early.
engine::Task GameAttribute::UpdateSideHitCounter(float restoreSpeed) {
    speedRestored = false;
    sideHitSpeedOwed_ = restoreSpeed;
    while ((sideHitCounterReset > 0.0f || sideHitCounterSlow > 0.0f) && life > 0.0f && sideHit != sideHitMax) {
        // The coroutine still wakes during a pause, but the countdowns stand still.
        if (!pause && isPlaying) {
            sideHitCounterReset -= engine::Time::deltaTime();
            sideHitCounterSlow -= engine::Time::deltaTime();
        }
        if (!speedRestored && sideHitCounterSlow <= 0.0f) GiveBackSideHitSpeed();
        co_await engine::NextFrame{};
    }
    if (ControllerEnemyFollow* chaser = GameController::Instance()->GetEnemyFollowController()) chaser->Stop();
    // RestoreSideHit can end the loop before the slow countdown has run out, and the speed must
    // then be repaid here.
    if (sideHit == sideHitMax && !speedRestored) GiveBackSideHitSpeed();
    // Whatever is still owed now (the car died) goes with the race: a save-me sets the speed afresh.
    sideHitSpeedOwed_ = 0.0f;
}

// The handle does not keep the task alive: lock gives null once its state is gone, and a state
// that remains counts only while unfinished.
bool GameAttribute::IsRecoveringSideHit() const {
    const auto state = sideHitRecovery_.lock();
    return state && !state->finished;
}

void GameAttribute::GiveBackSideHitSpeed() {
    speed += sideHitSpeedOwed_;
    // Clearing the debt with the payment keeps a hit during the remaining countdown from carrying
    // it over and paying it twice.
    sideHitSpeedOwed_ = 0.0f;
    speedRestored = true;
}

void GameAttribute::RestoreSideHit() { sideHit = sideHitMax; }
bool GameAttribute::SideHitRestored() const { return sideHit == sideHitMax; }
bool GameAttribute::SideHitSpeedRestored() const { return speedRestored; }

// Reads the race clock, not the recovery itself: true once raceTime has passed the first
// countdown's length, 10 s by default.
bool GameAttribute::StarterFirstSideHitDone() const {
    return starterFirstSideHitCounterReset < GameController::Instance()->raceTime;
}

void GameAttribute::ActiveShakeCamera() {
    if (CameraFollow* camera = CameraFollow::instace) camera->ActiveShake();
}

// --- pause -----------------------------------------------------------------------------

void GameAttribute::ForEachRaceCar(const std::function<void(Controller&)>& visit) const {
    GameController* game = GameController::Instance();
    if (Controller* player = game->GetPlayerController()) visit(*player);
    if (ControllerEnemyFollow* chaser = game->GetEnemyFollowController()) visit(*chaser);
    for (ControllerEnemyRandom* police : game->GetEnemyRandomController())
        if (police) visit(*police);
    if (ControllerEnemyRandom* large = game->GetEnemyRandomControllerXL()) visit(*large);
}

void GameAttribute::Pause() {
    ForEachRaceCar([](Controller& car) { car.Animation(0.0f); });
    if (Controller* player = GameController::Instance()->GetPlayerController(); player && player->particles)
        player->particles->PauseNitro();
    SoundManager::Instance()->PlayPauseMusic();
    // The flag must change before the event is raised, since GameController::OnPause reads it to
    // tell a pause from a resume.
    pause = true;
    OnPauseStateChanged.Raise();
}

void GameAttribute::Resume() {
    engine::AudioListener::SetVolume(1.0f);  // the suspend handler silenced it before pausing
    // Pause set the animation speed to 0, so the proper value is asked of each car again.
    ForEachRaceCar([](Controller& car) { car.Animation(car.GetAnimationSpeed()); });
    if (Controller* player = GameController::Instance()->GetPlayerController(); player && player->particles)
        player->particles->ResumeNitro();
    SoundManager::Instance()->StopPauseMusic();
    pause = false;
    OnPauseStateChanged.Raise();
}

// --- score, coins, speed --------------------------------------------------------------------

float GameAttribute::GetSpeedWithoutEffects() const {
    const GameController* game = GameController::Instance();
    return std::min(starterSpeed + game->speedAdd * static_cast<float>(game->countAddSpeed), game->speedMax);
}

// Whole-number arithmetic, multiplier first and the full multiplier's addend after.
int GameAttribute::ScoreFactor() const {
    // A reward of 2, a multiplier of 3 and a full multiplier of 10 give 2 * 3 + 10 = 16.
    const GameController* game = GameController::Instance();
    const Controller* player = game->GetPlayerController();
    int factor = Missions::ScoreMultiplyRewardOrFirst();
    if (player && player->IsMultiplyActive()) factor *= multiplyValue;
    if (player && player->IsFullMultiplyActive()) factor += game->raceMultiplyValue;
    return factor;
}

void GameAttribute::ScoreAdd(float addScore, const std::string& text) {
    const GameController* game = GameController::Instance();
    if (game->IsDoingTutorial()) return;
    const float bonus = static_cast<float>(ScoreFactor()) * addScore;
    // A bonus that would reach the cap is dropped whole rather than clipped.
    if (!(distance + bonus < game->scoreMax)) return;
    distance += bonus;
    if (Missions* missions = Missions::Instance()) missions->AddDistance(bonus);
    GUIController::Instance()->TextAdd(text + fmt::format("{}", bonus), false);
}

void GameAttribute::AddCoins(float coinAmount) {
    const GameController* game = GameController::Instance();
    // The doubling stacks on the base value: with coinMultiplyValue 3 and coinsx2 set, 2 coins
    // count as 12.
    const int factor = game->coinMultiplyValue * (game->coinsx2 ? 2 : 1);
    coin += static_cast<int>(coinAmount) * factor;
    if (Missions* missions = Missions::Instance()) missions->AddCoins(static_cast<float>(factor) * coinAmount);
    GUIController::Instance()->HighlightCoinIcon();
}

void GameAttribute::SlowSpeedTutorial() { speed = std::max(speed - 0.5f, 0.0f); }
// The starter speed is enough here, because GameController::UpdateSpeed takes no speed step during
// the tutorial.
void GameAttribute::NormalSpeedTutorial() { speed = starterSpeed; }
