/*
 * Drives a race from the intro to its end and decides how it gets harder on the way. Play is a
 * coroutine that moves the cars through the intro and hands over to StartPlaying and InitGame,
 * which set the car pointers and open the gates that Update checks. Update then advances the race
 * clock, and UpdateGame works out score, speed steps and police launches from that clock, the
 * distance driven and random draws. SaveMe puts a crashed car back into the same race, ResetGame
 * stops play and saves the result, and EndPlaying returns the scene to rest.
 */
#include "game/core/GameController.h"

#include <algorithm>
#include <typeinfo>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/ParticleSystem.h"
#include "engine/data/JsonExcerpt.h"
#include "game/core/track/ColliderSpawnCheck.h"
#include "game/core/DevSettings.h"
#include "game/core/GameAttribute.h"
#include "game/core/track/PatternSystem.h"
#include "game/core/services/Bridge.h"
#include "game/core/services/GameData.h"
#include "game/core/services/OrvaneMediation.h"
#include "game/core/services/SoundManager.h"
#include "game/meta/AppEventHandler.h"
#include "game/meta/MainMenuSceneController.h"
#include "game/meta/Missions.h"
#include "game/meta/PurchasesManager.h"
#include "game/meta/ShopCharacter.h"
#include "game/opponents/BossManager.h"
#include "game/opponents/ControllerEnemyFollow.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/opponents/EnemyManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/Controller.h"
#include "game/track_contents/BoosterManager.h"
#include "game/track_contents/SettingMaterial.h"
#include "game/ui/GUIController.h"

namespace engine {

// {"stop": [rightIndex, leftIndex]}
template <>
struct FieldCodec<GameController::CrossStop> {
    static void Read(const nlohmann::json& j, GameController::CrossStop& out, LoadContext& ctx) {
        if (!j.is_object() || !j.contains("stop") || !j.at("stop").is_array() || j.at("stop").size() != 2)
            ctx.Fail("expected {\"stop\": [index for cars heading right, index for cars heading left]}, got " + engine::JsonExcerpt::Of(j));
        for (std::size_t i = 0; i < 2; ++i) {
            FieldCodec<int>::Read(j.at("stop")[i], out.stop[i], ctx);
            if (out.stop[i] < 0 || out.stop[i] > 3) ctx.Fail("a crossing border index is 0 to 3, got " + engine::JsonExcerpt::Of(j));
        }
    }
    static void Copy(const GameController::CrossStop& src, GameController::CrossStop& dst, CopyContext&) { dst = src; }
};

}  // namespace engine

namespace {

// The intro's chasing car closes in to this z-gap behind the vehicle, then to half of it.
constexpr float kIntroChaseGap = 8.0f;

// A scene without a SoundManager stays silent instead of failing.
void PlaySound(const std::string& name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

void MoveForwardBy(engine::Transform* t, float dz) {
    glm::vec3 p = t->position();
    p.z += dz;
    t->SetPosition(p);
}

// One frame of the intro once the chasing car is near: the vehicle starts off while the
// car is more than half the gap behind it, so the car closes in and then both drive on.
void DriveIntroPair(engine::Transform* vehicle, engine::Transform* chaser, float step) {
    // At a gap of 8 the vehicle stands still, at 6 it moves a quarter of the step, and from 4 down
    // it moves the full step, so the gap stops shrinking. The clamp keeps it from rolling
    // backwards while the gap is above 8.
    const float gap = vehicle->position().z - chaser->position().z;
    const float half = kIntroChaseGap * 0.5f;
    MoveForwardBy(vehicle, gap <= half ? step : step * std::clamp((kIntroChaseGap - gap) / kIntroChaseGap, 0.0f, 1.0f));
    MoveForwardBy(chaser, step);
}

// A uniform whole number from 0 to 99, drawn against odds given in percent.
bool DrawBelow(float percent) { return static_cast<float>(engine::Random::Range(0, 100)) < percent; }

// Without a camera, its clips or the "Ini" clip the length is 0. The two waits in Play that depend
// on it then end at once, and the intro consists of the approach and the camera turn.
float IntroClipLength() {
    const CameraFollow* camera = CameraFollow::Instance();
    engine::Animation* clips = camera ? camera->GetComponent<engine::Animation>() : nullptr;
    const engine::AnimationState* intro = clips ? clips->GetState("Ini") : nullptr;
    return intro ? intro->length() : 0.0f;
}

// An intro wait that began at `since` has lasted its limit of game time.
bool IntroWaitTimedOut(float since) { return engine::Time::time() - since >= GameController::kIntroWaitLimit; }

}  // namespace

GameController* GameController::instace = nullptr;

// Lets the particle objects be left out of the scene: a null object is skipped.
void GameController::SetActiveIfPresent(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

GameController::GameController() { RegisterTask("EndTutorial", [this] { return EndTutorial(); }); }

void GameController::Awake() {
    instace = this;
    SetActiveIfPresent(billParticles, false);
    SetActiveIfPresent(roadParticles, false);
    SetActiveIfPresent(newspaperParticles, false);
    SetActiveIfPresent(dustParticles, false);
}

void GameController::OnDestroy() {
    if (instace == this) instace = nullptr;
    // The handler added in Start has to go, or the event would later call into a destroyed object.
    // The race object may itself be gone by now, hence the null test.
    if (GameAttribute* race = GameAttribute::Instance()) race->OnPauseStateChanged.Remove(this, &GameController::OnPause);
}

void GameController::Start() {
    // Has to be loaded before GiveFirstPlayGift runs, which returns at once when it is false.
    firstPlay = GameData::LoadFirstPlay();
    saveMeUsed = GameData::LoadUsedSaveMe();
    tutorial = GameData::LoadTutorial();
    enemyFollowDistance = enemyFollowDistanceDefault;
    raceMultiplyValue = minfullMultiplyValue;
    sceneBillOdds_ = billOdds;
    SetActiveIfPresent(cloudParticles, false);
    GiveFirstPlayGift();
    coinsx2 = GameData::LoadCoinsx2();
    noAds = GameData::LoadNoAds();
    BuildCrossBorders();
    GameAttribute::Instance()->OnPauseStateChanged.Add(this, &GameController::OnPause);
}

void GameController::GiveFirstPlayGift() {
    if (!firstPlay) return;
    // Every start before the tutorial ends comes here again: top the stocks up to 3, never
    // take away what the player bought meanwhile.
    constexpr int kGift = 3;
    ShopCharacter* shop = ShopCharacter::Instance();
    // Someone who owns 1 gets 2 more; someone who owns 5 gets max(0, -2), which is 0.
    shop->AddImpulses(std::max(0, kGift - shop->GetImpulsesOwned()));
    shop->AddShields(std::max(0, kGift - shop->GetShieldsOwned()));
    shop->AddFullMultiplys(std::max(0, kGift - shop->GetFullMultiplysOwned()));
}

void GameController::BuildCrossBorders() {
    // The first border lies half a lane to the left of the left lane's x, and the following ones
    // are a full lane apart. With a left lane at -2 and a lane width of 2 they begin -3, -1, 1.
    crossBorders[0] = GetLeftLaneX() - GetSizeLaneX() * 0.5f;
    for (std::size_t i = 1; i < crossBorders.size(); ++i) crossBorders[i] = crossBorders[i - 1] + GetSizeLaneX();
}

void GameController::OnPause() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (GameAttribute::Instance()->pause)
        sound->PauseGameplaySounds();
    else
        sound->ResumeGameplaySounds();
}

// ---- The race's life cycle ----

void GameController::EndPlaying() {
    OnGameFinished.Raise();
    // Closing the gates together stops both parts of Update: the race clock needs gameplay, and
    // UpdateGame needs updateGame.
    initialized = gameplay = updateGame = false;
    InitTimes();
    GameAttribute* race = GameAttribute::Instance();
    race->Reset();
    // Reset leaves this flag as it is, so a race abandoned while paused has to clear it here.
    // Resume is not used, and no pause event is raised.
    race->pause = false;
    DisableEnemies();
    GUIController::Instance()->StopPlaying();
    // Progress towards the next speed step and the number of steps taken belong to the finished
    // race. With the count at 0, GetSpeedWithoutEffects falls back to the starter speed.
    distanceCheck = 0.0f;
    countAddSpeed = 0;
    SetActiveIfPresent(cloudParticles, false);
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
}

// Runs in stages: the menu animation plays alone, the chaser closes in on the standing vehicle,
// both drive until the camera clip is nearly over, and the camera turns behind the car. The race
// itself opens only after the last stage.
engine::Task GameController::Play() {
    co_await engine::NextFrame{};

    if (SettingMaterial* look = SettingMaterial::Instance()) {
        look->SnowMoving();
        look->StartCoroutine(look->SmoothStartWeather());
    }
    GUIController::Instance()->StartPlaying();
    MainMenuSceneController* menu = MainMenuSceneController::Instance();
    menu->StartAnimation();
    PlaySound("Bank");
    const float started = engine::Time::time();
    const float length = IntroClipLength();
    // Both waits on the clip measure from the same start, so time spent on the chaser's approach
    // counts against the clip and does not lengthen it. For a 5 s clip the chaser appears after 2
    // s and the joint drive ends at 4.99 s.
    auto elapsed = [started] { return engine::Time::time() - started; };

    while (elapsed() < length / 2.5f) co_await engine::NextFrame{};

    menu->StartEnemyAnimation();
    ShopCharacter* shop = ShopCharacter::Instance();
    engine::GameObject* vehicle = shop->GetPlayer();
    engine::Transform* chaser = EnemyManager::Instance()->FollowerEnemy()->transform();
    // A distance per frame, not per second: a starter speed of 5 gives 0.085 units. While only the
    // chaser moves, closing the gap from 16.5 to 8 takes about 100 frames.
    const float step = 0.017f * GameAttribute::Instance()->starterSpeed;
    vehicle->GetComponent<Controller>()->EnablePilot();
    menu->DisableSkinDommy();

    // Each wait below is bounded: the moves are per frame, and a chasing car placed absurdly
    // far away must not hold the game in its intro forever.
    const float approachFrom = engine::Time::time();
    while (vehicle->transform()->position().z - chaser->position().z > kIntroChaseGap) {
        if (IntroWaitTimedOut(approachFrom)) {
            engine::Log::Warn("GameController: the chasing car did not reach the intro gap; the intro goes on");
            break;
        }
        co_await engine::NextFrame{};
        MoveForwardBy(chaser, step);
    }

    menu->AnimationRace(shop->GetSelectedCar());
    while (elapsed() < length - 0.01f) {
        co_await engine::NextFrame{};
        DriveIntroPair(vehicle->transform(), chaser, step);
    }

    PlaySound("InitSkid");
    PlaySound("InitSkidBang");
    menu->EndEnemyAnimation();
    menu->EndAnimation();
    // Must come before the wait below, which asks this same camera whether it has turned forward.
    InitCamera(vehicle->transform());

    const float turnFrom = engine::Time::time();
    while (!cameraFol->IsLookingForward()) {
        if (IntroWaitTimedOut(turnFrom)) {
            engine::Log::Warn("GameController: the chase camera did not come to look forward; the race starts anyway");
            break;
        }
        co_await engine::NextFrame{};
        // Both cars keep driving while the camera swings round, so the picture does not freeze
        // between intro and race.
        DriveIntroPair(vehicle->transform(), chaser, step);
    }

    if (!tutorial) {
        GUIController* gui = GUIController::Instance();
        gui->EnablePauseBtt();
        gui->ShowConsumiblesBtt();
    }
    StartPlaying();
}

void GameController::StartPlaying() {
    // Counted and written to disk before play begins, so a race that is broken off still counts.
    GameData::CountOneMore("Races");
    GameData::SaveToDisk();
    gameplay = true;
    TutorialInit();
    InitGame();
}

void GameController::InitGame() {
    InitTimes();
    // Taking the first entry relies on CheckLoaded, which refuses an empty list. Later entries are
    // drawn in UpdateNumEnemies as each threshold is passed.
    moreEnemiesTime = engine::Random::Range(moreEnemiesTimeMin.front(), moreEnemiesTimeMax.front());
    enemyWaves = false;
    // Starts at 0 when the pool is empty, because TryRunEnemyRandom uses this count to index the
    // list of cars.
    numEnemies = EnemyManager::Instance()->MaxRandomEnemies() > 0 ? 1 : 0;

    const bool nearer = SelectedVehicleWantsNearerCamera();
    cameraFol->SetTargetDistance(nearer ? cameraFol->distanceSmall : cameraFol->distanceDefault);
    enemyFollowDistance = nearer ? enemyFollowDistanceSmall : enemyFollowDistanceDefault;

    PlaceCloudAheadOfCamera();
    SetActiveIfPresent(cloudParticles, true);
    SetActiveIfPresent(billParticles, false);
    SetActiveIfPresent(roadParticles, false);
    SetActiveIfPresent(newspaperParticles, false);
    SetActiveIfPresent(dustParticles, false);

    InitPlayer();
    InitEnemyFollow();
    enemyRandomXL = EnemyManager::Instance()->SpecialEnemy();
    // Comes after the cars are set up, since it starts the side-hit recovery, and that asks this
    // controller for the chaser to run.
    GameAttribute::Instance()->Init();
    // The random police cars are not placed yet. Clearing the flag lets EnemyRandomDue bring them
    // in once the race clock has passed initEnemyRandomTime.
    enemyRandInitialized = false;
    // The gates open last, so the first UpdateGame and the listeners of OnPlay find the cars,
    // timers and race values ready.
    updateGame = initialized = true;
    OnPlay.Raise();
}

bool GameController::SelectedVehicleWantsNearerCamera() const {
    // The selected car's number is used directly as an index, so the vehicle list and the shop's
    // numbering have to keep the same order.
    const auto& vehicles = Purchases::PurchasesManager::Instance()->Vehicles();
    return vehicles[static_cast<std::size_t>(ShopCharacter::Instance()->GetSelectedCar())].CameraNearer();
}

void GameController::InitPlayer() {
    player = ShopCharacter::Instance()->GetPlayer()->GetComponent<Controller>();
    if (ColliderSpawnCheck* checker = ColliderSpawnCheck::Instance()) checker->SetPlayer(player->gameObject());
    // The intro's clips may leave the car turned; a race drives it level and straight ahead, or
    // its forward steps would carry it down through the road.
    player->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    player->InitPlayer();
}

void GameController::InitEnemyFollow() {
    enemyFollow = EnemyManager::Instance()->FollowerEnemy();
    enemyFollow->Enable();
    StartCoroutine(enemyFollow->Run());
}

void GameController::InitCamera(engine::Transform* vehicle) { cameraFol->Init(vehicle); }

void GameController::InitTimes() {
    // A development setting may start the clock later in the race; without one it starts at 0.
    raceTime = DevSettings::RaceTime().value_or(0.0f);
    magicBoxCount = 0;
    // The first item of each kind may come once the race clock passes a third of its gap.
    missionSymbolTime = -missionSymbolMinTime / 1.5f;
    // For a gap of 30 s this gives -20, so the 30 s are complete when the clock reads 10.
    magicBoxTime = -magicBoxMinTime / 1.5f;
    collectTime = -collectMinTime / 1.5f;
    billTime = -billMinTime / 1.5f;
    verticalObstacleTime = -verticalObstacleMinTime / 1.5f;
    verticalCoinsTime = -verticalCoinsMinTime / 1.5f;
    if (BoosterManager* boosters = BoosterManager::Instance()) boosters->InitBoosterTimes();
}

void GameController::SaveMe() {
    Controller* car = GetPlayerController();
    // The death sequence has to end first, or it would go on acting on a car that is driving
    // again.
    car->StopCoroutine("Dead");
    GUIController* gui = GUIController::Instance();
    // In the tutorial a save-me runs TutorialInit again and uses up neither the free save-me nor
    // the race's count.
    if (tutorial) {
        TutorialInit();
    } else {
        gui->EnablePauseBtt();
        if (saveMeUsed) {
            GameAttribute::Instance()->saveMeCount += 1;
        } else {
            // The free save-me is marked as used and written to disk at once, so a restart of the
            // game does not offer it again. The race's own count stays untouched this time.
            saveMeUsed = true;
            GameData::SaveUsedSaveMe(true);
            GameData::SaveToDisk();
        }
        if (Missions* missions = Missions::Instance()) missions->OnPlayerUsesSaveMe();
        PlaySound("BuyClick");
    }
    GameAttribute* race = GameAttribute::Instance();
    race->ResetAttributesSaveMe();
    race->ResetSceneElements();
    cameraFol->Reset();
    // The random cars are stopped while the current list still holds them; ResetEnemies then
    // rebuilds that list and moves the cars away.
    StopRandomEnemies();
    ResetEnemies();
    race->ResetController();
    // The number of speed steps survives a save-me, so the car returns at the pace its progress
    // had earned, without what side hits took or a boost added.
    race->speed = race->GetSpeedWithoutEffects();
    car->UpdateAnimationSpeed(1.0f);
    car->EnableUpdateAction();
    // Runs on the car itself, so the StopAllCoroutines call that ResetGame makes on the car ends
    // the flashing too.
    car->StartCoroutine(car->Flashing());
    if (enemyFollow) {
        enemyFollow->TurnPoliceLightsOff();
        enemyFollow->EnableUpdateAction();
    }
    OnPlayerUsedSaveMe.Raise();
    gui->ShowConsumiblesBtt();
}

void GameController::ResetGame() {
    OnGameFinished.Raise();
    Controller* car = GetPlayerController();
    car->ResetImpulses();
    // From here PlayerIsOnGameplay is false, so score, speed steps and police launches stand still
    // while the result is saved. The gates themselves are not closed until EndPlaying.
    GameAttribute::Instance()->isPlaying = false;
    if (SettingMaterial* look = SettingMaterial::Instance()) look->ResetCurve();
    car->StopAllCoroutines();
    car->SetEnabled(false);
    GameData::SaveRace();
    GameData::SaveToDisk();
    GUIController* gui = GUIController::Instance();
    // Runs on the interface, because the car's coroutines have just been stopped and the car
    // disabled.
    gui->StartCoroutine(gui->EndRace());
    pauseSaveMe = false;
    AppEventHandler::UpdateAddRaces();
    GameData::DisableFirstTimeUseBehaviourIfNecessary();
}

engine::Task GameController::OnScorePanelOpened() {
    const engine::RuntimePlatform platform = engine::Application::platform();
    const bool onPhone =
        platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
    // Leaving here skips the resets at the end, so the race count stays as it is and the test can
    // pass on a later panel.
    if (AppEventHandler::GetAddRaces() < AppEventHandler::RacesBetweenAds || !onPhone || noAds) co_return;
    co_await engine::WaitForSeconds{0.5f};
    if (OrvaneMediation::isInterstitialReady()) {
        if (AppEventHandler* hub = AppEventHandler::Instance()) hub->NotifyAdShown();
        OrvaneMediation::ShowInterstitialWithZone("score-menu");
        Orvane::Bridge::logEventGoogleAnalytics("Ads", "Show Static", "score-menu");
    }
    // Reset even when no ad was ready, so the next attempt comes after another full round of races
    // and not on the next panel.
    AppEventHandler::ResetAdvertisingTimer();
    AppEventHandler::RasetAddRaces();
}

// ---- Police cars ----

void GameController::DisableEnemies() {
    // The chaser and the large car may still be unset when no race has started, so both are
    // tested.
    if (enemyFollow) enemyFollow->Disable();
    for (ControllerEnemyRandom* car : enemyRandom) car->Disable();
    if (enemyRandomXL) enemyRandomXL->Disable();
}

void GameController::StopRandomEnemies() {
    for (ControllerEnemyRandom* car : enemyRandom) car->Stop(glm::vec3(0.0f));
    if (enemyRandomXL) enemyRandomXL->Stop(glm::vec3(0.0f));
}

void GameController::ResetEnemies() {
    // Parked 1000 units up, far off the road.
    if (enemyFollow) enemyFollow->transform()->SetPosition({100.0f, 1000.0f, 100.0f});
    // The list can still be empty if the player crashed before the random cars were due, so it is
    // filled before the cars are moved.
    RefillEnemyRandom();
    for (ControllerEnemyRandom* car : enemyRandom) car->transform()->SetPosition(posStartEnemies);
    enemyRandomXL = EnemyManager::Instance()->SpecialEnemy();
    enemyRandomXL->transform()->SetPosition(posStartEnemies);
}

// The chasing car is left out on purpose of the count: TutorialAllowsEnemy takes an empty result
// to mean that the police car it sent has stopped.
std::vector<Controller*> GameController::GetActiveEnemies() const {
    std::vector<Controller*> active;
    for (ControllerEnemyRandom* car : enemyRandom)
        if (car->IsRunning()) active.push_back(car);
    if (enemyRandomXL && enemyRandomXL->IsRunning()) active.push_back(enemyRandomXL);
    return active;
}

// ---- Gates, clock and save-me ----

bool GameController::PlayerIsOnGameplay() const {
    const GameAttribute* race = GameAttribute::Instance();
    return !race->pause && race->isPlaying && PatternSystem::Instance()->GetLoadingComplete();
}

// Adds the life test: a car that has just crashed can still be on gameplay while its death plays,
// but it no longer counts as running.
bool GameController::PlayerIsRunning() const { return GameAttribute::Instance()->life > 0.0f && PlayerIsOnGameplay(); }

Controller* GameController::GetPlayerController() const { return player.get(); }

float GameController::GetSpeedTotalInc() const { return speedAdd * static_cast<float>(countAddSpeed); }

void GameController::ResetFullMultiplyValue() { raceMultiplyValue = minfullMultiplyValue; }

void GameController::Update() {
    // The clock moves first, so the time tests in UpdateGame below already see the current frame.
    UpdateRaceTime();
    // A paused count-down stands still because its deadline moves on with the clock.
    if (pauseSaveMe) waitTimeSM += engine::Time::deltaTime();
    if (updateGame) UpdateGame();
}

void GameController::UpdateRaceTime() {
    // The race clock runs through pauses, deaths and the save-me offer; only a boss stops it.
    const BossManager* bosses = BossManager::Instance();
    if (gameplay && !(bosses && bosses->BossHasAppeared())) raceTime += engine::Time::deltaTime();
}

void GameController::UpdateGame() {
    // During a pause, after a crash or while the track is still loading nothing below runs, so
    // score, speed and police launches all wait.
    if (!gameplay || !PlayerIsRunning()) return;
    if (EnemyRandomDue()) InitEnemyRandom();
    TutorialUpdateGUI();
    // The tutorial earns no distance score, in line with GameAttribute::ScoreAdd, which gives no
    // bonus during it.
    if (!tutorial) UpdateDistance();
    UpdateSpeed();
    UpdateEnemies();
    PlaceCloudAheadOfCamera();
}

// ---- Progression ----

bool GameController::EnemyRandomDue() const {
    // Comes true once per race: InitEnemyRandom sets the flag, and InitGame clears it for the next
    // one.
    if (enemyRandInitialized || EnemyManager::Instance()->MaxRandomEnemies() <= 0 || !(raceTime > initEnemyRandomTime))
        return false;
    // The tutorial brings its police car only for the step that teaches hitting one.
    return !tutorial || (tutorialStep >= GetTutorialStepInd("enemy") && raceTime - tutorialStepDoneTime > 1.0f);
}

void GameController::InitEnemyRandom() {
    RefillEnemyRandom();
    for (ControllerEnemyRandom* car : enemyRandom) car->EnableAt(posStartEnemies);
    enemyRandomXL = EnemyManager::Instance()->SpecialEnemy();
    enemyRandomXL->EnableAt(posStartEnemies);
    // The large car's waiting time is counted from here; otherwise TryRunEnemyXL would measure it
    // from an earlier race or from 0.
    enemyXLtime = engine::Time::time();
    enemyRandInitialized = true;
}

void GameController::RefillEnemyRandom() {
    // Emptied first, so repeated calls do not list a car twice. The list keeps the pool's order,
    // and TryRunEnemyRandom picks from its front.
    enemyRandom.clear();
    for (engine::GameObject* car : EnemyManager::Instance()->GetAllRandomEnemies())
        enemyRandom.push_back(car->GetComponent<ControllerEnemyRandom>());
}

// The full multiplier adds before the score multiplier multiplies, unlike the bonus score.
float GameController::ScoreDistanceFactor() const {
    // A reward of 2, a full multiplier of 10 and a multiplier of 3 give (2 + 10) * 3 = 36, where
    // GameAttribute::ScoreFactor makes 16 of the same numbers.
    float factor = static_cast<float>(Missions::ScoreMultiplyRewardOrFirst());
    const Controller* car = GetPlayerController();
    if (car && car->IsFullMultiplyActive()) factor += static_cast<float>(raceMultiplyValue);
    if (car && car->IsMultiplyActive()) factor *= static_cast<float>(GameAttribute::Instance()->multiplyValue);
    return factor;
}

void GameController::UpdateDistance() {
    GameAttribute* race = GameAttribute::Instance();
    // Scaled by the frame's length, so the score does not depend on the frame rate: factor 2 at
    // speed 5 over 0.02 s adds 0.2.
    const float gain = ScoreDistanceFactor() * race->speed * engine::Time::deltaTime();
    // A gain that would reach the cap is dropped whole rather than clipped.
    if (race->distance + gain < scoreMax) {
        race->distance += gain;
        if (Missions* missions = Missions::Instance()) missions->AddDistance(gain);
    }
    UnlockDistanceAchievements(race->distance);
}

// An achievement passed while signed out counts as done and is never unlocked later.
void GameController::UnlockDistanceAchievements(float distance) const {
    constexpr int kCount = static_cast<int>(AppEventHandler::AchievementPoints.size());
    // The saved count is only an index into the thresholds: whatever the store holds, stay on them.
    for (int i = std::clamp(GameData::LoadPlayerAchievements(), 0, kCount); i < kCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (!(distance >= static_cast<float>(AppEventHandler::AchievementPoints[index]))) continue;
        if (AppEventHandler::IsPlayerGameCenterAuthenticated())
            Orvane::Bridge::UnlockAchievement(AppEventHandler::Achievements[index]);
        // Stores the index to go on from: after the achievement at index 2 the store holds 3, and
        // the next frame's loop begins there.
        GameData::SavePlayerAchievements(i + 1);
    }
}

// The distance beyond a step is dropped, and a step skipped for a side hit is not made up.
void GameController::UpdateSpeed() {
    GameAttribute* race = GameAttribute::Instance();
    distanceCheck += race->speed * engine::Time::deltaTime();
    if (distanceCheck < speedAddEveryDistance) return;
    // A step is taken only if it ends within the maximum: with steps of 0.5 and a maximum of 10, a
    // speed of 9.5 goes to 10, while 9.8 stays.
    if (race->speed + speedAdd <= speedMax && race->SideHitRestored() && !tutorial) {
        race->speed += speedAdd;
        // Counted so that GetSpeedWithoutEffects can rebuild the earned speed after a save-me.
        countAddSpeed += 1;
    }
    const Controller* car = GetPlayerController();
    // A sprint may go beyond the maximum, so the speed is not cut back while one is active.
    if (race->speed >= speedMax && !(car && car->IsSprintActive())) race->speed = speedMax;
    distanceCheck = 0.0f;
}

void GameController::UpdateEnemies() {
    const BossManager* bosses = BossManager::Instance();
    if ((bosses && bosses->BossHasAppeared()) || !enemyRandInitialized || !(raceTime > initEnemyRandomTime + 0.1f))
        return;
    const float now = engine::Time::time();
    // Successful launches lie more than 2 s apart. After that the odds are drawn once per frame:
    // at 5 percent a draw succeeds after 20 frames on average, which is 0.4 s at 50 frames per
    // second.
    if (!(now - newEnemyTime > 2.0f) || !DrawBelow(newEnemyOdds) || !TutorialAllowsEnemy()) return;
    // The count is revised only when a launch is about to be tried, so a threshold that has passed
    // takes effect at the next successful draw.
    UpdateNumEnemies();
    // The tutorial's hint points at a random car, so the large one stays out of it.
    if (tutorial || !TryRunEnemyXL(now)) TryRunEnemyRandom(now);
}

// A tutorial run sends one police car at a time, and none once the player has hit one; a car
// that stopped unhit (crashed, left behind) may be followed by another, or the step could
// never be done.
bool GameController::TutorialAllowsEnemy() {
    if (!tutorial) return true;
    const Missions* missions = Missions::Instance();
    // Compared with the count from before the tutorial, so hits scored earlier do not end the
    // step.
    const bool policeHit =
        missions && missions->PoliceHits() != static_cast<float>(policeHitsBeforeTutorialStart);
    if (tutorialPoliceInitialized && GetActiveEnemies().empty()) tutorialPoliceInitialized = false;
    return !policeHit && !tutorialPoliceInitialized;
}

// One more car at each threshold of moreEnemiesTimeMin/Max; once the thresholds or the pool
// run out, waves alternate the full pool with one car fewer.
void GameController::UpdateNumEnemies() {
    // With two thresholds and a pool of 4, the count goes from 1 to 2 at the first threshold and
    // to 3 at the second. A count of 3 exceeds the number of thresholds, so the next call starts
    // the waves, which then swing between 4 and 3.
    const int poolSize = EnemyManager::Instance()->MaxRandomEnemies();
    const int thresholds = static_cast<int>(moreEnemiesTimeMin.size());
    if (numEnemies > thresholds || numEnemies >= poolSize || enemyWaves) {
        if (!enemyWaves) {
            enemyWaves = true;
            waveEnemiesTime = raceTime + engine::Random::Range(waveEnemiesDurationMin, waveEnemiesDurationMax);
        }
        // A wave that was set up just above has its deadline ahead, so the count stays as it is
        // until that has passed.
        if (!(raceTime > waveEnemiesTime)) return;
        if (numEnemies < poolSize) {
            numEnemies += 1;
            waveEnemiesTime = raceTime + engine::Random::Range(waveEnemiesDurationMin, waveEnemiesDurationMax);
        } else {
            // The smaller wave lasts half as long: with durations of 20 to 30 s the full pool is
            // allowed for 20 to 30 s and the reduced one for 10 to 15 s. A pool of 1 leaves no
            // random car for that time.
            numEnemies = poolSize - 1;
            waveEnemiesTime =
                raceTime + engine::Random::Range(waveEnemiesDurationMin * 0.5f, waveEnemiesDurationMax * 0.5f);
        }
        return;
    }
    if (!(raceTime > moreEnemiesTime)) return;
    if (numEnemies < thresholds) {
        // The count doubles as the index of the next threshold: with 1 car allowed, entry 0 has
        // just passed and entry 1 is drawn. After the last entry no new time is needed, because
        // the waves take over.
        const auto next = static_cast<std::size_t>(numEnemies);
        moreEnemiesTime = engine::Random::Range(moreEnemiesTimeMin[next], moreEnemiesTimeMax[next]);
    }
    numEnemies += 1;
}

bool GameController::TryRunEnemyXL(float now) {
    const float since = now - enemyXLtime;
    // With limits of 20 and 40 s and odds of 30 percent, the car is never due at 15 s, due in 30
    // of 100 draws at 25 s, and certain at 41 s.
    const bool due = since > enemyXLtimeMax || (since > enemyXLtimeMin && DrawBelow(enemyXLodds));
    if (!due || !enemyRandomXL->isAvailable() || !enemyRandomXL->Run()) return false;
    // Both times are set only after Run has succeeded, so a refused launch can be tried again at
    // the next draw. Setting newEnemyTime makes the 2 s pause hold for the smaller cars as well.
    newEnemyTime = enemyXLtime = now;
    return true;
}

bool GameController::TryRunEnemyRandom(float now) {
    // Only the first numEnemies cars of the pool may be launched, which is how the count limits
    // the police on the road. The index relies on UpdateNumEnemies, which stops raising the count
    // at the pool size.
    for (int i = 0; i < numEnemies; ++i) {
        ControllerEnemyRandom* car = enemyRandom[static_cast<std::size_t>(i)];
        // A car that is already busy or refuses to start is passed over, and the next in the list
        // gets its turn.
        if (!car->isAvailable() || !car->Run()) continue;
        tutorialPoliceInitialized = true;
        newEnemyTime = now;
        return true;
    }
    return false;
}

void GameController::PlaceCloudAheadOfCamera() {
    if (!cloudParticles) return;
    engine::Transform* cloud = cloudParticles->transform();
    // Only z follows the camera; x and y are kept, so the cloud holds its height and its side of
    // the road.
    const glm::vec3 p = cloud->position();
    cloud->SetPosition({p.x, p.y, cameraFol->transform()->position().z + 90.0f});
}

// Stores a deadline, not a remaining time: at 100 s with a saveMeTime of 5 it is 105. Update
// pushes it back during a pause, so the time left stays the same.
void GameController::SetWaitTimeSaveMe() { waitTimeSM = engine::Time::time() + saveMeTime; }

void GameController::PauseSaveMeCountDown() {
    pauseSaveMe = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->Pause("SaveMe");
}

void GameController::ResumeSaveMeCountDown() {
    pauseSaveMe = false;
    PlaySound("SaveMe");
}

void GameController::ResetSaveMe() {
    pauseSaveMe = false;
    waitTimeSM = 0.0f;
    if (SoundManager* sound = SoundManager::Instance()) sound->Stop("SaveMe");
}

// Free until the first save-me has been used, then 1, 2, 3 and so on within a race, as SaveMe
// raises the count. ResetAttributes sets the count back to 0 for the next race.
int GameController::GetSaveMeCost() const { return saveMeUsed ? GameAttribute::Instance()->saveMeCount + 1 : 0; }

void GameController::GotImpulse(int num) { ShopCharacter::Instance()->AddImpulses(num); }

void GameController::GotShield(int num) { ShopCharacter::Instance()->AddShields(num); }

void GameController::GotFullMultiply(int num) { ShopCharacter::Instance()->AddFullMultiplys(num); }

void GameController::CheckLoaded(engine::LoadContext& ctx) const {
    if (moreEnemiesTimeMin.empty()) {
        // The field's name is added before the failure is reported, so that the message can point
        // at the entry concerned.
        ctx.field += ".moreEnemiesTimeMin";
        ctx.Fail("needs at least one entry: the race times from which a second police car is allowed");
    }
    // InitGame and UpdateNumEnemies read both lists with the same index, so a shorter maximum list
    // would be read past its end.
    if (moreEnemiesTimeMax.size() != moreEnemiesTimeMin.size()) {
        ctx.field += ".moreEnemiesTimeMax";
        ctx.Fail("needs one entry per entry of moreEnemiesTimeMin (" + std::to_string(moreEnemiesTimeMin.size()) +
                 "), got " + std::to_string(moreEnemiesTimeMax.size()));
    }
    // The weather's clouds fade through that system.
    if (cloudParticles && !cloudParticles->GetComponent<engine::ParticleSystem>()) {
        ctx.field += ".cloudParticles";
        ctx.Fail("'" + cloudParticles->name + "' carries no ParticleSystem");
    }
    // InitGame, SaveMe and PlaceCloudAheadOfCamera use the camera without a null test, so it has
    // to be present from loading on.
    if (!cameraFol) {
        ctx.field += ".cameraFol";
        ctx.Fail("the camera that follows the car must be given");
    }
    // The first race's gift and every pick-up count go to the shop's stock.
    if (!ctx.FileHolds<ShopCharacter>()) ctx.Fail("the scene needs a ShopCharacter (the player's stock) beside it");
    // Every crossing block placed draws its stop from here.
    if (crossStops.empty()) {
        ctx.field += ".crossStops";
        ctx.Fail("needs at least one entry: the crossing stops a crossing block draws from");
    }
    CheckTutorialLoaded(ctx);
}

// Describes the step type that the controller's tutorialSteps field below is made of. Running
// values such as raceTime and numEnemies are left out of the controller's list, because InitGame
// sets them anew for each race.
BV_REFLECT_STRUCT(GameController::TutorialStep, BV_FIELD(GameController::TutorialStep, id_NeverChange),
                  BV_FIELD(GameController::TutorialStep, gui), BV_FIELD(GameController::TutorialStep, text))

BV_REFLECT(GameController, engine::Behaviour, BV_FIELD(GameController, cameraFol),
           BV_FIELD(GameController, speedLessSideHit), BV_FIELD(GameController, minfullMultiplyValue),
           BV_FIELD(GameController, saveMeTime), BV_FIELD(GameController, resumeTime),
           BV_FIELD(GameController, scoreMax), BV_FIELD(GameController, consumibleItemsMax),
           BV_FIELD(GameController, scoreAddObs), BV_FIELD(GameController, scoreAddEnemy),
           BV_FIELD(GameController, scoreAddEnemyXL), BV_FIELD(GameController, scoreAddItem),
           BV_FIELD(GameController, scoreAddRamp), BV_FIELD(GameController, scoreAddRampBus),
           BV_FIELD(GameController, scoreAddFall), BV_FIELD(GameController, coinsAddEnemy),
           BV_FIELD(GameController, coinsAddEnemyXL), BV_FIELD(GameController, posStartSaveMe),
           BV_FIELD(GameController, posStartEnemies), BV_FIELD(GameController, enemyFollowDistanceDefault),
           BV_FIELD(GameController, enemyFollowDistanceSmall), BV_FIELD(GameController, nearCrossStop),
           BV_FIELD(GameController, nearCrossDistBefore), BV_FIELD(GameController, nearCrossDistAfter),
           BV_FIELD(GameController, crossStops), BV_FIELD(GameController, itemBwClip),
           BV_FIELD(GameController, itemFwClip), BV_FIELD(GameController, cloudParticles),
           BV_FIELD(GameController, billParticles), BV_FIELD(GameController, roadParticles),
           BV_FIELD(GameController, newspaperParticles), BV_FIELD(GameController, dustParticles),
           BV_FIELD(GameController, rainParticles), BV_FIELD(GameController, snowParticles),
           BV_FIELD(GameController, lightningParticles), BV_FIELD(GameController, speedAddEveryDistance),
           BV_FIELD(GameController, speedAdd), BV_FIELD(GameController, speedMax),
           BV_FIELD(GameController, initEnemyRandomTime), BV_FIELD(GameController, newEnemyOdds),
           BV_FIELD(GameController, moreEnemiesTimeMin), BV_FIELD(GameController, moreEnemiesTimeMax),
           BV_FIELD(GameController, waveEnemiesDurationMin), BV_FIELD(GameController, waveEnemiesDurationMax),
           BV_FIELD(GameController, enemyXLtimeMin), BV_FIELD(GameController, enemyXLtimeMax),
           BV_FIELD(GameController, enemyXLodds), BV_FIELD(GameController, enemyStayTime),
           BV_FIELD(GameController, enemyStayDuration), BV_FIELD(GameController, missionSymbolMinTime),
           BV_FIELD(GameController, magicBoxMinTime), BV_FIELD(GameController, magicBoxOdds),
           BV_FIELD(GameController, collectMinTime), BV_FIELD(GameController, collectOdds),
           BV_FIELD(GameController, billMinTime), BV_FIELD(GameController, billOdds),
           BV_FIELD(GameController, verticalObstacleMinTime), BV_FIELD(GameController, verticalObstacleIniTime),
           BV_FIELD(GameController, verticalObstacleMoreTime), BV_FIELD(GameController, verticalCoinsMinTime),
           BV_FIELD(GameController, verticalCoinsIniTime), BV_FIELD(GameController, tutorialSteps),
           BV_FIELD(GameController, tutorialColliders), BV_FIELD(GameController, tutorialGUIoffset))
