/*
 * Takes the game scene from menu to running race, then sets the police and boss odds to zero so
 * that neither turns up by chance. The static helpers fetch the current car, boss manager and
 * sounds from singletons on each call and dereference them unchecked, so they are for use after
 * SetUp.
 */
#include "tests/support/BossRaceFixture.h"

#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabRef.h"
#include "game/core/GameController.h"
#include "game/core/services/Audio.h"
#include "game/core/services/GameData.h"
#include "game/core/services/SoundManager.h"
#include "game/opponents/BossManager.h"
#include "game/player/Controller.h"

namespace testing_support {

void BossRaceFixture::SetUp() {
    GameSceneFixture::SetUp();
    LoadMenu();
    StartRace();
    Run().newEnemyOdds = 0.0f;
    Bosses().SetBossAppearanceProbability(0.0f);
}

Controller& BossRaceFixture::Player() { return *GameController::Instance()->GetPlayerController(); }

float BossRaceFixture::PlayerZ() { return Player().transform()->position().z; }

BossManager& BossRaceFixture::Bosses() { return *BossManager::Instance(); }

engine::GameObject* BossRaceFixture::MakeNearPlayer(const std::string& name, const glm::vec3& offset) {
    engine::GameObject* made = Make(name);
    // The offset is added in world axes: with the car at z 20, an offset of (0, 0, 5) puts the
    // object at z 25, however the car is turned.
    made->transform()->SetPosition(Player().transform()->position() + offset);
    return made;
}

engine::GameObject* BossRaceFixture::Copy(const std::string& prefab, const glm::vec3& at) {
    engine::GameObject* made = engine::Instantiate(engine::PrefabRef(prefab).Get());
    made->transform()->SetPosition(at);
    made->SetActive(true);
    return made;
}

std::string BossRaceFixture::Ftue() { return GameData::IsFirstTimeUse() ? "_ftue" : ""; }

bool BossRaceFixture::Playing(const char* clip) { return SoundManager::Instance()->GetAudioWithName(clip)->IsPlaying(); }

void BossRaceFixture::StopSound(const char* clip) { SoundManager::Instance()->Stop(clip); }

}  // namespace testing_support
