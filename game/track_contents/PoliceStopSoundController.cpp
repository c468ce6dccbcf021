/*
 * Adds up running time in each physics step and, once the interval is over, counts the police cars
 * near the player to decide on the warning. The clock stands still while the player is not
 * running, so the first warning needs a full interval of actual driving.
 */
#include "game/track_contents/PoliceStopSoundController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameController.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/ControllerEnemyRandom.h"
#include "game/player/Controller.h"

void PoliceStopSoundController::Start() { timeSinceLastStopSound = 0.0f; }

void PoliceStopSoundController::FixedUpdate() {
    const GameController* run = GameController::Instance();
    if (!run || !run->PlayerIsRunning()) return;
    timeSinceLastStopSound += engine::Time::deltaTime();
    // The cheap time test comes first and spares the count during the interval. With too few cars
    // the clock is not reset, so the warning comes on the first step that has enough.
    if (timeSinceLastStopSound < minimunTimeBetweenStopSounds || !areMoreThanMinimunNumberOfEnemies()) return;
    if (SoundManager* sound = SoundManager::Instance(); sound && GameData::LoadSound()) sound->Play("PoliceStopAdvice");
    timeSinceLastStopSound = 0.0f;
}

// Cars behind the player always count, however far behind. Counted over the run's own
// lists, as this runs every physics step.
bool PoliceStopSoundController::areMoreThanMinimunNumberOfEnemies() const {
    const GameController* run = GameController::Instance();
    const Controller* player = run ? run->GetPlayerController() : nullptr;
    if (!player) return false;
    const float playerZ = player->transform()->position().z;
    int near = 0;
    // With the player at z 100 and a limit of 30, running police at 130 or at 20 count, and one at
    // 131 does not.
    const auto count = [&](const ControllerEnemyRandom* police) {
        if (police && police->IsRunning() && police->transform()->position().z - playerZ <= maximunDistanceToPlayer)
            ++near;
    };
    for (const ControllerEnemyRandom* police : run->GetEnemyRandomController()) count(police);
    count(run->GetEnemyRandomControllerXL());
    // Reaching the minimum is enough: with the default of 2, two cars will do.
    return near >= minimunNumberOfEnemiesForReproducingSound;
}

BV_REFLECT(PoliceStopSoundController, engine::Behaviour,
           BV_FIELD(PoliceStopSoundController, minimunTimeBetweenStopSounds),
           BV_FIELD(PoliceStopSoundController, minimunNumberOfEnemiesForReproducingSound),
           BV_FIELD(PoliceStopSoundController, maximunDistanceToPlayer))
